#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/HeroClasses.h"

namespace vornith {

// One hero of a MATCH_START roster: "nickname$id$class$team$spawn$level" (a negative level marks a bot).
struct RosterEntry {
    std::string Nickname;
    int HeroID = 0;
    HeroClasses HeroClass = HeroClasses::NO_CLASS;
    PlayerTeams Team = PlayerTeams::None;
    int StartPosition = 0;
    int Level = 0;
};

// The roster: entries each followed by '|', the text after the last '|' ignored.
namespace MatchRoster {

struct Parsed {
    // The entries before the first malformed one, in roster order.
    std::vector<RosterEntry> Entries;
    // False when an entry was malformed: a number that is not strictly a whole number, a team that is none of
    // -1, 44 and 66, or not six fields.
    bool Complete = true;
};

Parsed Parse(std::string_view strRoster);

}  // namespace MatchRoster

}  // namespace vornith
