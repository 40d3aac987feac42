/*
 * Pins down the arithmetic and bookkeeping behind skill progression: cards needed per level,
 * upgrade cost, found skills, equipped slots and the season reward. Apart from the name rule,
 * tests run on a DataFixture, which builds a new manager for each one, so nothing leaks between
 * them. The formula tests load numbers with Configure, write the player's level and cards with
 * SetLevel, then ask the static Skill functions, which read both. Tests of profile state mostly
 * work on the player directly.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestContent.h"
#include "data/PlayerData.h"

namespace vornith::test {

using T = Skill::SkillTypes;

class SkillProgressionTest : public DataFixture {
protected:
    // Takes key-value pairs joined by '$': "upclv-10$upcmaxxp-2000" sets upclv to 10 and upcmaxxp
    // to 2000. It must run before the formulas are asked.
    void Configure(const char* szConfig) { Data().ParseGenericConfig(szConfig); }
    // Creates the skill's entry if the player has none, unlike PlayerData::SetSkillLevel. Leaving
    // out iExp also puts the card count back to 0.
    void SetLevel(T eType, int32_t iLevel, int32_t iExp = 0) {
        Player().SetSkillLevelAndExp(eType, iLevel, iExp);
    }
};

TEST_F(SkillProgressionTest, CardRequirementTable) {
    Configure("upclv-10$upcmaxxp-2000");
    struct Case {
        int32_t Level;
        int32_t Rarity;
        int32_t Need;
    };
    // The cap is upcmaxxp divided by rarity + 1: 2000, 1000, 666 and 500 for rarities 0 to 3. It
    // is not rounded to hundreds, hence 666, and results below 100, such as 40, are not rounded
    // either.
    const Case cases[] = {
        {0, 0, 10},     // level 0 counts as 1
        {-3, 0, 10},    // so does a negative level
        {1, 0, 10},     {4, 1, 40},
        {5, 0, 100},    // 10 x 2 x 5 = 100 stays
        {6, 1, 100},    // 180 rounds down to 100
        {7, 0, 200},    // 210 rounds down to 200
        {9, 1, 1000},   // 1080 rounds down; the rare cap is 1000
        {9, 0, 1000},   {9, 2, 666}, {9, 3, 500}, {10, 0, 2000},
    };
    for (const Case& c : cases) {
        SetLevel(T::FROSTBOLT, c.Level);
        EXPECT_EQ(Skill::GetSkillExpNext(Data(), Player(), T::FROSTBOLT, c.Rarity), c.Need)
            << "level " << c.Level << " rarity " << c.Rarity;
    }
}

TEST_F(SkillProgressionTest, CardRequirementRoundsToHundreds) {
    struct Case {
        int32_t Step;
        int32_t Level;
        int32_t Need;
    };
    // need = step x (level / 2) x level for levels 5 to 7: 150 -> 100, 2150 -> 2100, 250 -> 200.
    const Case cases[] = {{15, 5, 100}, {215, 5, 2100}, {25, 5, 200}, {20, 5, 200}, {10, 5, 100}, {199, 1, 100}};
    for (const Case& c : cases) {
        // Each case gets its own manager, so no step value carries over from the case before. The
        // high upcmaxxp keeps the cap out of play, leaving only the rounding to see.
        RecordingManager manager(SmallContent());
        manager.Data.LoadStaticData();
        manager.Data.AddToConfig("upclv", static_cast<float>(c.Step));
        manager.Data.AddToConfig("upcmaxxp", 100000);
        manager.Profile.Player().SetSkillLevelAndExp(T::FIREBOLT, c.Level, 0);
        EXPECT_EQ(Skill::GetSkillExpNext(manager.Data, manager.Profile.Player(), T::FIREBOLT, 0), c.Need)
            << c.Step << " x level " << c.Level;
    }
}

TEST_F(SkillProgressionTest, CardRequirementWithoutConfigurationIsZero) {
    SetLevel(T::FROSTBOLT, 4);
    EXPECT_EQ(Skill::GetSkillExpNext(Data(), Player(), T::FROSTBOLT, 1), 0);
    EXPECT_EQ(Skill::GetUpgradeCost(Data(), Player(), T::FROSTBOLT), 0);
}

TEST_F(SkillProgressionTest, HugeLevelsDoNotOverflow) {
    Configure("upclv-10$upcmaxxp-2000$upcgc-20");
    // The largest level must end at the epic cap, 2000 / 3 = 666, and the cost must stop at
    // INT32_MAX. A product computed in 32 bits would wrap before either limit could apply.
    SetLevel(T::POLYMORPH, INT32_MAX);
    EXPECT_EQ(Skill::GetSkillExpNext(Data(), Player(), T::POLYMORPH, 2), 666);
    EXPECT_EQ(Skill::GetUpgradeCost(Data(), Player(), T::POLYMORPH), INT32_MAX);
}

TEST_F(SkillProgressionTest, UpgradeCost) {
    Configure("upcgc-10");
    struct Case {
        T Type;
        int32_t Level;
        int32_t Cost;
    };
    // Cost is level x a level-dependent factor x rarity factor x upcgc. POLYMORPH at level 3 gives
    // 3 x 3 x 2 x 10 = 180.
    const Case cases[] = {
        {T::FIREBOLT, 0, 10},                            // level 0 costed as 1, common
        {T::FROSTBOLT, 0, 10},                           // rare costs the same as common
        {T::FROSTBOLT, 3, 90},                           // 3 x 3 x 1 x 10
        {T::FROSTBOLT, 7, 350},                          // 7 x 5 x 1 x 10
        {T::FIREBOLT, 7, 350},  {T::POLYMORPH, 3, 180},  // epic: factor 2
        {T::ICICLE, 3, 270},                             // legendary: factor 3
        {T::HEAL, 2, 40},                                // no product: factor 1
    };
    for (const Case& c : cases) {
        SetLevel(c.Type, c.Level);
        EXPECT_EQ(Skill::GetUpgradeCost(Data(), Player(), c.Type), c.Cost) << EnumText(c.Type) << " level " << c.Level;
    }
}

TEST_F(SkillProgressionTest, UpgradableNeedsAProductAndEnoughCards) {
    Configure("upclv-10$upcmaxxp-1000");
    // With upclv at 10, level 1 needs 10 cards, so 9 and 10 sit on either side of the limit.
    SetLevel(T::FROSTBOLT, 1, 9);
    EXPECT_FALSE(Skill::IsUpgradable(Data(), Player(), T::FROSTBOLT));
    SetLevel(T::FROSTBOLT, 1, 10);
    EXPECT_TRUE(Skill::IsUpgradable(Data(), Player(), T::FROSTBOLT));
    SetLevel(T::FROSTBOLT, 1, 500);
    EXPECT_TRUE(Skill::IsUpgradable(Data(), Player(), T::FROSTBOLT)) << "cards beyond the requirement are fine";
    SetLevel(T::HEAL, 1, 500);
    EXPECT_FALSE(Skill::IsUpgradable(Data(), Player(), T::HEAL)) << "a skill without a product is never upgradable";
    SetLevel(T::ICICLE, 1, 10);
    // FROSTBOLT still holds 500 cards and is the one spell counted. HEAL has no product, while
    // FIREBOLT and POLYMORPH have no cards. ICICLE, with exactly the 10 it needs, is the one
    // talent.
    EXPECT_EQ(Skill::GetUpgradableCount(Data(), Player(), Skill::SkillCategories::Spell), 1);
    EXPECT_EQ(Skill::GetUpgradableCount(Data(), Player(), Skill::SkillCategories::Talent), 1);
}

TEST_F(SkillProgressionTest, FoundLevelAndCards) {
    EXPECT_FALSE(Skill::IsFound(Player(), T::FIREBOLT));
    EXPECT_EQ(Player().GetSkillLevel(T::FIREBOLT), 0);
    Player().SetSkillLevel(T::FIREBOLT, 4);
    EXPECT_EQ(Player().GetSkillLevel(T::FIREBOLT), 0) << "SetSkillLevel only changes an existing entry";
    // The capture has to exist before the call it listens to. The log shows the level passed in,
    // 0, although five cards make the stored level 1.
    LogCapture log;
    Skill::SetSkillLevelAndExp(Player(), T::FIREBOLT, 0, 5);
    EXPECT_TRUE(log.Contains("SetSkillLevelAndExp FIREBOLT --- LV 0 exp = 5"));
    EXPECT_TRUE(Skill::IsFound(Player(), T::FIREBOLT));
    EXPECT_EQ(Player().GetSkillLevel(T::FIREBOLT), 1);
    EXPECT_EQ(Player().GetSkillExp(T::FIREBOLT), 5);
    Player().SetSkillLevel(T::FIREBOLT, 4);
    EXPECT_EQ(Player().GetSkillLevel(T::FIREBOLT), 4);
    Skill::SetSkillLevelAndExp(Player(), T::HEAL, 0, 0);
    EXPECT_EQ(Player().GetSkillLevel(T::HEAL), 0) << "no cards: level 0 stays 0";
    EXPECT_FALSE(Skill::IsFound(Player(), T::HEAL));
}

TEST_F(SkillProgressionTest, RequiredPlayerLevelIsOnlyRaisedByPositiveLevels) {
    EXPECT_EQ(Skill::GetRequiredPlayerLevel(Data(), T::HEAL), 1);
    Skill::SetRequiredPlayerLevel(Data(), T::HEAL, 6);
    EXPECT_EQ(Skill::GetRequiredPlayerLevel(Data(), T::HEAL), 6);
    // Zero and negative levels are ignored, so the 6 set above stays.
    Skill::SetRequiredPlayerLevel(Data(), T::HEAL, 0);
    Skill::SetRequiredPlayerLevel(Data(), T::HEAL, -2);
    EXPECT_EQ(Skill::GetRequiredPlayerLevel(Data(), T::HEAL), 6);
}

// The product name is the asset in lower case, without underscores and with "xp" added.
TEST(SkillTest, ProductNameRule) {
    EXPECT_EQ(Skill::ProductNameOf("Ab_Cd"), "abcdxp");
    EXPECT_EQ(Skill::ProductNameOf("FLAME_BLAST"), "flameblastxp");
    EXPECT_EQ(Skill::ProductNameOf("ITEM_LIFE_POTION"), "itemlifepotionxp");
    Skill skill;
    skill.Asset = "MAGIC_MISSILE";
    EXPECT_EQ(skill.ProductName(), "magicmissilexp");
    EXPECT_TRUE(skill.DontTriggerGlobalCDOnHit());
}

TEST_F(SkillProgressionTest, PlayerExperienceAndSeason) {
    Configure("xprate-100");
    Player().PlayerLevel = 7;
    EXPECT_EQ(Player().PlayerExpNext(Data()), 700);
    Player().SeasonCounter = 3;
    Player().SeasonCounterPlayer = 3;
    // The reward is due when the season has run out or when the two counters differ. Each
    // condition is tried alone, which is why the 10 seconds are put back before the counter
    // changes.
    Player().SeasonRemainSeconds = 10;
    EXPECT_FALSE(Player().HaveToCollectSeasonReward());
    Player().SeasonRemainSeconds = 0;
    EXPECT_TRUE(Player().HaveToCollectSeasonReward());
    Player().SeasonRemainSeconds = 10;
    Player().SeasonCounterPlayer = 2;
    EXPECT_TRUE(Player().HaveToCollectSeasonReward());
}

TEST_F(SkillProgressionTest, Loadout) {
    PlayerData& player = Player();
    const Skill* heal = Data().GetSkill(T::HEAL);
    player.SetEquippedSkill(202, heal);
    // A negative slot is refused rather than stored, so the map ends up with the single key 202.
    player.SetEquippedSkill(-1, heal);
    EXPECT_EQ(player.GetEquippedSkill(Data(), 202), heal);
    EXPECT_EQ(player.GetEquippedSkill(Data(), -1), nullptr);
    EXPECT_EQ(player.m_kEquippedSkills.size(), 1u);
    player.SetEquippedSkill(202, nullptr);
    EXPECT_EQ(player.GetEquippedSkill(Data(), 202), nullptr);
    EXPECT_TRUE(player.m_kEquippedSkills.contains(202)) << "an emptied slot keeps its key";
    EXPECT_EQ(player.GetEquippedSkill(Data(), 5), nullptr);
}

TEST_F(SkillProgressionTest, InitializeStartsAFreshProfile) {
    Player().PlayerLevel = 12;
    Player().QuestsSpecialRewardProductID = "m";
    Player().SetSkillLevelAndExp(T::FIREBOLT, 3, 3);
    // All three values were moved away from their defaults first, so the checks can't pass without
    // a real reset. Player() is asked again afterwards, so no reference is held across it.
    Profile().ResetPlayer();
    EXPECT_EQ(Player().PlayerLevel, 1);
    EXPECT_EQ(Player().QuestsSpecialRewardProductID, "g");
    EXPECT_EQ(Player().GetSkillLevel(T::FIREBOLT), 0);
}

}  // namespace vornith::test
