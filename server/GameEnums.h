#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vornith::server {

// Hero classes as they travel in messages; only the five playable ones are keys of anything.
enum class HeroClasses : int32_t {
    NO_CLASS = -1,
    SHAMAN = 0,
    WIZARD = 1,
    PRIEST = 2,
    WARLOCK = 3,
    SORCERER = 4,
    ALL_CLASSES = 99
};

inline constexpr int32_t kPlayableClassCount = 5;

enum class SkillCategories : int32_t { Spell = 0, Talent = 1 };

enum class GameplayTypes : int32_t { Invalid = 0, PRACTICE = 5, DUEL = 6, DEATHMATCH = 7, WARSONG = 8, BRAWL = 9 };

// Name of a playable class ("WIZARD"); empty for anything else.
std::string_view HeroClassName(int32_t iClass);
// A playable class by its name; nothing for other names, including NO_CLASS and ALL_CLASSES.
std::optional<int32_t> HeroClassFromName(std::string_view strName);

// Skill types by name ("FIREBOLT" is 0, "POWER_BOOST" is 500) and back.
std::optional<int32_t> SkillTypeFromName(std::string_view strName);
std::string_view SkillTypeName(int32_t iType);

}  // namespace vornith::server
