#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/EnumNames.h"
#include "data/Color.h"
#include "data/SkillStat.h"

namespace vornith {

class GameData;
class PlayerData;

// One spell or talent: authored record plus the operations that combine it with the player's levels
// and cards (kept in PlayerData) and the server configuration.
class Skill {
public:
    enum class SkillTypes : int32_t {
        FIREBOLT = 0, FROSTBOLT = 1, FREEZE = 2, FLAME_BLAST = 3, ICE_LANCE = 4, MAGIC_BARRIER = 5,
        BLAZING_SPEED = 6, FROST_NOVA = 7, SILENCE = 8, POLYMORPH = 9, THUNDERBOLT = 10, REJUVENATION = 11,
        TELEPORT = 12, ITEM_LIFE_POTION = 13, ITEM_MANA_VIAL = 14, ITEM_MEDALLION = 15, ENTANGLING_ROOTS = 16,
        FLASH_OF_LIGHT = 17, SHADOWBOLT = 18, MANA_DRAIN = 19, HEAL = 20, CHAOS_BOLT = 21, DRAIN_LIFE = 22,
        FEAR = 23, INCINERATE = 24, IMMOLATE = 25, MAGIC_MISSILE = 26, ARCANE_BLAST = 27, MIND_ROT = 28,
        INVISIBILITY = 29, TOTEM = 30, ICE_BARRIER = 31, HOLY_SHIELD = 32, INFERNAL_METEOR = 33,
        UNSTABLE_CHARGE = 34, RING_OF_FROST = 35, BOLT_OF_LIGHT = 36, FROST_BLAST = 37, LAVA_LASH = 38,
        DISPEL = 39,
        POWER_BOOST = 500, DIVINE_SPEED = 501, ICICLE = 502, ARCANE_TOUCH = 503, BLESSING_OF_AIRA = 504,
        BOON_OF_BLOOD = 505, CALL_OF_FLAMES = 506, FLAMING_SCOURGE = 507, COSMIC_POWER = 508,
        DEFENSIVE_BOON = 509, ENCHANT_POISON = 510, ENDURING_CHAINS = 511, ENGORGE = 512, FOCUS = 513,
        HOLY_BLESSING = 514, LIFEFORCE = 515, MARK_OF_BAAL = 516, MARK_OF_JINOR = 517, MESMERIZE = 518,
        OBLITERATION = 519, SURGE_OF_MAGIC = 520, WINTER_CHILL = 521,
    };
    enum class SkillCategories : int32_t { Spell = 0, Talent = 1 };
    enum class SkillCastTypes : int32_t { Instant = 0, Cast = 1, InstantRequireEndCast = 2, CastNoEndCast = 3 };
    enum class SkillElements : int32_t {
        None = 0, Fire = 1, Frost = 2, Arcane = 3, Shadow = 4, Holy = 5, Nature = 6, Wind = 7,
    };
    enum class SkillShotTypes : int32_t { None = 0, DirectionalRadial = 1, Circle = 2 };

    // Asset name of the record; the product name derives from it.
    std::string Asset;
    SkillTypes SkillType = SkillTypes::FIREBOLT;
    SkillCategories SkillCategory = SkillCategories::Spell;
    SkillCastTypes SkillCastType = SkillCastTypes::Instant;
    SkillElements SkillElement = SkillElements::None;
    SkillShotTypes SkillshotType = SkillShotTypes::None;
    std::vector<SkillStat> Stats;
    int32_t SkillManaCost = 0;
    float SkillRange = 8.0f;
    float SkillProjectileSpeed = 0.0f;
    float SkillRangeAOE = 0.0f;
    float SkillRangeForSkillshot = 0.0f;
    std::string SkillName;
    std::string SkillDesc;
    std::string SkillDescBottom;
    Color SkillNameColor;
    std::string SkillIcon;
    std::string ElementIcon;
    bool HasCooldown = false;
    bool NeedActivation = false;
    bool CastableInCC = false;
    bool CastableInCC_PolyAndFear = false;
    bool CastOnSelf = false;
    bool CastOnFriendlyTargets = false;
    bool IsAOE = false;
    bool AutoTargetEnemyTargets = false;
    bool AutoTargetFriendlyTargets = false;
    bool RotatesTowardsTargetImmediately = false;
    bool SkillLevelCountsForPower = false;
    bool SkillLevelCountsForCooldown = false;
    bool NotUpgradable = false;
    bool CastableWithNoVisibilty = false;
    int32_t RequiredPlayerLevel = 0;

    bool DontTriggerGlobalCDOnHit() const { return true; }
    // Cards of this skill: the asset name in lower case without '_', then "xp" (Ab_Cd gives abcdxp).
    std::string ProductName() const;
    static std::string ProductNameOf(const std::string& strAsset);

    // Operations that combine a skill with the static data and the player's levels and cards; a type
    // without a record reads as level 0, no cards, no product.
    static const std::string& GetSkillIcon(const GameData& kData, SkillTypes eType);
    static void SetSkillLevelAndExp(PlayerData& kPlayer, SkillTypes eType, int32_t iLevel, int32_t iExp);
    static bool IsFound(const PlayerData& kPlayer, SkillTypes eType);
    static int32_t GetRequiredPlayerLevel(const GameData& kData, SkillTypes eType);
    static void SetRequiredPlayerLevel(GameData& kData, SkillTypes eType, int32_t iLevel);
    static int32_t GetSkillExpNext(const GameData& kData, const PlayerData& kPlayer, SkillTypes eType, int32_t iRarity);
    static bool IsUpgradable(const GameData& kData, const PlayerData& kPlayer, SkillTypes eType);
    static int32_t GetUpgradeCost(const GameData& kData, const PlayerData& kPlayer, SkillTypes eType);
    static int32_t GetUpgradableCount(const GameData& kData, const PlayerData& kPlayer, SkillCategories eCategory);
};

template <>
struct EnumInfo<Skill::SkillTypes> {
    static std::span<const EnumEntry<Skill::SkillTypes>> Entries();
};
template <>
struct EnumInfo<Skill::SkillCategories> {
    static std::span<const EnumEntry<Skill::SkillCategories>> Entries();
};
template <>
struct EnumInfo<Skill::SkillCastTypes> {
    static std::span<const EnumEntry<Skill::SkillCastTypes>> Entries();
};
template <>
struct EnumInfo<Skill::SkillElements> {
    static std::span<const EnumEntry<Skill::SkillElements>> Entries();
};
template <>
struct EnumInfo<Skill::SkillShotTypes> {
    static std::span<const EnumEntry<Skill::SkillShotTypes>> Entries();
};

}  // namespace vornith
