/*
 * Works out how many cards a skill upgrade needs and what it costs, and answers lookups by skill
 * type. The functions keep no state: records, products and configuration come from GameData,
 * levels and cards from PlayerData. IsUpgradable passes the rarity of the skill's product on to
 * GetSkillExpNext. The arithmetic runs in 64 bits and is narrowed once, at the end.
 */
#include "data/Skill.h"

#include <algorithm>
#include <cstdint>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/ProductData.h"
#include "engine/core/Log.h"
#include "net/Protocol.h"

namespace vornith {

namespace {

// GetSkillIcon returns a reference, so its fallback has to outlive the call.
const std::string NO_ICON;

// Levels come from the server; products of large levels must not overflow.
constexpr int64_t SATURATION = int64_t{1} << 40;

// The division gives the largest factor that stays within SATURATION, so the product is tested
// before it is formed: with b = 1024 the limit is 2^30. The zero test also keeps the division
// valid.
int64_t SaturatingMul(int64_t a, int64_t b) {
    if (a == 0 || b == 0) return 0;
    const int64_t limit = SATURATION / (b < 0 ? -b : b);
    if (a > limit) return SATURATION;
    if (a < -limit) return -SATURATION;
    return a * b;
}

// A plain cast of 2^40 would give 0; clamped, it gives 2147483647.
int32_t ClampToInt(int64_t iValue) { return static_cast<int32_t>(std::clamp<int64_t>(iValue, INT32_MIN, INT32_MAX)); }

const ProductData* ProductOf(const GameData& kData, const Skill& kSkill) {
    return kData.GetProductDataByProductName(kSkill.ProductName());
}

}  // namespace

std::string Skill::ProductName() const { return ProductNameOf(Asset); }

std::string Skill::ProductNameOf(const std::string& strAsset) { return SkillProductName(strAsset); }

const std::string& Skill::GetSkillIcon(const GameData& kData, SkillTypes eType) {
    const Skill* skill = kData.GetSkill(eType);
    return skill ? skill->SkillIcon : NO_ICON;
}

void Skill::SetSkillLevelAndExp(PlayerData& kPlayer, SkillTypes eType, int32_t iLevel, int32_t iExp) {
    engine::Log("SetSkillLevelAndExp " + EnumText(eType) + " --- LV " + std::to_string(iLevel) +
                " exp = " + std::to_string(iExp));
    kPlayer.SetSkillLevelAndExp(eType, iLevel, iExp);
}

bool Skill::IsFound(const PlayerData& kPlayer, SkillTypes eType) {
    return kPlayer.GetSkillExp(eType) > 0 || kPlayer.GetSkillLevel(eType) > 0;
}

int32_t Skill::GetRequiredPlayerLevel(const GameData& kData, SkillTypes eType) {
    const Skill* skill = kData.GetSkill(eType);
    return skill ? skill->RequiredPlayerLevel : 0;
}

void Skill::SetRequiredPlayerLevel(GameData& kData, SkillTypes eType, int32_t iLevel) {
    // Zero or a negative level keeps the present requirement.
    if (iLevel <= 0) return;
    if (Skill* skill = kData.GetSkill(eType)) skill->RequiredPlayerLevel = iLevel;
}

// The step itself grows from level 5 and again from level 8. With upclv at 10, level 4 needs 10 *
// 4 = 40; level 8 gives 10 * 4 * 2 * 8 = 640, rounded down to 600.
int32_t Skill::GetSkillExpNext(const GameData& kData, const PlayerData& kPlayer, SkillTypes eType, int32_t iRarity) {
    const int64_t level = std::max(kPlayer.GetSkillLevel(eType), 1);
    int64_t step = kData.GetGenericConfig("upclv");
    if (level >= 5) step = SaturatingMul(step, level / 2);
    if (level >= 8) step = SaturatingMul(step, level - 6);
    int64_t need = SaturatingMul(step, level);
    if (need > 100) need = need / 100 * 100;
    // A rarity of -1 would divide by zero; unknown rarities count as common.
    const int64_t divisor = iRarity >= 0 ? int64_t{iRarity} + 1 : 1;
    // Rarity 2 allows a third of upcmaxxp. The cap comes after the rounding, so a capped result
    // need not be a multiple of 100.
    const int64_t cap = kData.GetGenericConfig("upcmaxxp") / divisor;
    return ClampToInt(std::min(need, cap));
}

// Compares cards only; the price from GetUpgradeCost is not looked at.
bool Skill::IsUpgradable(const GameData& kData, const PlayerData& kPlayer, SkillTypes eType) {
    const Skill* skill = kData.GetSkill(eType);
    const ProductData* product = skill ? ProductOf(kData, *skill) : nullptr;
    if (!product) return false;
    return kPlayer.GetSkillExp(eType) >= GetSkillExpNext(kData, kPlayer, eType, static_cast<int32_t>(product->Rarity));
}

// Level counts twice, but the second factor stops at 5. Level 7, rarity 2 and upcgc at 10 give 7 *
// 5 * 2 * 10 = 700. Rarity 0, rarity 1 and a missing product all use the factor 1.
int32_t Skill::GetUpgradeCost(const GameData& kData, const PlayerData& kPlayer, SkillTypes eType) {
    const int64_t level = std::max(kPlayer.GetSkillLevel(eType), 1);
    const Skill* skill = kData.GetSkill(eType);
    const ProductData* product = skill ? ProductOf(kData, *skill) : nullptr;
    const int64_t rarity = std::max(product ? static_cast<int32_t>(product->Rarity) : 0, 1);
    int64_t cost = SaturatingMul(level, std::min<int64_t>(level, 5));
    cost = SaturatingMul(cost, rarity);
    cost = SaturatingMul(cost, kData.GetGenericConfig("upcgc"));
    return ClampToInt(cost);
}

int32_t Skill::GetUpgradableCount(const GameData& kData, const PlayerData& kPlayer, SkillCategories eCategory) {
    return kData.GetUpgradableSkillCountByCategory(kPlayer, eCategory);
}

}  // namespace vornith
