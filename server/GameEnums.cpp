/*
 * Translates hero class and skill type codes to their upper-case names and back, using two
 * constant tables and no changing state. Class codes run from 0 without gaps, so a class name is
 * found by index, while the other three lookups search their table from the top. An unknown name
 * gives no value and an unknown code gives an empty view. Returned views point at string literals
 * and stay valid for the whole run.
 */
#include "server/GameEnums.h"

#include <array>
#include <utility>

namespace vornith::server {

namespace {

// The position is the class code, so the order must follow HeroClasses: index 1 is WIZARD. A sixth
// name would not compile, but a missing one would leave an empty view at the end.
constexpr std::array<std::string_view, kPlayableClassCount> kClassNames = {"SHAMAN", "WIZARD", "PRIEST", "WARLOCK",
                                                                           "SORCERER"};

// Codes jump from 39 to 500, so each is stored beside its name. A repeated name or code would
// resolve to its first entry.
constexpr std::pair<std::string_view, int32_t> kSkillTypes[] = {
    {"FIREBOLT", 0},
    {"FROSTBOLT", 1},
    {"FREEZE", 2},
    {"FLAME_BLAST", 3},
    {"ICE_LANCE", 4},
    {"MAGIC_BARRIER", 5},
    {"BLAZING_SPEED", 6},
    {"FROST_NOVA", 7},
    {"SILENCE", 8},
    {"POLYMORPH", 9},
    {"THUNDERBOLT", 10},
    {"REJUVENATION", 11},
    {"TELEPORT", 12},
    {"ITEM_LIFE_POTION", 13},
    {"ITEM_MANA_VIAL", 14},
    {"ITEM_MEDALLION", 15},
    {"ENTANGLING_ROOTS", 16},
    {"FLASH_OF_LIGHT", 17},
    {"SHADOWBOLT", 18},
    {"MANA_DRAIN", 19},
    {"HEAL", 20},
    {"CHAOS_BOLT", 21},
    {"DRAIN_LIFE", 22},
    {"FEAR", 23},
    {"INCINERATE", 24},
    {"IMMOLATE", 25},
    {"MAGIC_MISSILE", 26},
    {"ARCANE_BLAST", 27},
    {"MIND_ROT", 28},
    {"INVISIBILITY", 29},
    {"TOTEM", 30},
    {"ICE_BARRIER", 31},
    {"HOLY_SHIELD", 32},
    {"INFERNAL_METEOR", 33},
    {"UNSTABLE_CHARGE", 34},
    {"RING_OF_FROST", 35},
    {"BOLT_OF_LIGHT", 36},
    {"FROST_BLAST", 37},
    {"LAVA_LASH", 38},
    {"DISPEL", 39},
    {"POWER_BOOST", 500},
    {"DIVINE_SPEED", 501},
    {"ICICLE", 502},
    {"ARCANE_TOUCH", 503},
    {"BLESSING_OF_AIRA", 504},
    {"BOON_OF_BLOOD", 505},
    {"CALL_OF_FLAMES", 506},
    {"FLAMING_SCOURGE", 507},
    {"COSMIC_POWER", 508},
    {"DEFENSIVE_BOON", 509},
    {"ENCHANT_POISON", 510},
    {"ENDURING_CHAINS", 511},
    {"ENGORGE", 512},
    {"FOCUS", 513},
    {"HOLY_BLESSING", 514},
    {"LIFEFORCE", 515},
    {"MARK_OF_BAAL", 516},
    {"MARK_OF_JINOR", 517},
    {"MESMERIZE", 518},
    {"OBLITERATION", 519},
    {"SURGE_OF_MAGIC", 520},
    {"WINTER_CHILL", 521},
};

}  // namespace

std::string_view HeroClassName(int32_t iClass) {
    // Keeps out NO_CLASS (-1), which the cast below would turn into a huge index, and ALL_CLASSES
    // (99).
    if (iClass < 0 || iClass >= kPlayableClassCount) return {};
    return kClassNames[static_cast<size_t>(iClass)];
}

std::optional<int32_t> HeroClassFromName(std::string_view strName) {
    for (size_t i = 0; i < kClassNames.size(); ++i) {
        if (kClassNames[i] == strName) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

std::optional<int32_t> SkillTypeFromName(std::string_view strName) {
    for (const auto& [name, value] : kSkillTypes) {
        if (name == strName) return value;
    }
    return std::nullopt;
}

std::string_view SkillTypeName(int32_t iType) {
    for (const auto& [name, value] : kSkillTypes) {
        if (value == iType) return name;
    }
    return {};
}

}  // namespace vornith::server
