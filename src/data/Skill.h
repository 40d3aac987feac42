#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Color.h"
#include "data/SkillStat.h"
#include "net/EnumNames.h"
#include "net/WireEnums.h"

namespace vornith {

class GameData;
class PlayerData;

// One spell or talent: authored record plus the operations that combine it with the player's levels
// and cards (kept in PlayerData) and the server configuration.
class Skill {
public:
    using SkillTypes = vornith::SkillTypes;
    using SkillCategories = vornith::SkillCategories;
    using SkillCastTypes = vornith::SkillCastTypes;
    using SkillElements = vornith::SkillElements;
    using SkillShotTypes = vornith::SkillShotTypes;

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

}  // namespace vornith
