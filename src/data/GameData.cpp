/*
 * Builds look-up maps over the authored records and answers queries from them. LoadStaticData must
 * run before the record look-ups: it fills the maps with pointers into the lists of m_kContent,
 * then checks that the fallback records exist, which lets the getters that return a reference do
 * so without a null case. Those lists must not grow, shrink or move once indexed. Deals and server
 * configuration live in maps of their own, outside that load. The player's class and rating are
 * asked from m_kPlayer on each call, so nothing here has to be refreshed when they change.
 */
#include "data/GameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "data/ContentError.h"
#include "data/PlayerData.h"
#include "engine/core/Log.h"
#include "net/WireText.h"

namespace vornith {

namespace {

// Returned by reference for a missing key, so it has to outlive the call; a local string would
// leave the caller with a dangling reference.
const std::string EMPTY_TEXT;

template <typename Map, typename Key, typename Value>
void AddUnique(Map& kIndex, const Key& kKey, Value pValue, const char* szList, const std::string& strRecord,
               const char* szField) {
    // emplace leaves an existing entry alone and reports false, which is how a duplicate key shows
    // up. The error names the later record, not the one that took the key first.
    if (!kIndex.emplace(kKey, pValue).second) {
        throw ContentError(szList, strRecord, szField, "the key is used by an earlier record");
    }
}

// Works only for maps whose values are pointers, since a miss is reported as null. The
// string-keyed maps compare with std::less<>, so a string_view can be searched without building a
// string.
template <typename Map, typename Key>
auto FindOrNull(const Map& kIndex, const Key& kKey) -> typename Map::mapped_type {
    const auto it = kIndex.find(kKey);
    return it == kIndex.end() ? nullptr : it->second;
}

int32_t TruncateToInt(float fValue) {
    // NaN fails both comparisons below and would reach the cast, where converting it is undefined.
    if (std::isnan(fValue)) return 0;
    // As a float this constant rounds up to 2147483648, so the test catches each value too large
    // for the cast. The next smaller float, 2147483520, still fits.
    if (fValue >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (fValue <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(fValue);
}

}  // namespace

// The content is moved in and owned here, while the player is kept by reference and must outlive
// this object.
GameData::GameData(GameContent kContent, const PlayerHeroInfo& kPlayer)
    : m_kContent(std::move(kContent)), m_kPlayer(kPlayer) {}

void GameData::LoadStaticData() {
    LoadProductDatas();
    LoadQuestsDatas();
    LoadRanksDatas();
    LoadTimedChestsDatas();
    LoadTiersDatas();
    LoadSkills();
    LoadClassDatas();
    // Comes last because it reads the maps filled by the calls above.
    CheckFallbackRecords();
}

void GameData::LoadProductDatas() {
    m_kProductsDatasByID.clear();
    m_kProductsDatasByName.clear();
    for (const ProductData& product : m_kContent.ProductsList) {
        AddUnique(m_kProductsDatasByID, product.ID, &product, "ProductsList", product.Asset, "ID");
        AddUnique(m_kProductsDatasByName, product.ProductName(), &product, "ProductsList", product.Asset, "Asset");
    }
}

void GameData::LoadQuestsDatas() {
    m_kQuestsDatas.clear();
    for (const QuestData& quest : m_kContent.QuestsDataList) {
        AddUnique(m_kQuestsDatas, quest.ID, &quest, "QuestsDataList", quest.ID, "Asset");
    }
    // Loading again also resets the three current quests to default values.
    m_aCurrentQuests = {};
}

void GameData::LoadRanksDatas() {
    m_kRankDatas.clear();
    for (const RankData& rank : m_kContent.RanksList) {
        AddUnique(m_kRankDatas, rank.Asset, &rank, "RanksList", rank.Asset, "Asset");
    }
}

void GameData::LoadTimedChestsDatas() {
    m_kTimedChests.clear();
    for (const TimedChestData& chest : m_kContent.TimedChestsList) {
        AddUnique(m_kTimedChests, chest.ID, &chest, "TimedChestsList", chest.Asset, "ID");
    }
}

void GameData::LoadTiersDatas() {
    m_kTiers.clear();
    for (const TierData& tier : m_kContent.TiersList) {
        AddUnique(m_kTiers, tier.GameplayType, &tier, "TiersList", tier.Asset, "GameplayType");
    }
}

void GameData::LoadSkills() {
    m_kSkills.clear();
    m_kSkillsByProductName.clear();
    // Reset with the maps, so a second load does not count the skills twice.
    m_iSpellsCount = 0;
    m_iTalentsCount = 0;
    // Not const, because m_kSkills hands out skills that callers may change. Both maps point at
    // the same record, so such a change is also seen through the product name.
    for (Skill& skill : m_kContent.SkillsList) {
        AddUnique(m_kSkills, skill.SkillType, &skill, "SkillsList", skill.Asset, "SkillType");
        AddUnique(m_kSkillsByProductName, skill.ProductName(), &skill, "SkillsList", skill.Asset, "Asset");
        if (skill.SkillCategory == Skill::SkillCategories::Spell) ++m_iSpellsCount;
        if (skill.SkillCategory == Skill::SkillCategories::Talent) ++m_iTalentsCount;
    }
}

void GameData::LoadClassDatas() {
    m_kClassDatas.clear();
    for (const ClassData& data : m_kContent.ClassDataList) {
        AddUnique(m_kClassDatas, data.Class, &data, "ClassDataList", data.Asset, "Class");
    }
}

void GameData::CheckFallbackRecords() const {
    // Every look-up with a fallback returns a record, so the fallback records must exist.
    if (!m_kClassDatas.contains(HeroClasses::WIZARD)) {
        throw ContentError("ClassDataList", "WIZARD", "Class", "the fallback class WIZARD is missing");
    }
    if (!m_kSkills.contains(Skill::SkillTypes::FROSTBOLT)) {
        throw ContentError("SkillsList", "FROSTBOLT", "SkillType", "the fallback skill FROSTBOLT is missing");
    }
    if (!m_kQuestsDatas.contains("q00")) {
        throw ContentError("QuestsDataList", "q00", "Asset", "the fallback quest q00 is missing");
    }
    if (!m_kRankDatas.contains("rk01")) {
        throw ContentError("RanksList", "rk01", "Asset", "the fallback rank rk01 is missing");
    }
    if (!m_kTimedChests.contains("w")) {
        throw ContentError("TimedChestsList", "w", "ID", "the fallback chest kind w is missing");
    }
    if (!m_kTiers.contains(GameplayTypes::PRACTICE)) {
        throw ContentError("TiersList", "PRACTICE", "GameplayType", "the fallback tier PRACTICE is missing");
    }
}

const Skill* GameData::GetSkill(Skill::SkillTypes eType) const {
    const Skill* skill = FindOrNull(m_kSkills, eType);
    // There is no fallback here, unlike the look-up by product name: the caller receives null.
    if (!skill) engine::LogError("GetSkill -> " + EnumText(eType) + " NOT FOUND!");
    return skill;
}

Skill* GameData::GetSkill(Skill::SkillTypes eType) {
    Skill* skill = FindOrNull(m_kSkills, eType);
    if (!skill) engine::LogError("GetSkill -> " + EnumText(eType) + " NOT FOUND!");
    return skill;
}

const Skill& GameData::GetSkillFromProductName(std::string_view strProductName) const {
    if (const Skill* skill = FindOrNull(m_kSkillsByProductName, strProductName)) return *skill;
    engine::Log("GetSkillFromProductName -> " + std::string(strProductName) + " NOT FOUND!");
    // at() throws std::out_of_range if the skills were never indexed; after a completed
    // LoadStaticData the entry is present.
    return *m_kSkills.at(Skill::SkillTypes::FROSTBOLT);
}

const ClassData& GameData::GetClassData(HeroClasses eClass) const {
    if (const ClassData* data = FindOrNull(m_kClassDatas, eClass)) return *data;
    return *m_kClassDatas.at(HeroClasses::WIZARD);
}

const ClassData& GameData::GetCurrentHeroClassData() const { return GetClassData(m_kPlayer.GetPlayerHeroClass()); }

const QuestData& GameData::GetQuestData(std::string_view strID) const {
    if (const QuestData* quest = FindOrNull(m_kQuestsDatas, strID)) return *quest;
    return *m_kQuestsDatas.at("q00");
}

const RankData& GameData::GetRankData(std::string_view strID) const {
    if (const RankData* rank = FindOrNull(m_kRankDatas, strID)) return *rank;
    return *m_kRankDatas.at("rk01");
}

const TimedChestData& GameData::GetTimedChestData(std::string_view strID) const {
    if (const TimedChestData* chest = FindOrNull(m_kTimedChests, strID)) return *chest;
    return *m_kTimedChests.at("w");
}

const TierData& GameData::GetTierData(GameplayTypes eType) const {
    if (const TierData* tier = FindOrNull(m_kTiers, eType)) return *tier;
    engine::Log("GetTierData not found -->" + EnumText(eType));
    return *m_kTiers.at(GameplayTypes::PRACTICE);
}

const ProductData* GameData::GetProductData(int32_t iID) const { return FindOrNull(m_kProductsDatasByID, iID); }

const ProductData* GameData::GetProductDataByProductName(std::string_view strProductName) const {
    return FindOrNull(m_kProductsDatasByName, strProductName);
}

// The pointer leads into m_kDeals and stays valid only while that entry remains in the map, so it
// should not be kept across a rebuild of the deals.
DailyDealData* GameData::GetDailyDealData(std::string_view strSlot) {
    const auto it = m_kDeals.find(strSlot);
    return it == m_kDeals.end() ? nullptr : &it->second;
}

const DailyDealData* GameData::GetDailyDealData(std::string_view strSlot) const {
    const auto it = m_kDeals.find(strSlot);
    return it == m_kDeals.end() ? nullptr : &it->second;
}

const RankData& GameData::GetRankDataFromRating(int32_t iRating) const {
    struct Step {
        int32_t UpTo;
        std::string_view Rank;
    };
    // Upper bounds are inclusive and must stay in ascending order, as the first match wins: 50
    // gives rk01, 51 gives rk02 and 3000 gives rk08. Negative ratings also land on rk01.
    static constexpr Step RANK_STEPS[] = {{50, "rk01"},  {150, "rk02"}, {250, "rk03"},  {350, "rk04"},
                                          {500, "rk05"}, {900, "rk06"}, {1600, "rk07"}, {3000, "rk08"}};
    for (const Step& step : RANK_STEPS) {
        // Only rk01 is checked at load, so a step whose record is absent from the content yields
        // rk01 as well.
        if (iRating <= step.UpTo) return GetRankData(step.Rank);
    }
    // Reached from 3001 upward.
    return GetRankData("rk09");
}

const RankData& GameData::GetThePlayerRankData() const { return GetRankDataFromRating(m_kPlayer.GetPlayerRating()); }

int32_t GameData::GetUpgradableSkillCountByCategory(const PlayerData& kPlayer, Skill::SkillCategories eCategory) const {
    int32_t count = 0;
    for (const Skill& skill : m_kContent.SkillsList) {
        // The category is compared first, so the upgrade check runs only for skills that can
        // count.
        if (skill.SkillCategory == eCategory && Skill::IsUpgradable(*this, kPlayer, skill.SkillType)) ++count;
    }
    return count;
}

void GameData::AddToConfig(const std::string& strKey, float fValue) {
    // Leaving before the log line means a repeated key is neither stored nor logged again.
    if (m_kGeneralConfig.contains(strKey)) return;
    engine::Log(fmt::format("GENERIC CONFIG --> {}={}", strKey, fValue));
    m_kGeneralConfig.emplace(strKey, fValue);
}

void GameData::AddToConfigString(const std::string& strKey, const std::string& strValue) {
    if (m_kGeneralConfigStrings.contains(strKey)) return;
    engine::Log("GENERIC CONFIG STRING --> " + strKey + "=" + strValue);
    m_kGeneralConfigStrings.emplace(strKey, strValue);
}

float GameData::GetGenericConfigFloat(std::string_view strKey) const {
    const auto it = m_kGeneralConfig.find(strKey);
    return it == m_kGeneralConfig.end() ? 0.0f : it->second;
}

int32_t GameData::GetGenericConfig(std::string_view strKey) const {
    // 2.9 becomes 2 and -2.9 becomes -2; values beyond the 32-bit range stop at its ends.
    return TruncateToInt(GetGenericConfigFloat(strKey));
}

int32_t GameData::PLAYERS_BASE_DMG() const {
    // Added in 64 bits because the configured number can already be 2147483647, where a 32-bit sum
    // would overflow. A value of 10 gives 58, and a missing key gives 48.
    const int64_t damage = int64_t{GetGenericConfig("pwxlv")} + 48;
    return static_cast<int32_t>(std::min<int64_t>(damage, std::numeric_limits<int32_t>::max()));
}

const std::string& GameData::GetGenericConfigString(std::string_view strKey) const {
    const auto it = m_kGeneralConfigStrings.find(strKey);
    return it == m_kGeneralConfigStrings.end() ? EMPTY_TEXT : it->second;
}

void GameData::ParseGenericConfig(std::string_view strConfig) {
    // An empty field is no error and leaves the stored configuration as it was.
    if (strConfig.empty()) return;
    // "gcd-1.5$?msg-hello" stores the number 1.5 under "gcd" and the text "hello" under "?msg";
    // the question mark stays part of the key.
    for (const std::string_view entry : wire::Split(strConfig, '$')) {
        // The value is the text up to the next '-'; a minus sign therefore never reaches it.
        const std::vector<std::string_view> parts = wire::Split(entry, '-');
        float value = 0.0f;
        const bool isText = !parts[0].empty() && parts[0].front() == '?';
        // The size is tested first, since parts[1] exists only when the entry held a '-'. Text
        // entries skip the number parse.
        if (parts.size() < 2 || (!isText && !wire::ParseFloat(parts[1], value))) {
            engine::LogError("could not parse generic config from server!");
            return;
        }
        if (isText) {
            AddToConfigString(std::string(parts[0]), std::string(parts[1]));
        } else {
            AddToConfig(std::string(parts[0]), value);
        }
    }
}

}  // namespace vornith
