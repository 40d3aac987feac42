/*
 * Pairs the numbers of the wire enumerations with their names and hands the pairs out through
 * EnumInfo. Each table is private to this file and reachable only as the span its Entries function
 * returns, so generic lookups work on any of these enums without knowing the array.
 * HeroClassFromInt goes through such a lookup to turn a raw number into a class, and
 * IsPlayableClass then narrows the result to the classes a player may have. Nothing here changes
 * at run time.
 */
#include "net/WireEnums.h"

#include <array>

namespace vornith {

namespace {

// NO_CLASS (-1) and ALL_CLASSES (99) have rows too, so being listed here does not make a class
// playable. The strings repeat the enumerators letter for letter, case included; since names can
// travel in messages, changing one changes the wire format.
constexpr std::array<EnumEntry<HeroClasses>, 7> HERO_CLASSES{{
    {HeroClasses::NO_CLASS, "NO_CLASS"},
    {HeroClasses::SHAMAN, "SHAMAN"},
    {HeroClasses::WIZARD, "WIZARD"},
    {HeroClasses::PRIEST, "PRIEST"},
    {HeroClasses::WARLOCK, "WARLOCK"},
    {HeroClasses::SORCERER, "SORCERER"},
    {HeroClasses::ALL_CLASSES, "ALL_CLASSES"},
}};

// The team numbers are -1, 44 and 66, so a team's number is not its position in this table.
constexpr std::array<EnumEntry<PlayerTeams>, 3> PLAYER_TEAMS{{
    {PlayerTeams::None, "None"},
    {PlayerTeams::Blue, "Blue"},
    {PlayerTeams::Red, "Red"},
}};

// The modes run from 5 to 9 and Invalid is 0; the numbers 1 to 4 have no row.
constexpr std::array<EnumEntry<GameplayTypes>, 6> GAMEPLAY_TYPES{{
    {GameplayTypes::Invalid, "Invalid"},
    {GameplayTypes::PRACTICE, "PRACTICE"},
    {GameplayTypes::DUEL, "DUEL"},
    {GameplayTypes::DEATHMATCH, "DEATHMATCH"},
    {GameplayTypes::WARSONG, "WARSONG"},
    {GameplayTypes::BRAWL, "BRAWL"},
}};

using T = SkillTypes;

// Forty spells (0 to 39) come first, then twenty-two talents (500 to 521), which makes the 62 of
// the array size. From POWER_BOOST on, a row's position and its number part ways: that row is at
// index 40 but stands for 500. Look entries up by value, not by index.
constexpr std::array<EnumEntry<T>, 62> SKILL_TYPES{{
    {T::FIREBOLT, "FIREBOLT"},
    {T::FROSTBOLT, "FROSTBOLT"},
    {T::FREEZE, "FREEZE"},
    {T::FLAME_BLAST, "FLAME_BLAST"},
    {T::ICE_LANCE, "ICE_LANCE"},
    {T::MAGIC_BARRIER, "MAGIC_BARRIER"},
    {T::BLAZING_SPEED, "BLAZING_SPEED"},
    {T::FROST_NOVA, "FROST_NOVA"},
    {T::SILENCE, "SILENCE"},
    {T::POLYMORPH, "POLYMORPH"},
    {T::THUNDERBOLT, "THUNDERBOLT"},
    {T::REJUVENATION, "REJUVENATION"},
    {T::TELEPORT, "TELEPORT"},
    {T::ITEM_LIFE_POTION, "ITEM_LIFE_POTION"},
    {T::ITEM_MANA_VIAL, "ITEM_MANA_VIAL"},
    {T::ITEM_MEDALLION, "ITEM_MEDALLION"},
    {T::ENTANGLING_ROOTS, "ENTANGLING_ROOTS"},
    {T::FLASH_OF_LIGHT, "FLASH_OF_LIGHT"},
    {T::SHADOWBOLT, "SHADOWBOLT"},
    {T::MANA_DRAIN, "MANA_DRAIN"},
    {T::HEAL, "HEAL"},
    {T::CHAOS_BOLT, "CHAOS_BOLT"},
    {T::DRAIN_LIFE, "DRAIN_LIFE"},
    {T::FEAR, "FEAR"},
    {T::INCINERATE, "INCINERATE"},
    {T::IMMOLATE, "IMMOLATE"},
    {T::MAGIC_MISSILE, "MAGIC_MISSILE"},
    {T::ARCANE_BLAST, "ARCANE_BLAST"},
    {T::MIND_ROT, "MIND_ROT"},
    {T::INVISIBILITY, "INVISIBILITY"},
    {T::TOTEM, "TOTEM"},
    {T::ICE_BARRIER, "ICE_BARRIER"},
    {T::HOLY_SHIELD, "HOLY_SHIELD"},
    {T::INFERNAL_METEOR, "INFERNAL_METEOR"},
    {T::UNSTABLE_CHARGE, "UNSTABLE_CHARGE"},
    {T::RING_OF_FROST, "RING_OF_FROST"},
    {T::BOLT_OF_LIGHT, "BOLT_OF_LIGHT"},
    {T::FROST_BLAST, "FROST_BLAST"},
    {T::LAVA_LASH, "LAVA_LASH"},
    {T::DISPEL, "DISPEL"},
    {T::POWER_BOOST, "POWER_BOOST"},
    {T::DIVINE_SPEED, "DIVINE_SPEED"},
    {T::ICICLE, "ICICLE"},
    {T::ARCANE_TOUCH, "ARCANE_TOUCH"},
    {T::BLESSING_OF_AIRA, "BLESSING_OF_AIRA"},
    {T::BOON_OF_BLOOD, "BOON_OF_BLOOD"},
    {T::CALL_OF_FLAMES, "CALL_OF_FLAMES"},
    {T::FLAMING_SCOURGE, "FLAMING_SCOURGE"},
    {T::COSMIC_POWER, "COSMIC_POWER"},
    {T::DEFENSIVE_BOON, "DEFENSIVE_BOON"},
    {T::ENCHANT_POISON, "ENCHANT_POISON"},
    {T::ENDURING_CHAINS, "ENDURING_CHAINS"},
    {T::ENGORGE, "ENGORGE"},
    {T::FOCUS, "FOCUS"},
    {T::HOLY_BLESSING, "HOLY_BLESSING"},
    {T::LIFEFORCE, "LIFEFORCE"},
    {T::MARK_OF_BAAL, "MARK_OF_BAAL"},
    {T::MARK_OF_JINOR, "MARK_OF_JINOR"},
    {T::MESMERIZE, "MESMERIZE"},
    {T::OBLITERATION, "OBLITERATION"},
    {T::SURGE_OF_MAGIC, "SURGE_OF_MAGIC"},
    {T::WINTER_CHILL, "WINTER_CHILL"},
}};

constexpr std::array<EnumEntry<SkillCategories>, 2> SKILL_CATEGORIES{{
    {SkillCategories::Spell, "Spell"},
    {SkillCategories::Talent, "Talent"},
}};

// Zero is a real difficulty here, EASY, and not a marker for an unset value.
constexpr std::array<EnumEntry<BotsDifficulties>, 4> BOTS_DIFFICULTIES = {{
    {BotsDifficulties::EASY, "EASY"},
    {BotsDifficulties::MEDIUM, "MEDIUM"},
    {BotsDifficulties::HARD, "HARD"},
    {BotsDifficulties::ULTRA_HARD, "ULTRA_HARD"},
}};

constexpr std::array<EnumEntry<SkillCastTypes>, 4> SKILL_CAST_TYPES{{
    {SkillCastTypes::Instant, "Instant"},
    {SkillCastTypes::Cast, "Cast"},
    {SkillCastTypes::InstantRequireEndCast, "InstantRequireEndCast"},
    {SkillCastTypes::CastNoEndCast, "CastNoEndCast"},
}};

constexpr std::array<EnumEntry<SkillShotTypes>, 3> SKILL_SHOT_TYPES{{
    {SkillShotTypes::None, "None"},
    {SkillShotTypes::DirectionalRadial, "DirectionalRadial"},
    {SkillShotTypes::Circle, "Circle"},
}};

constexpr std::array<EnumEntry<SkillElements>, 8> SKILL_ELEMENTS{{
    {SkillElements::None, "None"},
    {SkillElements::Fire, "Fire"},
    {SkillElements::Frost, "Frost"},
    {SkillElements::Arcane, "Arcane"},
    {SkillElements::Shadow, "Shadow"},
    {SkillElements::Holy, "Holy"},
    {SkillElements::Nature, "Nature"},
    {SkillElements::Wind, "Wind"},
}};

// There is no row for "no bonus": number 0 already means HEAL.
constexpr std::array<EnumEntry<BonusTypes>, 2> BONUS_TYPES = {{
    {BonusTypes::HEAL, "HEAL"},
    {BonusTypes::POWER, "POWER"},
}};

}  // namespace

// These spans own nothing. They view constexpr arrays with static storage, so callers may keep
// them for the whole run of the program.
std::span<const EnumEntry<HeroClasses>> EnumInfo<HeroClasses>::Entries() { return HERO_CLASSES; }
std::span<const EnumEntry<PlayerTeams>> EnumInfo<PlayerTeams>::Entries() { return PLAYER_TEAMS; }
std::span<const EnumEntry<GameplayTypes>> EnumInfo<GameplayTypes>::Entries() { return GAMEPLAY_TYPES; }
std::span<const EnumEntry<SkillTypes>> EnumInfo<SkillTypes>::Entries() { return SKILL_TYPES; }
std::span<const EnumEntry<SkillCategories>> EnumInfo<SkillCategories>::Entries() { return SKILL_CATEGORIES; }
std::span<const EnumEntry<SkillCastTypes>> EnumInfo<SkillCastTypes>::Entries() { return SKILL_CAST_TYPES; }
std::span<const EnumEntry<SkillShotTypes>> EnumInfo<SkillShotTypes>::Entries() { return SKILL_SHOT_TYPES; }
std::span<const EnumEntry<SkillElements>> EnumInfo<SkillElements>::Entries() { return SKILL_ELEMENTS; }
std::span<const EnumEntry<BotsDifficulties>> EnumInfo<BotsDifficulties>::Entries() { return BOTS_DIFFICULTIES; }
std::span<const EnumEntry<BonusTypes>> EnumInfo<BonusTypes>::Entries() { return BONUS_TYPES; }

HeroClasses HeroClassFromInt(int32_t iValue) {
    // NO_CLASS is the answer both for -1 and for a number with no enumerator, such as 7, so a
    // caller cannot tell the two apart. The number 99 is an enumerator, so a caller that needs a
    // real class still has to ask IsPlayableClass.
    HeroClasses eClass = HeroClasses::NO_CLASS;
    return TryEnumFromNumber(iValue, eClass) ? eClass : HeroClasses::NO_CLASS;
}

// Relies on the playable classes being numbered without gaps, 0 to 4; -1 and 99 fall outside on
// either side. A class added after SORCERER counts as playable only once the upper bound moves.
bool IsPlayableClass(HeroClasses eClass) { return eClass >= HeroClasses::SHAMAN && eClass <= HeroClasses::SORCERER; }

}  // namespace vornith
