#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/ClassData.h"
#include "data/DailyDealData.h"
#include "data/GameContent.h"
#include "data/GameplayTypes.h"
#include "data/HeroClasses.h"
#include "data/PlayerHeroInfo.h"
#include "data/ProductData.h"
#include "data/Quest.h"
#include "data/QuestData.h"
#include "data/RankData.h"
#include "data/Skill.h"
#include "data/TierData.h"
#include "data/TimedChestData.h"

namespace vornith {

class PlayerData;

// Static data: the authored records and their indexes, the look-ups with their fallbacks, the server's
// configuration table and the current quests and deals. The session controller owns one for the run.
class GameData {
public:
    using GameplayTypes = vornith::GameplayTypes;

    // kPlayer answers for the player's hero, which owns its class and rating.
    GameData(GameContent kContent, const PlayerHeroInfo& kPlayer);
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Indexes every list, in the order products, quests, ranks, timed chests, tiers, skills, classes.
    // A duplicate key or a missing fallback record is an authoring error (ContentError).
    void LoadStaticData();

    const std::vector<ClassData>& ClassDataList() const { return m_kContent.ClassDataList; }
    const std::vector<Skill>& SkillsList() const { return m_kContent.SkillsList; }
    const std::vector<ProductData>& ProductsList() const { return m_kContent.ProductsList; }
    const std::vector<QuestData>& QuestsDataList() const { return m_kContent.QuestsDataList; }
    const std::vector<RankData>& RanksList() const { return m_kContent.RanksList; }
    const std::vector<TierData>& TiersList() const { return m_kContent.TiersList; }
    const std::vector<TimedChestData>& TimedChestsList() const { return m_kContent.TimedChestsList; }

    // Loaded skills of category Spell and Talent.
    int32_t SPELLS_COUNT() const { return m_iSpellsCount; }
    int32_t TALENTS_COUNT() const { return m_iTalentsCount; }

    // None (with an error line) for a type without a record; callers pass known types.
    const Skill* GetSkill(Skill::SkillTypes eType) const;
    Skill* GetSkill(Skill::SkillTypes eType);
    // Falls back to FROSTBOLT.
    const Skill& GetSkillFromProductName(std::string_view strProductName) const;
    // Falls back to WIZARD.
    const ClassData& GetClassData(HeroClasses eClass) const;
    const ClassData& GetCurrentHeroClassData() const;
    std::array<Quest, 3>& GetQuests() { return m_aCurrentQuests; }
    const std::array<Quest, 3>& GetQuests() const { return m_aCurrentQuests; }
    // Falls back to "q00".
    const QuestData& GetQuestData(std::string_view strID) const;
    // Falls back to "rk01".
    const RankData& GetRankData(std::string_view strID) const;
    // Falls back to "w".
    const TimedChestData& GetTimedChestData(std::string_view strID) const;
    // Falls back to PRACTICE.
    const TierData& GetTierData(GameplayTypes eType) const;
    const ProductData* GetProductData(int32_t iID) const;
    const ProductData* GetProductDataByProductName(std::string_view strProductName) const;
    DailyDealData* GetDailyDealData(std::string_view strSlot);
    const DailyDealData* GetDailyDealData(std::string_view strSlot) const;
    // Deals by slot, rebuilt from each deal list of the server.
    std::map<std::string, DailyDealData, std::less<>>& DailyDeals() { return m_kDeals; }
    const RankData& GetRankDataFromRating(int32_t iRating) const;
    const RankData& GetThePlayerRankData() const;
    // Over SkillsList: skills of the category whose cards (in kPlayer) suffice for the next level.
    int32_t GetUpgradableSkillCountByCategory(const PlayerData& kPlayer, Skill::SkillCategories eCategory) const;

    // Server configuration. The first value of a key stays for the life of the process.
    void AddToConfig(const std::string& strKey, float fValue);
    void AddToConfigString(const std::string& strKey, const std::string& strValue);
    // Missing keys read as 0 or empty.
    float GetGenericConfigFloat(std::string_view strKey) const;
    // The number truncated toward zero.
    int32_t GetGenericConfig(std::string_view strKey) const;
    const std::string& GetGenericConfigString(std::string_view strKey) const;
    // The configuration field of START: entries "key-value" separated by '$'; keys starting with "?"
    // hold text. Parsing stops at the first entry that fails; entries before it stay stored.
    void ParseGenericConfig(std::string_view strConfig);
    const std::map<std::string, float, std::less<>>& GeneralConfig() const { return m_kGeneralConfig; }
    const std::map<std::string, std::string, std::less<>>& GeneralConfigStrings() const {
        return m_kGeneralConfigStrings;
    }

    float GLOBAL_COOLDOWN() const { return GetGenericConfigFloat("gcd"); }
    int32_t PLAYERS_BASE_HP() const { return GetGenericConfig("bshp"); }
    int32_t HP_PER_LEVEL() const { return GetGenericConfig("hpxlv"); }
    int32_t EXTRA_DAMAGE_PER_LEVEL() const { return GetGenericConfig("pwxlv"); }
    // Saturates at the 32-bit maximum like the configuration integers themselves.
    int32_t PLAYERS_BASE_DMG() const;
    int32_t EXP_NEXT_RATE_BASE() const { return GetGenericConfig("xprate"); }
    int32_t DUEL_UNLOCK_LEVEL() const { return GetGenericConfig("duelul"); }
    int32_t DEATHMATCH_UNLOCK_LEVEL() const { return GetGenericConfig("dmul"); }
    int32_t WARSONG_UNLOCK_LEVEL() const { return GetGenericConfig("wsgul"); }
    int32_t UPGRADE_CARDS_COST_PER_LEVEL() const { return GetGenericConfig("upcgc"); }
    int32_t UPGRADE_CARDS_MAX_EXP_NEXT() const { return GetGenericConfig("upcmaxxp"); }
    int32_t SEASON_LADDER_RANGE_TOP() const { return GetGenericConfig("sstop"); }
    int32_t SEASON_LADDER_RANGE_MIDDLE() const { return GetGenericConfig("ssmid"); }
    int32_t SEASON_LADDER_RANGE_LOW() const { return GetGenericConfig("sslow"); }

private:
    void LoadProductDatas();
    void LoadQuestsDatas();
    void LoadRanksDatas();
    void LoadTimedChestsDatas();
    void LoadTiersDatas();
    void LoadSkills();
    void LoadClassDatas();
    void CheckFallbackRecords() const;

    GameContent m_kContent;
    const PlayerHeroInfo& m_kPlayer;
    int32_t m_iSpellsCount = 0;
    int32_t m_iTalentsCount = 0;
    std::map<std::string, DailyDealData, std::less<>> m_kDeals;
    std::array<Quest, 3> m_aCurrentQuests;
    std::map<HeroClasses, const ClassData*> m_kClassDatas;
    std::map<Skill::SkillTypes, Skill*> m_kSkills;
    std::map<std::string, const Skill*, std::less<>> m_kSkillsByProductName;
    std::map<int32_t, const ProductData*> m_kProductsDatasByID;
    std::map<std::string, const ProductData*, std::less<>> m_kProductsDatasByName;
    std::map<std::string, const QuestData*, std::less<>> m_kQuestsDatas;
    std::map<std::string, const RankData*, std::less<>> m_kRankDatas;
    std::map<GameplayTypes, const TierData*> m_kTiers;
    std::map<std::string, const TimedChestData*, std::less<>> m_kTimedChests;
    std::map<std::string, float, std::less<>> m_kGeneralConfig;
    std::map<std::string, std::string, std::less<>> m_kGeneralConfigStrings;
};

}  // namespace vornith
