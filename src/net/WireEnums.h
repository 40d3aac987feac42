#pragma once

#include <cstdint>

#include "net/EnumNames.h"

namespace vornith {

// Enumerations that travel in messages, by number or by name; both ends read these and no other copy.
// The client names them as the classes that use them: Hero::HeroClasses, Hero::PlayerTeams,
// GameManager::GameplayTypes, Skill::SkillTypes and Skill::SkillCategories.

enum class HeroClasses : int32_t {
    NO_CLASS = -1,
    SHAMAN = 0,
    WIZARD = 1,
    PRIEST = 2,
    WARLOCK = 3,
    SORCERER = 4,
    ALL_CLASSES = 99,
};

enum class PlayerTeams : int32_t {
    None = -1,
    Blue = 44,
    Red = 66,
};

enum class GameplayTypes : int32_t {
    Invalid = 0,
    PRACTICE = 5,
    DUEL = 6,
    DEATHMATCH = 7,
    WARSONG = 8,
    BRAWL = 9,
};

// Spells below 500, talents from 500.
enum class SkillTypes : int32_t {
    FIREBOLT = 0,
    FROSTBOLT = 1,
    FREEZE = 2,
    FLAME_BLAST = 3,
    ICE_LANCE = 4,
    MAGIC_BARRIER = 5,
    BLAZING_SPEED = 6,
    FROST_NOVA = 7,
    SILENCE = 8,
    POLYMORPH = 9,
    THUNDERBOLT = 10,
    REJUVENATION = 11,
    TELEPORT = 12,
    ITEM_LIFE_POTION = 13,
    ITEM_MANA_VIAL = 14,
    ITEM_MEDALLION = 15,
    ENTANGLING_ROOTS = 16,
    FLASH_OF_LIGHT = 17,
    SHADOWBOLT = 18,
    MANA_DRAIN = 19,
    HEAL = 20,
    CHAOS_BOLT = 21,
    DRAIN_LIFE = 22,
    FEAR = 23,
    INCINERATE = 24,
    IMMOLATE = 25,
    MAGIC_MISSILE = 26,
    ARCANE_BLAST = 27,
    MIND_ROT = 28,
    INVISIBILITY = 29,
    TOTEM = 30,
    ICE_BARRIER = 31,
    HOLY_SHIELD = 32,
    INFERNAL_METEOR = 33,
    UNSTABLE_CHARGE = 34,
    RING_OF_FROST = 35,
    BOLT_OF_LIGHT = 36,
    FROST_BLAST = 37,
    LAVA_LASH = 38,
    DISPEL = 39,
    POWER_BOOST = 500,
    DIVINE_SPEED = 501,
    ICICLE = 502,
    ARCANE_TOUCH = 503,
    BLESSING_OF_AIRA = 504,
    BOON_OF_BLOOD = 505,
    CALL_OF_FLAMES = 506,
    FLAMING_SCOURGE = 507,
    COSMIC_POWER = 508,
    DEFENSIVE_BOON = 509,
    ENCHANT_POISON = 510,
    ENDURING_CHAINS = 511,
    ENGORGE = 512,
    FOCUS = 513,
    HOLY_BLESSING = 514,
    LIFEFORCE = 515,
    MARK_OF_BAAL = 516,
    MARK_OF_JINOR = 517,
    MESMERIZE = 518,
    OBLITERATION = 519,
    SURGE_OF_MAGIC = 520,
    WINTER_CHILL = 521,
};

enum class SkillCategories : int32_t { Spell = 0, Talent = 1 };

// How a skill goes off, where it is aimed and what it is made of: content fields the client and the server both
// judge casts by.
enum class SkillCastTypes : int32_t { Instant = 0, Cast = 1, InstantRequireEndCast = 2, CastNoEndCast = 3 };
enum class SkillShotTypes : int32_t { None = 0, DirectionalRadial = 1, Circle = 2 };
enum class SkillElements : int32_t {
    None = 0,
    Fire = 1,
    Frost = 2,
    Arcane = 3,
    Shadow = 4,
    Holy = 5,
    Nature = 6,
    Wind = 7
};

// How a match ended for one player, as GAME_UPDATE carries it (GameManager::GameResultsTypes).
enum class GameResultsTypes : int32_t { invalid = 0, win = 1, lose = 2, draw = 3, winotherteamleft = 4 };

// What a bonus on the field gives, as BONUS_SPAWNED carries it (Bonus::BonusTypes).
enum class BonusTypes : int32_t { HEAL = 0, POWER = 1 };

// How hard the bots of a match play, as MATCH_START carries it (GameManager::BotsDifficulties).
enum class BotsDifficulties : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, ULTRA_HARD = 3 };

template <>
struct EnumInfo<HeroClasses> {
    static std::span<const EnumEntry<HeroClasses>> Entries();
};
template <>
struct EnumInfo<PlayerTeams> {
    static std::span<const EnumEntry<PlayerTeams>> Entries();
};
template <>
struct EnumInfo<GameplayTypes> {
    static std::span<const EnumEntry<GameplayTypes>> Entries();
};
template <>
struct EnumInfo<SkillTypes> {
    static std::span<const EnumEntry<SkillTypes>> Entries();
};
template <>
struct EnumInfo<SkillCategories> {
    static std::span<const EnumEntry<SkillCategories>> Entries();
};
template <>
struct EnumInfo<SkillCastTypes> {
    static std::span<const EnumEntry<SkillCastTypes>> Entries();
};
template <>
struct EnumInfo<SkillShotTypes> {
    static std::span<const EnumEntry<SkillShotTypes>> Entries();
};
template <>
struct EnumInfo<SkillElements> {
    static std::span<const EnumEntry<SkillElements>> Entries();
};
template <>
struct EnumInfo<BotsDifficulties> {
    static std::span<const EnumEntry<BotsDifficulties>> Entries();
};
template <>
struct EnumInfo<BonusTypes> {
    static std::span<const EnumEntry<BonusTypes>> Entries();
};

// A class number from the wire; numbers outside the enumeration give NO_CLASS.
HeroClasses HeroClassFromInt(int32_t iValue);
// The five classes a player can play, SHAMAN..SORCERER.
bool IsPlayableClass(HeroClasses eClass);

}  // namespace vornith
