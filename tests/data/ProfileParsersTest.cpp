/*
 * Runs the profile's list parsers one at a time on hand-written text and checks what is stored.
 * The parsers treat bad input differently, and the tests pin that down: skill cards, loadouts and
 * deals skip a broken entry and go on, while chests and statistics stop at the first failure and
 * keep what they had read. What an empty list means also depends on the parser. Results land in
 * the player, in the game data or in the chest slots.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestContent.h"
#include "data/PlayerData.h"

namespace vornith::test {

using T = Skill::SkillTypes;

class ProfileParsersTest : public DataFixture {
protected:
    // Gives null for an empty slot. The result shares ownership, so a chest held by a test stays
    // valid even if its slot changes later.
    std::shared_ptr<TimedChest> ChestIn(int32_t iSlot) {
        const auto& slots = Profile().GetTimedChestsInSlots();
        const auto it = slots.find(iSlot);
        return it == slots.end() ? nullptr : it->second;
    }
};

TEST_F(ProfileParsersTest, SkillCards) {
    LogCapture log;
    // Entries are split by '$' and hold skill number, level and cards, so "1-3-12" is FROSTBOLT at
    // level 3 with 12 cards.
    Profile().ParseSkillProducts("1-3-12$18-1-0$0-0-5");
    EXPECT_TRUE(log.Contains("ParseSkillProducts --> 1-3-12$18-1-0$0-0-5"));
    EXPECT_EQ(Player().GetSkillLevel(T::FROSTBOLT), 3);
    EXPECT_EQ(Player().GetSkillExp(T::FROSTBOLT), 12);
    EXPECT_EQ(Player().GetSkillLevel(T::SHADOWBOLT), 1);
    EXPECT_EQ(Player().GetSkillLevel(T::FIREBOLT), 1) << "level 0 with 5 cards is stored as level 1";
    EXPECT_EQ(Player().GetSkillExp(T::FIREBOLT), 5);
}

TEST_F(ProfileParsersTest, EmptySkillCardsChangeNothing) {
    // Gives the player a level that the empty list could wrongly erase.
    Profile().ParseSkillProducts("1-3-12");
    LogCapture log;
    Profile().ParseSkillProducts("");
    EXPECT_TRUE(log.Contains("skill products are null"));
    EXPECT_EQ(Player().GetSkillLevel(T::FROSTBOLT), 3);
}

TEST_F(ProfileParsersTest, MalformedSkillCardEntriesAreSkipped) {
    // The first entry lacks its card count and the second has a level that is no number. The third
    // still applies, so a bad entry does not end the list, and FIREBOLT keeps level 0 as if never
    // named.
    Profile().ParseSkillProducts("1-3$0-x-2$1-2-4");
    EXPECT_EQ(Player().GetSkillLevel(T::FROSTBOLT), 2);
    EXPECT_EQ(Player().GetSkillLevel(T::FIREBOLT), 0);
}

TEST_F(ProfileParsersTest, EquippedSkills) {
    LogCapture log;
    // Entries are slot and skill number. Skill 0 is valid and means FIREBOLT, but a negative slot
    // or skill is skipped, as is "bad", which has no colon.
    Profile().ParseEquippedSkills("100:1!101:0!-5:1!102:-1!202:20!bad!103:999");
    EXPECT_TRUE(log.Contains("ParseEquippedSkills ---> 100:1!101:0!-5:1!102:-1!202:20!bad!103:999"));
    const PlayerData& player = Player();
    ASSERT_NE(player.GetEquippedSkill(Data(), 100), nullptr);
    EXPECT_EQ(player.GetEquippedSkill(Data(), 100)->SkillType, T::FROSTBOLT);
    EXPECT_EQ(player.GetEquippedSkill(Data(), 101)->SkillType, T::FIREBOLT);
    EXPECT_EQ(player.GetEquippedSkill(Data(), 202)->SkillType, T::HEAL);
    // These look into the stored map itself, so an entry that was stored but could not be resolved
    // to a skill would still be noticed.
    EXPECT_FALSE(player.m_kEquippedSkills.contains(-5));
    EXPECT_FALSE(player.m_kEquippedSkills.contains(102));
    EXPECT_FALSE(player.m_kEquippedSkills.contains(103)) << "an unknown skill leaves the slot alone";
}

TEST_F(ProfileParsersTest, EmptyLoadoutIsNoLoadout) {
    Profile().ParseEquippedSkills("");
    EXPECT_TRUE(Player().m_kEquippedSkills.empty());
}

TEST_F(ProfileParsersTest, DailyDeals) {
    // The fields are ID, slot, product, cost, currency, quantity and purchased flag. d2 and d3
    // both name slot 1.
    Profile().ParseDailyDeals("d1:0:fireboltxp:120:0:5:0$d2:1:frostboltxp:30:1:3:1$d3:1:icicle:9:1:1:0");
    const DailyDealData* first = Data().GetDailyDealData("0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ID, "d1");
    EXPECT_EQ(first->DealProductID, "fireboltxp");
    EXPECT_EQ(first->DealCost, 120);
    EXPECT_EQ(first->DealCurrencyType, CurrencyTypes::Soft);
    EXPECT_EQ(first->DealQuantity, 5);
    EXPECT_FALSE(first->IsPurchased);
    const DailyDealData* second = Data().GetDailyDealData("1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ID, "d3") << "a later entry with the same slot replaces the earlier";
    EXPECT_EQ(second->DealCurrencyType, CurrencyTypes::Hard);
}

TEST_F(ProfileParsersTest, DealListsReplaceEachOther) {
    Profile().ParseDailyDeals("d1:0:fireboltxp:120:0:5:0$d2:1:frostboltxp:30:1:3:1");
    LogCapture log;
    Profile().ParseDailyDeals("");
    EXPECT_TRUE(log.Contains("deals are null"));
    EXPECT_NE(Data().GetDailyDealData("1"), nullptr) << "an empty list changes nothing";
    // A list with a usable entry replaces the whole set: only slot 2 is named, so slots 0 and 1
    // disappear. The broken second entry is skipped and does not cost d9 its place.
    Profile().ParseDailyDeals("d9:2:fireboltxp:10:2:1:1$broken:entry");
    EXPECT_EQ(Data().GetDailyDealData("0"), nullptr);
    EXPECT_EQ(Data().GetDailyDealData("1"), nullptr);
    ASSERT_NE(Data().GetDailyDealData("2"), nullptr);
    EXPECT_EQ(Data().GetDailyDealData("2")->DealCurrencyType, CurrencyTypes::Soft) << "only \"1\" means gems";
    EXPECT_TRUE(Data().GetDailyDealData("2")->IsPurchased);
}

TEST_F(ProfileParsersTest, QuestsFillSlotsByPosition) {
    Quest& middle = Data().GetQuests()[1];
    // Values other than zero let the checks below tell a slot that was left alone from one that
    // was reset.
    middle.Progress = 9;
    middle.Status = 2;
    LogCapture log;
    // Entries are split by '-', so "--" encloses an empty one. It changes nothing but still uses
    // up its position, which is why q03 lands in slot 2. Inside an entry come ID, progress and
    // status.
    Profile().ParseQuests("q01=2=0--q03=1=1");
    EXPECT_TRUE(log.Contains("QUESTS : q01=2=0--q03=1=1"));
    const auto& quests = Data().GetQuests();
    ASSERT_NE(quests[0].Data, nullptr);
    EXPECT_EQ(quests[0].Data->ID, "q01");
    EXPECT_EQ(quests[0].Progress, 2);
    EXPECT_EQ(quests[0].Status, 0);
    EXPECT_EQ(quests[1].Data, nullptr) << "slot 1 is left as it was";
    EXPECT_EQ(quests[1].Progress, 9);
    EXPECT_EQ(quests[1].Status, 2);
    ASSERT_NE(quests[2].Data, nullptr);
    EXPECT_EQ(quests[2].Data->ID, "q03");
    EXPECT_EQ(quests[2].Status, 1);
}

TEST_F(ProfileParsersTest, UnknownQuestFallsBackAndExtraEntriesAreIgnored) {
    // There are three slots, so the fourth entry, q03, is dropped. The unknown q77 takes the q00
    // record.
    Profile().ParseQuests("q77=1=0-q06=0=0-q01=3=1-q03=1=1");
    const auto& quests = Data().GetQuests();
    EXPECT_EQ(quests[0].Data->ID, "q00");
    EXPECT_EQ(quests[1].Data->ID, "q06");
    EXPECT_EQ(quests[2].Data->ID, "q01");
}

TEST_F(ProfileParsersTest, ChestsNewAndExisting) {
    LogCapture log;
    // The fields are chest kind, remaining seconds and slot. The time also carries the state: -1
    // is locked, a positive value is unlocking and 0 is ready to open.
    Profile().ParseTimedChests("w|-1|0$s|3600|2");
    EXPECT_TRUE(log.Contains("timed chests = w|-1|0$s|3600|2"));
    ASSERT_NE(ChestIn(0), nullptr);
    EXPECT_EQ(ChestIn(0)->ID, "w");
    EXPECT_TRUE(ChestIn(0)->IsLocked());
    EXPECT_FALSE(ChestIn(0)->IsEliteChest);
    EXPECT_EQ(ChestIn(2)->SlotIndex, 2);
    EXPECT_TRUE(ChestIn(2)->IsUnlocking());
    // Kept to prove by pointer that the next list leaves this very object in its slot and does not
    // build an equal one.
    const std::shared_ptr<TimedChest> first = ChestIn(0);

    // Naming only slot 1 leaves slot 0 untouched; a chest already in a slot keeps its kind.
    Profile().ParseTimedChests("s|0|1$g|50|2");
    EXPECT_EQ(ChestIn(0), first);
    EXPECT_EQ(ChestIn(0)->RemainingTimeSeconds, -1);
    EXPECT_TRUE(ChestIn(1)->IsReady());
    EXPECT_EQ(ChestIn(2)->ID, "s");
    EXPECT_EQ(ChestIn(2)->RemainingTimeSeconds, 50);
    // One refresh for each parsed list, not for each chest in it.
    EXPECT_EQ(std::count(Manager().Calls.begin(), Manager().Calls.end(), "RefreshTimedChests"), 2);
}

TEST_F(ProfileParsersTest, NoChests) {
    Profile().ParseTimedChests("w|-1|0$s|3600|2");
    LogCapture log;
    // Drops the refresh caused by the setup list, so the comparison below sees only the one from
    // "n".
    Manager().Calls.clear();
    Profile().ParseTimedChests("n");
    EXPECT_TRUE(log.Contains("no chests"));
    EXPECT_TRUE(Profile().GetTimedChestsInSlots().empty());
    EXPECT_EQ(Manager().Calls, std::vector<std::string>{"RefreshTimedChests"});
}

TEST_F(ProfileParsersTest, MalformedChestListKeepsEarlierEntries) {
    // The second entry is broken in three ways: a time that is no number, a missing field and an
    // empty entry. Reading stops there, so slot 0 is filled and the sound entry for slot 2 is
    // never reached.
    const char* lists[] = {"w|10|0$s|x|1$g|5|2", "w|10|0$s|1$g|5|2", "w|10|0$$g|5|2"};
    for (const char* list : lists) {
        // A new manager for each list, so that a chest in slot 0 cannot be left over from the
        // previous one.
        RecordingManager manager(SmallContent());
        manager.Data.LoadStaticData();
        LogCapture log;
        manager.Profile.ParseTimedChests(list);
        EXPECT_TRUE(log.ContainsPrefix("could not parse timed chests! ")) << list;
        EXPECT_NE(manager.Profile.GetTimedChestsInSlots()[0], nullptr) << list;
        EXPECT_EQ(manager.Profile.GetTimedChestsInSlots()[2], nullptr) << list;
        EXPECT_EQ(manager.Calls, std::vector<std::string>{"RefreshTimedChests"}) << "the display is still refreshed";
    }
}

TEST_F(ProfileParsersTest, PlayerStats) {
    LogCapture log;
    // Eight different numbers, so two swapped fields would show.
    Profile().ParsePlayerStats("1$2$3$4$5$6$7$8");
    EXPECT_TRUE(log.Contains("player stats = 1$2$3$4$5$6$7$8"));
    EXPECT_EQ(Player().TotalKills, 1);
    EXPECT_EQ(Player().TotalWins, 2);
    EXPECT_EQ(Player().TotalLosses, 3);
    EXPECT_EQ(Player().PerfectWins, 4);
    EXPECT_EQ(Player().ChestsOpened, 5);
    EXPECT_EQ(Player().TotalGold, 6);
    EXPECT_EQ(Player().TotalFriendGamesPlayed, 7);
    EXPECT_EQ(Player().LifetimeTrophies, 8);
}

TEST_F(ProfileParsersTest, MalformedStatsKeepValuesBeforeTheFailure) {
    struct Case {
        const char* Stats;
        int32_t Losses;
        int32_t Perfect;
    };
    // In the first two cases the fourth value is unreadable or absent, so losses are already
    // stored as 30. In the third the empty third value fails, and 40 is not moved up to take its
    // place.
    const Case cases[] = {{"10$20$30$x$50$60$70$80", 30, 0}, {"10$20$30", 30, 0}, {"10$20$$40$50$60$70$80", 0, 0}};
    for (const Case& c : cases) {
        // Without the reset, the 30 losses from the earlier cases would still be there in the last
        // one, which expects 0.
        Profile().ResetPlayer();
        LogCapture log;
        Profile().ParsePlayerStats(c.Stats);
        EXPECT_TRUE(log.ContainsPrefix("could not parse player stats! ")) << c.Stats;
        EXPECT_EQ(Player().TotalKills, 10) << c.Stats;
        EXPECT_EQ(Player().TotalWins, 20) << c.Stats;
        EXPECT_EQ(Player().TotalLosses, c.Losses) << c.Stats;
        EXPECT_EQ(Player().PerfectWins, c.Perfect) << c.Stats;
        EXPECT_EQ(Player().LifetimeTrophies, 0) << c.Stats;
    }
}

}  // namespace vornith::test
