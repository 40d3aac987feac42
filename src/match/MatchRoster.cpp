/*
 * Turns the roster text into entries by cutting it at each '|' and splitting every piece at '$'.
 * The first bad piece ends the parsing, but the entries before it are kept.
 */
#include "match/MatchRoster.h"

#include "net/EnumNames.h"
#include "net/WireText.h"

namespace vornith {

namespace {

constexpr size_t ENTRY_FIELDS = 6;

bool ParseEntry(std::string_view strEntry, RosterEntry& kEntry) {
    const std::vector<std::string_view> fields = wire::Split(strEntry, '$');
    if (fields.size() != ENTRY_FIELDS) return false;
    int32_t iClass = 0;
    int32_t iTeam = 0;
    // A failure here can leave kEntry partly filled, so the caller must discard it.
    if (!wire::ParseInt(fields[1], kEntry.HeroID) || !wire::ParseInt(fields[2], iClass) ||
        !wire::ParseInt(fields[3], iTeam) || !wire::ParseInt(fields[4], kEntry.StartPosition) ||
        !wire::ParseInt(fields[5], kEntry.Level) || !TryEnumFromNumber(iTeam, kEntry.Team))
        return false;
    kEntry.Nickname = fields[0];
    kEntry.HeroClass = HeroClassFromInt(iClass);
    return true;
}

}  // namespace

MatchRoster::Parsed MatchRoster::Parse(std::string_view strRoster) {
    Parsed parsed;
    size_t start = 0;
    // "A$7$1$44$0$3|" yields one entry with id 7, spawn 0 and level 3; without the closing '|' it
    // yields none, and Complete stays true.
    for (size_t end = strRoster.find('|'); end != std::string_view::npos; end = strRoster.find('|', start)) {
        RosterEntry entry;
        if (!ParseEntry(strRoster.substr(start, end - start), entry)) {
            parsed.Complete = false;
            break;
        }
        parsed.Entries.push_back(std::move(entry));
        start = end + 1;
    }
    return parsed;
}

}  // namespace vornith
