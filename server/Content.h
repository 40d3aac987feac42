#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "net/SkillStatRule.h"
#include "net/WireEnums.h"
#include "server/ConfigTable.h"
#include "server/ContentError.h"

namespace vornith::server {

// One number of a skill; its value at a level is SkillStatAtLevel's.
struct SkillStatRecord {
    SkillStatTypes Type = SkillStatTypes::Damage;
    float Base = 0.0f;
    // The configuration key of the increase per level; empty: no increase.
    std::string IncreaseTag;
    bool PercentageOfBase = false;
};

struct SkillRecord {
    int32_t SkillType = 0;
    std::string Asset;
    SkillCategories Category = SkillCategories::Spell;
    int32_t RequiredPlayerLevel = 0;
    // Name of the card product (SkillProductName of the asset).
    std::string ProductName;

    SkillCastTypes CastType = SkillCastTypes::Instant;
    SkillShotTypes SkillshotType = SkillShotTypes::None;
    SkillElements Element = SkillElements::None;
    int32_t ManaCost = 0;
    float Range = 8.0f;
    float RangeAOE = 0.0f;
    float RangeForSkillshot = 0.0f;
    bool HasCooldown = false;
    bool NeedActivation = false;
    bool CastableInCC = false;
    bool CastableInCC_PolyAndFear = false;
    bool CastOnSelf = false;
    bool CastOnFriendlyTargets = false;
    bool IsAOE = false;
    std::vector<SkillStatRecord> Stats;

    // The first stat of that type; nothing when the skill has none.
    const SkillStatRecord* FindStat(SkillStatTypes eType) const;
    // Cast-bar skills open a bar on START_CAST and go off when it is full.
    bool HasCastBar() const { return CastType == SkillCastTypes::Cast || CastType == SkillCastTypes::CastNoEndCast; }
    // Aimed at a hero: no skill-shot, no area, not on the caster.
    bool NeedsTarget() const { return SkillshotType == SkillShotTypes::None && !IsAOE && !CastOnSelf; }
};

struct ClassRecord {
    int32_t Class = 0;
    std::string Asset;
    std::vector<int32_t> Skills;
    // Slot key (slot identifier + 100 x class number) to skill type.
    std::map<int32_t, int32_t> StartingLoadout;
};

struct ProductRecord {
    int32_t ID = 0;
    std::string Asset;
    std::string ProductName;
    bool IsSkill = false;
    bool IsDailyDeal = false;
    int32_t Rarity = 0;
};

struct QuestRecord {
    std::string ID;
    int32_t AmountToReach = 0;
    int32_t RewardPoints = 0;
    int32_t RewardGold = 0;
};

// A game mode as the mode panel offers it.
struct TierRecord {
    GameplayTypes Mode = GameplayTypes::Invalid;
    // The configuration key of the player level that opens the mode; empty: open from the start.
    std::string UnlockTag;
    bool IsRanked = false;
    bool IsComingSoon = false;
};

struct ChestRecord {
    std::string ID;
};

// The authored records the server needs and its configuration table, read once at start from the content folder
// and never changed. Loading checks every field the server relies on and throws ContentError naming the file,
// the record and the field.
class Content {
public:
    static Content Load(const std::filesystem::path& dir);

    const ConfigTable& Config() const { return m_kConfig; }
    // The five playable classes, by class number.
    const std::vector<ClassRecord>& Classes() const { return m_kClasses; }
    const SkillRecord* FindSkill(int32_t iType) const;
    const std::vector<ProductRecord>& Products() const { return m_kProducts; }
    // The card product of a skill; nothing when the skill is not sold.
    const ProductRecord* FindSkillProduct(int32_t iSkillType) const;
    const std::vector<QuestRecord>& Quests() const { return m_kQuests; }
    const std::vector<ChestRecord>& Chests() const { return m_kChests; }
    bool HasChest(const std::string& strID) const;
    // The tier of a mode; nothing when the content offers no such mode.
    const TierRecord* FindTier(GameplayTypes eMode) const;
    // Deal slots named by the shop's deal placeholders (asset "prefix_slot"), in authoring order.
    const std::vector<std::string>& DealSlots() const { return m_kDealSlots; }

private:
    ConfigTable m_kConfig;
    std::vector<ClassRecord> m_kClasses;
    std::map<int32_t, SkillRecord> m_kSkills;
    std::vector<ProductRecord> m_kProducts;
    std::map<int32_t, size_t> m_kSkillProducts;
    std::vector<QuestRecord> m_kQuests;
    std::vector<ChestRecord> m_kChests;
    std::vector<TierRecord> m_kTiers;
    std::vector<std::string> m_kDealSlots;
};

}  // namespace vornith::server
