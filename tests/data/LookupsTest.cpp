/*
 * Checks how the game data finds records by key, rating, class or product name, and what comes
 * back when nothing matches: some lookups return a fallback record, others a null pointer. The
 * fixture tests read data that is already loaded. The loading tests instead edit a copy of the
 * small content first and then load it themselves, because duplicate keys and missing fallback
 * records must be rejected at that point.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestContent.h"
#include "data/ContentError.h"

namespace vornith::test {

class LookupsTest : public DataFixture {};

TEST_F(LookupsTest, RankFromRating) {
    struct Case {
        int32_t Rating;
        const char* Rank;
    };
    // The values sit on both sides of the limits: 50 is still rk01 and 51 is rk02, so an upper
    // limit belongs to the lower rank. Ratings below zero stay in the first rank, and INT32_MAX
    // shows that the last one is open-ended.
    const Case cases[] = {{-20, "rk01"},  {0, "rk01"},    {50, "rk01"},   {51, "rk02"},       {150, "rk02"},
                          {151, "rk03"},  {250, "rk03"},  {251, "rk04"},  {350, "rk04"},      {351, "rk05"},
                          {500, "rk05"},  {501, "rk06"},  {900, "rk06"},  {901, "rk07"},      {1600, "rk07"},
                          {1601, "rk08"}, {3000, "rk08"}, {3001, "rk09"}, {INT32_MAX, "rk09"}};
    for (const Case& c : cases) EXPECT_EQ(Data().GetRankDataFromRating(c.Rating).Asset, c.Rank) << c.Rating;
}

TEST_F(LookupsTest, ThePlayerRankFollowsTheHeroRating) {
    // 1601 is the lowest rating of rk08, so a limit that is off by one would give rk07 here.
    Manager().PlayerRating = 1601;
    EXPECT_EQ(Data().GetThePlayerRankData().Asset, "rk08");
}

TEST_F(LookupsTest, FallbackRecords) {
    EXPECT_EQ(Data().GetClassData(HeroClasses::PRIEST).Class, HeroClasses::PRIEST);
    // A class without a record resolves to WIZARD. Comparing the key of the returned record is
    // what tells a real hit from a fallback.
    EXPECT_EQ(Data().GetClassData(HeroClasses::SORCERER).Class, HeroClasses::WIZARD);
    EXPECT_EQ(Data().GetClassData(HeroClasses::ALL_CLASSES).Class, HeroClasses::WIZARD);
    EXPECT_EQ(Data().GetQuestData("q03").ID, "q03");
    EXPECT_EQ(Data().GetQuestData("q42").ID, "q00");
    EXPECT_EQ(Data().GetRankData("rk05").Asset, "rk05");
    EXPECT_EQ(Data().GetRankData("rk99").Asset, "rk01");
    EXPECT_EQ(Data().GetTimedChestData("s").ID, "s");
    EXPECT_EQ(Data().GetTimedChestData("zz").ID, "w");
}

TEST_F(LookupsTest, CurrentHeroClassData) {
    Manager().PlayerClass = HeroClasses::PRIEST;
    EXPECT_EQ(Data().GetCurrentHeroClassData().Class, HeroClasses::PRIEST);
    Manager().PlayerClass = HeroClasses::NO_CLASS;
    EXPECT_EQ(Data().GetCurrentHeroClassData().Class, HeroClasses::WIZARD);
}

TEST_F(LookupsTest, TierFallbackIsPracticeWithALogLine) {
    LogCapture log;
    EXPECT_EQ(Data().GetTierData(GameplayTypes::DUEL).GameplayType, GameplayTypes::DUEL);
    // This must come before the failing lookup below, which adds a line to the same capture. A
    // successful lookup logs nothing.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Data().GetTierData(GameplayTypes::WARSONG).GameplayType, GameplayTypes::PRACTICE);
    EXPECT_TRUE(log.Contains("GetTierData not found -->WARSONG"));
}

TEST_F(LookupsTest, SkillFromProductName) {
    LogCapture log;
    EXPECT_EQ(Data().GetSkillFromProductName("fireboltxp").SkillType, Skill::SkillTypes::FIREBOLT);
    EXPECT_EQ(Data().GetSkillFromProductName("unknownxp").SkillType, Skill::SkillTypes::FROSTBOLT);
    EXPECT_TRUE(log.Contains("GetSkillFromProductName -> unknownxp NOT FOUND!"));
}

TEST_F(LookupsTest, SkillLookupByType) {
    // ASSERT ends the test on a null result, so the next line never dereferences it.
    ASSERT_NE(Data().GetSkill(Skill::SkillTypes::HEAL), nullptr);
    EXPECT_EQ(Data().GetSkill(Skill::SkillTypes::HEAL)->Asset, "HEAL");
    EXPECT_EQ(Skill::GetSkillIcon(Data(), Skill::SkillTypes::HEAL), "icon/HEAL");
    // Started only after the HEAL lookups, so the lines checked at the end can only come from the
    // TOTEM ones.
    LogCapture log;
    EXPECT_EQ(Data().GetSkill(Skill::SkillTypes::TOTEM), nullptr);
    EXPECT_EQ(Skill::GetSkillIcon(Data(), Skill::SkillTypes::TOTEM), "");
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(LookupsTest, ProductLookupsReturnNothingWhenMissing) {
    ASSERT_NE(Data().GetProductData(1001), nullptr);
    EXPECT_EQ(Data().GetProductData(1001)->ProductName(), "frostboltxp");
    EXPECT_EQ(Data().GetProductData(4242), nullptr);
    ASSERT_NE(Data().GetProductDataByProductName("s"), nullptr);
    EXPECT_EQ(Data().GetProductDataByProductName("s")->ID, 31);
    EXPECT_EQ(Data().GetProductDataByProductName("frostbolt"), nullptr) << "cards are named with the xp suffix";
    // Loading brings in no daily deals; they appear once a deal list from the server has been
    // parsed.
    EXPECT_EQ(Data().GetDailyDealData("0"), nullptr);
}

TEST_F(LookupsTest, SkillCounters) {
    EXPECT_EQ(Data().SPELLS_COUNT(), 4);
    EXPECT_EQ(Data().TALENTS_COUNT(), 1);
    // Loading again recounts instead of adding up.
    Data().LoadStaticData();
    EXPECT_EQ(Data().SPELLS_COUNT(), 4);
}

TEST_F(LookupsTest, LoadingCreatesThreeEmptyQuests) {
    for (const Quest& quest : Data().GetQuests()) {
        // A null Data marks an empty quest slot.
        EXPECT_EQ(quest.Data, nullptr);
        EXPECT_EQ(quest.Progress, 0);
        EXPECT_EQ(quest.Status, 0);
    }
}

TEST(LoadStaticDataTest, DuplicateKeysAreAuthoringErrors) {
    struct Case {
        const char* Name;
        // Lambdas without captures convert to plain function pointers, which lets the table carry
        // one edit for each case.
        void (*Edit)(GameContent&);
        const char* List;
    };
    const Case cases[] = {
        {"skill type", [](GameContent& c) { c.SkillsList.push_back(c.SkillsList[0]); }, "SkillsList"},
        {"product id", [](GameContent& c) { c.ProductsList.push_back(c.ProductsList[0]); }, "ProductsList"},
        {"product name",
         [](GameContent& c) {
             // Products are unique by ID and also by name. The new ID 999 leaves the name as the
             // only clash, so the ID check cannot raise the error in its place.
             ProductData copy = c.ProductsList[0];
             copy.ID = 999;
             c.ProductsList.push_back(copy);
         },
         "ProductsList"},
        {"quest", [](GameContent& c) { c.QuestsDataList.push_back(c.QuestsDataList[0]); }, "QuestsDataList"},
        {"rank", [](GameContent& c) { c.RanksList.push_back(c.RanksList[0]); }, "RanksList"},
        {"chest", [](GameContent& c) { c.TimedChestsList.push_back(c.TimedChestsList[0]); }, "TimedChestsList"},
        {"tier", [](GameContent& c) { c.TiersList.push_back(c.TiersList[0]); }, "TiersList"},
        {"class", [](GameContent& c) { c.ClassDataList.push_back(c.ClassDataList[0]); }, "ClassDataList"},
    };
    for (const Case& c : cases) {
        GameContent content = SmallContent();
        c.Edit(content);
        RecordingManager manager(std::move(content));
        try {
            // Loading is a separate step after construction, so the error is thrown inside this
            // try block. Reaching the next line means that the duplicate was accepted.
            manager.Data.LoadStaticData();
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), c.List) << c.Name;
        }
    }
}

TEST(LoadStaticDataTest, MissingFallbackRecordsAreAuthoringErrors) {
    struct Case {
        const char* Name;
        void (*Edit)(GameContent&);
    };
    // The edits remove the first element, so SmallContent has to keep these fallback records at
    // the front of their lists. Reordering a list there would make the case remove some other
    // record.
    const Case cases[] = {
        {"WIZARD", [](GameContent& c) { c.ClassDataList.erase(c.ClassDataList.begin()); }},
        {"FROSTBOLT", [](GameContent& c) { c.SkillsList.erase(c.SkillsList.begin()); }},
        {"q00", [](GameContent& c) { c.QuestsDataList.erase(c.QuestsDataList.begin()); }},
        {"rk01", [](GameContent& c) { c.RanksList.erase(c.RanksList.begin()); }},
        {"w", [](GameContent& c) { c.TimedChestsList.erase(c.TimedChestsList.begin()); }},
        {"PRACTICE", [](GameContent& c) { c.TiersList.erase(c.TiersList.begin()); }},
    };
    for (const Case& c : cases) {
        GameContent content = SmallContent();
        c.Edit(content);
        RecordingManager manager(std::move(content));
        EXPECT_THROW(manager.Data.LoadStaticData(), ContentError) << c.Name;
    }
}

TEST(TimedChestDataTest, WaitingTimeComesFromTheConfiguration) {
    struct Case {
        int32_t Seconds;
        const char* Short;
    };
    // The text uses the largest unit that fits and drops the rest: 10800 / 3600 gives 3h, while
    // 3599 is short of an hour and becomes 59m. Zero has no unit and gives "boh".
    const Case cases[] = {{10800, "3h"}, {3600, "1h"}, {3599, "59m"}, {60, "1m"}, {59, "59s"}, {1, "1s"}, {0, "boh"}};
    for (const Case& c : cases) {
        RecordingManager fresh(SmallContent());
        fresh.Data.LoadStaticData();
        // The key is the chest ID followed by "ct", so chest "s" reads "sct". Floats hold whole
        // numbers of this size exactly, so the seconds come back unchanged.
        fresh.Data.AddToConfig("sct", static_cast<float>(c.Seconds));
        const TimedChestData& silver = fresh.Data.GetTimedChestData("s");
        EXPECT_EQ(silver.TimeToWaitSeconds(fresh.Data), c.Seconds);
        EXPECT_EQ(silver.GetShortStringTime(fresh.Data), c.Short) << c.Seconds;
    }
}

TEST_F(LookupsTest, ChestKindWithoutWaitingTime) {
    // The wooden chest has no wait, so it ends in the same text as the zero case above.
    const TimedChestData& wooden = Data().GetTimedChestData("w");
    EXPECT_EQ(wooden.TimeToWaitSeconds(Data()), 0);
    EXPECT_EQ(wooden.GetShortStringTime(Data()), "boh");
    EXPECT_EQ(Data().GetTimedChestData("s").TotalCardsAmount(), 9);
}

}  // namespace vornith::test
