#include "data/Skill.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/Log.h"
#include "data/GameManagerData.h"
#include "data/PlayerData.h"
#include "data/ProductData.h"

namespace vornith {

namespace {

const std::string kNoIcon;

// Levels come from the server; products of large levels must not overflow.
constexpr int64_t kSaturation = int64_t{1} << 40;

int64_t SaturatingMul(int64_t a, int64_t b) {
    if (a == 0 || b == 0) return 0;
    const int64_t limit = kSaturation / (b < 0 ? -b : b);
    if (a > limit) return kSaturation;
    if (a < -limit) return -kSaturation;
    return a * b;
}

int32_t ClampToInt(int64_t iValue) { return static_cast<int32_t>(std::clamp<int64_t>(iValue, INT32_MIN, INT32_MAX)); }

const ProductData* ProductOf(const Skill& kSkill) {
    const GameManagerData* data = GameManagerData::DataInstance();
    return data ? data->GetProductDataByProductName(kSkill.ProductName()) : nullptr;
}

int32_t ConfigInt(std::string_view strKey) {
    const GameManagerData* data = GameManagerData::DataInstance();
    return data ? data->GetGenericConfig(strKey) : 0;
}

}  // namespace

std::string Skill::ProductName() const { return ProductNameOf(Asset); }

std::string Skill::ProductNameOf(const std::string& strAsset) {
    std::string name;
    name.reserve(strAsset.size() + 2);
    for (const char c : strAsset) {
        if (c != '_') name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return name + "xp";
}

const Skill* Skill::GetSkill(SkillTypes eType) {
    const GameManagerData* data = GameManagerData::DataInstance();
    return data ? data->GetSkill(eType) : nullptr;
}

const std::string& Skill::GetSkillIcon(SkillTypes eType) {
    const Skill* skill = GetSkill(eType);
    return skill ? skill->SkillIcon : kNoIcon;
}

int32_t Skill::GetSkillLevel(SkillTypes eType) {
    const PlayerData* player = PlayerData::Instance();
    return player ? player->GetSkillLevel(eType) : 0;
}

int32_t Skill::GetSkillExp(SkillTypes eType) {
    const PlayerData* player = PlayerData::Instance();
    return player ? player->GetSkillExp(eType) : 0;
}

void Skill::SetSkillLevel(SkillTypes eType, int32_t iLevel) {
    if (PlayerData* player = PlayerData::Instance()) player->SetSkillLevel(eType, iLevel);
}

void Skill::SetSkillLevelAndExp(SkillTypes eType, int32_t iLevel, int32_t iExp) {
    engine::Log("SetSkillLevelAndExp " + EnumText(eType) + " --- LV " + std::to_string(iLevel) +
            " exp = " + std::to_string(iExp));
    if (PlayerData* player = PlayerData::Instance()) player->SetSkillLevelAndExp(eType, iLevel, iExp);
}

bool Skill::IsFound(SkillTypes eType) { return GetSkillExp(eType) > 0 || GetSkillLevel(eType) > 0; }

int32_t Skill::GetRequiredPlayerLevel(SkillTypes eType) {
    const Skill* skill = GetSkill(eType);
    return skill ? skill->RequiredPlayerLevel : 0;
}

void Skill::SetRequiredPlayerLevel(SkillTypes eType, int32_t iLevel) {
    if (iLevel <= 0) return;
    GameManagerData* data = GameManagerData::DataInstance();
    if (Skill* skill = data ? data->GetSkill(eType) : nullptr) skill->RequiredPlayerLevel = iLevel;
}

int32_t Skill::GetSkillExpNext(SkillTypes eType, int32_t iRarity) {
    const int64_t level = std::max(GetSkillLevel(eType), 1);
    int64_t step = ConfigInt("upclv");
    if (level >= 5) step = SaturatingMul(step, level / 2);
    if (level >= 8) step = SaturatingMul(step, level - 6);
    int64_t need = SaturatingMul(step, level);
    if (need > 100) need = need / 100 * 100;
    // A rarity of -1 would divide by zero; unknown rarities count as common.
    const int64_t divisor = iRarity >= 0 ? int64_t{iRarity} + 1 : 1;
    const int64_t cap = ConfigInt("upcmaxxp") / divisor;
    return ClampToInt(std::min(need, cap));
}

bool Skill::IsUpgradable(SkillTypes eType) {
    const Skill* skill = GetSkill(eType);
    const ProductData* product = skill ? ProductOf(*skill) : nullptr;
    if (!product) return false;
    return GetSkillExp(eType) >= GetSkillExpNext(eType, static_cast<int32_t>(product->Rarity));
}

int32_t Skill::GetUpgradeCost(SkillTypes eType) {
    const int64_t level = std::max(GetSkillLevel(eType), 1);
    const Skill* skill = GetSkill(eType);
    const ProductData* product = skill ? ProductOf(*skill) : nullptr;
    const int64_t rarity = std::max(product ? static_cast<int32_t>(product->Rarity) : 0, 1);
    int64_t cost = SaturatingMul(level, std::min<int64_t>(level, 5));
    cost = SaturatingMul(cost, rarity);
    cost = SaturatingMul(cost, ConfigInt("upcgc"));
    return ClampToInt(cost);
}

int32_t Skill::GetUpgradableCount(SkillCategories eCategory) {
    const GameManagerData* data = GameManagerData::DataInstance();
    return data ? data->GetUpgradableSkillCountByCategory(eCategory) : 0;
}

}  // namespace vornith
