/*
 * Plays matches by feeding the client the messages a server would send, then checks the results
 * screen: which parts show, their texts and colours, the defeat sound, the reported achievements
 * and where the gold goes. Many of the tests log in, prepare the profile and go through
 * PlayAndEnd, which sets the balance and the double-gold flag before the end message arrives. The
 * feats tests and part of the gold range test call SetResults directly instead. The screen takes
 * the match's gold off the balance when it gets the results and gives it back on leaving, so the
 * balance is read on both sides of that step.
 */
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "audio/AudioManager.h"
#include "data/ProfileSync.h"
#include "engine/ui/PointerSimulation.h"
#include "engine/ui/Theme.h"
#include "ui/ScreenManager.h"
#include "ui/UIGameResults.h"
#include "ui/UIMain.h"

namespace vornith::matchtest {
namespace {

constexpr const char* RESULTS = "UIRoot/UIGameResults";
// The gold on the client when the end message arrives. It stands for a total that already contains
// the reward, so a win of 120 shows 380 until the player leaves and 500 after.
constexpr int BALANCE = 500;

// The parts whose showing depends on the outcome, by the name the table writes and their path below the screen.
struct Part {
    const char* szName;
    const char* szPath;
};
// The order here is the order of the names in ShownParts, so moving a row changes what the
// expected strings have to say.
constexpr Part PARTS[] = {{"YouWin", "YouWin"},
                          {"YouWinOtherTeamLeft", "YouWinOtherTeamLeft"},
                          {"YouLose", "YouLose"},
                          {"Draw", "Draw"},
                          {"Invalid", "Invalid"},
                          {"GoldReward", "GoldReward"},
                          {"ChestWon", "ChestReward/ChestWon"},
                          {"NoChest", "ChestReward/NoChest"},
                          {"Trophies", "Trophies"},
                          {"TipText", "TipText"},
                          {"LeaveButton", "LeaveButton"},
                          {"CollectButton", "CollectButton"},
                          {"DoubleCollectButton", "DoubleCollectButton"}};

class ResultsTest : public MatchTest {
protected:
    UIGameResults& Results() { return *m_pManager->Screens().GetUI<UIGameResults>(); }
    bool ResultsShown() { return Active(RESULTS); }
    // Null when no node has that path. The path is relative to the results screen, as in
    // "Trophies/TrophiesText".
    engine::ui::Text* TextAt(const std::string& strPath) {
        engine::GameObject* node = Node(std::string(RESULTS) + "/" + strPath);
        return node ? node->GetComponent<engine::ui::Text>() : nullptr;
    }
    // The names of the outcome's parts that show, separated by blanks.
    std::string ShownParts() {
        std::string shown;
        for (const Part& part : PARTS) {
            const engine::GameObject* node = Node(std::string(RESULTS) + "/" + part.szPath);
            // A part counts only if its parents are active too: ChestWon needs ChestReward and the
            // screen itself to be on. A node that is not found reads as hidden, so a renamed part
            // turns up as a name lacking from the string.
            if (!node || !node->activeInHierarchy()) continue;
            if (!shown.empty()) shown += ' ';
            shown += part.szName;
        }
        return shown;
    }
    // After the login: a match of the mode, with the player's gold at BALANCE, that the server then ends with the
    // result, the gold, the rating changed by iTrophies and the chest; the results screen is showing on return.
    void PlayAndEnd(GameplayTypes eMode, int iResult, int iGold, int iTrophies, const std::string& strChest) {
        StartMatch("{l7_42_" + std::to_string(static_cast<int>(eMode)) +
                   "_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
        // Set after the start and before the end message, so that what the results screen takes
        // off is measured from a known balance.
        m_pManager->Profile().Player().SoftCurrency = BALANCE;
        // The screen has to know this before the results reach it, since they decide between the
        // collect buttons. A test that wants the flag off clears m_bDoubleGoldOffered before
        // calling PlayAndEnd.
        Results().DoubleGoldOffered = m_bDoubleGoldOffered;
        // The message carries the new rating and not the change: from a rating of 100, an
        // iTrophies of -8 sends 92, and the client has to work out the -8 again.
        const int rating = Player().PlayerRating + iTrophies;
        ASSERT_TRUE(SendAndStepUntil("{k7_42_185_300_1_" + std::to_string(iResult) + "_" + std::to_string(iGold) +
                                         "_45_" + std::to_string(rating) + "_n_" + strChest + "}",
                                     [&] { return TheMatch().gameEnded; }));
        // The match is flagged as ended well before the screen appears, so frames go on until it
        // does. The limit of 400 makes a screen that stays away fail the assertion below instead
        // of hanging the run.
        for (int i = 0; i < 400 && !ResultsShown(); ++i) Frame();
        ASSERT_TRUE(ResultsShown());
    }
    std::vector<std::string> Achievements() { return TheMatch().TheCombat().TheAchievements().Keys(); }
    bool Playing(const char* szSound) { return AudioManager::Of(*m_pWorld)->IsPlaying(szSound); }

    // The rules of the double-gold offer are those of a client that has the rewarded video.
    bool m_bDoubleGoldOffered = true;
};

TEST_F(ResultsTest, WithoutTheRewardedVideoTheGoldIsCollectedPlainly) {
    LoginAsMerlin();
    // Has to come before PlayAndEnd, which hands the flag to the screen. With 40 gold won and the
    // offer left on, the double button would be the one expected.
    m_bDoubleGoldOffered = false;
    PlayAndEnd(GameplayTypes::DEATHMATCH, 1, 40, 0, "none");
    EXPECT_TRUE(Node(std::string(RESULTS) + "/CollectButton")->activeInHierarchy());
    EXPECT_FALSE(Node(std::string(RESULTS) + "/DoubleCollectButton")->activeInHierarchy());
}

TEST_F(ResultsTest, TheResultsShowOnlyOnceTheStageIsCleared) {
    LoginAsMerlin();
    StartMatch("{l7_42_7_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
    // In the order PlayAndEnd writes the fields, this is result 2, a loss, with 0 gold, 10
    // experience and a new rating of 0. The log line checked at the end repeats the gold and the
    // experience.
    ASSERT_TRUE(SendAndStepUntil("{k7_42_185_300_1_2_0_10_0_n_none}", [&] { return TheMatch().gameEnded; }));
    float waited = 0;
    // Time is counted in steps of FRAME, one for each frame run. The six-second bound ends the
    // loop when the screen never comes, and the assertion after it then fails.
    while (!ResultsShown() && waited < 6.0f) {
        EXPECT_TRUE(Player().IsPlaying) << "at " << waited << " s the stage is still up";
        Frame();
        waited += FRAME;
    }
    ASSERT_TRUE(ResultsShown());
    EXPECT_NEAR(waited, 3.5f, 0.2f) << "the slowed moment and the two seconds after it";
    EXPECT_FALSE(Player().IsPlaying);
    EXPECT_EQ(m_pManager->Screens().CurrentMenu(), Node(RESULTS));
    EXPECT_TRUE(Logged("gold = 0 xp = 10"));
}

// Nobody leaves the first match's results here: the second start arrives while they are still up
// and has to take them down by itself.
TEST_F(ResultsTest, TheNextMatchHidesTheResults) {
    LoginAsMerlin();
    PlayAndEnd(GameplayTypes::DEATHMATCH, 2, 10, 0, "none");
    StartMatch("{l7_43_7_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
    EXPECT_FALSE(ResultsShown());
}

// One way a match can end and what the screen must make of it. The table fills the fields by
// position, so a new field has to be added to each row in the same place.
struct Outcome {
    const char* szName;
    GameplayTypes eMode;
    GameResultsTypes eResult;
    int iGold;
    // The change of rating. It can be other than zero while the trophy line is hidden, as in the
    // duel and practice rows.
    int iTrophies;
    // As the end message writes it: "none" shows neither chest part, "full" shows NoChest, and the
    // ID of a chest kind shows ChestWon.
    const char* szChest;
    // Above 0 the double-gold offer is still waiting.
    int iDoubleGoldWait;
    // What ShownParts must return, so the names stand in the order of PARTS with single blanks
    // between them.
    const char* szShown;
    // Empty when the trophy line is hidden.
    const char* szTrophiesText;
    bool bDefeatSound;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes. It has to stay in the namespace of Outcome for that.
void PrintTo(const Outcome& kCase, std::ostream* pOut) { *pOut << kCase.szName; }

class ResultsOutcomeTest : public ResultsTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ResultsOutcomeTest, ShowsBannersRewardsTrophiesButtonsAndTip) {
    const Outcome& c = GetParam();
    LoginAsMerlin();
    // Goes into the profile before the end message, because the wait picks the button: 60 gold
    // with 300 seconds left shows CollectButton, while 120 gold with none left shows
    // DoubleCollectButton.
    m_pManager->Profile().Player().DoubleGoldSecondsLeft = c.iDoubleGoldWait;
    PlayAndEnd(c.eMode, static_cast<int>(c.eResult), c.iGold, c.iTrophies, c.szChest);

    EXPECT_EQ(ShownParts(), c.szShown);
    // Both labels are checked in each case, shown or not. They carry the plain amount, so 120 gold
    // reads "+120" on the double button as well, and no gold reads "+0".
    const std::string gold = std::string("+").append(std::to_string(c.iGold));
    EXPECT_EQ(TextAt("GoldReward/GoldRewardText")->text(), gold);
    EXPECT_EQ(TextAt("DoubleCollectButton/GoldRewardTextDouble")->text(), gold);
    // A hidden trophy line has no text to compare, so its row leaves the expectation empty and
    // skips text and colour.
    if (*c.szTrophiesText) {
        const engine::ui::Text* trophies = TextAt("Trophies/TrophiesText");
        EXPECT_EQ(trophies->text(), c.szTrophiesText);
        EXPECT_EQ(trophies->color, c.iTrophies > 0 ? Results().PositiveTrophyColor : Results().NegativeTrophyColor);
    }
    // The change is kept even where the line is hidden: the won duel still has its 12 to collect
    // and the practice draw its -3.
    EXPECT_EQ(Results().TrophiesToCollect(), c.iTrophies);
    EXPECT_EQ(Playing("defeat"), c.bDefeatSound);

    const std::string tip = TextAt("TipText")->text();
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the tip begins with the prefix. The tip's text is set even when TipText is hidden, which is
    // why rows without it pass through here too.
    ASSERT_EQ(tip.rfind(UIGameResults::TIP_PREFIX, 0), 0u) << tip;
    // The test does not fix which tip is chosen. Any entry of TIPS behind the prefix will do,
    // compared as a whole.
    bool known = false;
    for (std::string_view candidate : UIGameResults::TIPS)
        known |= tip == std::string(UIGameResults::TIP_PREFIX) + std::string(candidate);
    EXPECT_TRUE(known) << tip;
}

// Merlin plays a priest; rating changes are what the server's new rating differs from the one at the start.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ResultsOutcomeTest,
    ::testing::Values(Outcome{"WinWithGoldAndChest", GameplayTypes::DEATHMATCH, GameResultsTypes::win, 120, 12, "w", 0,
                              "YouWin GoldReward ChestWon Trophies DoubleCollectButton", "+12", false},
                      Outcome{"WonDuelNoTrophyLine", GameplayTypes::DUEL, GameResultsTypes::win, 35, 12, "none", 0,
                              "YouWin GoldReward DoubleCollectButton", "", false},
                      Outcome{"WinWithNothingShowsATip", GameplayTypes::DEATHMATCH, GameResultsTypes::win, 0, 5, "none",
                              0, "YouWin Trophies TipText LeaveButton", "+5", false},
                      Outcome{"DoubleGoldStillWaiting", GameplayTypes::WARSONG, GameResultsTypes::win, 60, 0, "none",
                              300, "YouWin GoldReward CollectButton", "", false},
                      Outcome{"LostWithNothing", GameplayTypes::DEATHMATCH, GameResultsTypes::lose, 0, -8, "none", 0,
                              "YouLose Trophies TipText LeaveButton", "-8", true},
                      Outcome{"LostWithFullChestSlots", GameplayTypes::DEATHMATCH, GameResultsTypes::lose, 0, 0, "full",
                              0, "YouLose NoChest TipText CollectButton", "", true},
                      Outcome{"PracticeDrawHidesTrophies", GameplayTypes::PRACTICE, GameResultsTypes::draw, 10, -3,
                              "none", 300, "Draw GoldReward TipText CollectButton", "", false},
                      Outcome{"OtherTeamLeft", GameplayTypes::DEATHMATCH, GameResultsTypes::winotherteamleft, 50, 7,
                              "full", 0, "YouWin YouWinOtherTeamLeft GoldReward NoChest Trophies DoubleCollectButton",
                              "+7", false},
                      Outcome{"InvalidWithGoldOffersOnlyLeave", GameplayTypes::DEATHMATCH, GameResultsTypes::invalid,
                              20, 0, "none", 0, "Invalid GoldReward TipText LeaveButton", "", false}),
    [](const ::testing::TestParamInfo<Outcome>& kInfo) { return std::string(kInfo.param.szName); });

TEST_F(ResultsTest, AWonChestShowsItsKindsIconNameAndColour) {
    LoginAsMerlin();
    PlayAndEnd(GameplayTypes::DEATHMATCH, 1, 0, 0, "g");
    const TimedChestData& chest = m_pManager->Data().GetTimedChestData("g");
    // Makes sure the record found is the one asked for, or the comparisons below could agree on
    // the wrong chest.
    ASSERT_EQ(chest.ID, "g");
    EXPECT_EQ(Results().ChestRewardIcon->sprite, chest.Icon);
    EXPECT_EQ(Results().ChestRewardText->text(), chest.LocalizedName);
    EXPECT_EQ(Results().ChestRewardText->color, chest.RewardTextColor);
    // With 0 gold there is nothing to double, so the plain button shows although the offer is on.
    EXPECT_EQ(ShownParts(), "YouWin ChestWon CollectButton") << "a chest alone is collected too";
}

// One way of leaving the results. The gold is what the end message awards, and with it what is
// held back until the player leaves.
struct Collecting {
    const char* szName;
    GameResultsTypes eResult;
    int iGold;
    // How the player leaves: a button's path, or empty for the back key.
    const char* szPress;
};
void PrintTo(const Collecting& kCase, std::ostream* pOut) { *pOut << kCase.szName; }

class ResultsLeaveTest : public ResultsTest, public ::testing::WithParamInterface<Collecting> {};

TEST_P(ResultsLeaveTest, TheHeldBackGoldComesHomeAndTheMainMenuShows) {
    const Collecting& c = GetParam();
    LoginAsMerlin();
    // No wait is left, so a win with gold offers the double button that the first case presses.
    m_pManager->Profile().Player().DoubleGoldSecondsLeft = 0;
    PlayAndEnd(GameplayTypes::DEATHMATCH, static_cast<int>(c.eResult), c.iGold, 0, "none");
    EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, BALANCE - c.iGold)
        << "the server counted the gold already; it is shown arriving on leaving";
    EXPECT_EQ(Results().GoldToCollect(), c.iGold);

    // A click needs the button that the outcome shows, so each row names the one its result and
    // gold lead to. The back key has no node of its own and is sent to the screen as a message.
    if (*c.szPress) {
        EXPECT_EQ(engine::ui::Click(*m_pWorld, std::string(RESULTS) + "/" + c.szPress),
                  engine::ui::PressResult::Clicked);
    } else {
        Node(RESULTS)->SendMessage("OnBackButton");
    }
    // Just the held-back amount returns: 500 - 120 = 380 while the screen is up, then 380 + 120 =
    // 500. Pressing the double button adds nothing beyond that at this point.
    EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, BALANCE);
    EXPECT_EQ(Results().GoldToCollect(), 0);
    EXPECT_FALSE(ResultsShown());
    EXPECT_EQ(m_pManager->Screens().CurrentMenu(), Node("UIRoot/UIMain"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ResultsLeaveTest,
    ::testing::Values(Collecting{"DoubleCollect", GameResultsTypes::win, 120, "DoubleCollectButton"},
                      Collecting{"LeaveAnInvalidMatch", GameResultsTypes::invalid, 20, "LeaveButton"},
                      Collecting{"LeaveWithNothing", GameResultsTypes::lose, 0, "LeaveButton"},
                      Collecting{"BackKey", GameResultsTypes::draw, 40, ""}),
    [](const ::testing::TestParamInfo<Collecting>& kInfo) { return std::string(kInfo.param.szName); });

TEST_F(ResultsTest, CollectingWhileTheDoubleGoldWaitsKeepsTheGoldAsItIs) {
    LoginAsMerlin();
    // A minute of waiting turns the double button into CollectButton. The 80 gold leaves 420 on
    // show, and collecting brings back 500.
    m_pManager->Profile().Player().DoubleGoldSecondsLeft = 60;
    PlayAndEnd(GameplayTypes::DEATHMATCH, 1, 80, 0, "none");
    EXPECT_EQ(engine::ui::Click(*m_pWorld, std::string(RESULTS) + "/CollectButton"), engine::ui::PressResult::Clicked);
    EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, BALANCE);
    // A second leave (a late back key) has no gold left to hand out.
    Results().Leave();
    EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, BALANCE);
}

TEST_F(ResultsTest, GoldOutsideTheBalancesRangeNeitherWrapsNorIsPaidBack) {
    LoginAsMerlin();
    // Result 2 is a loss. Subtracting this lowest int32 value from the balance would overflow, so
    // the reward has to be treated as 0 before any arithmetic, which also keeps GoldReward hidden.
    PlayAndEnd(GameplayTypes::DEATHMATCH, 2, std::numeric_limits<int32_t>::min(), 0, "none");
    EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, BALANCE) << "a negative reward is none";
    EXPECT_EQ(ShownParts(), "YouLose TipText LeaveButton");

    // From here the screen is driven directly, without messages. -2000000000 - 2000000000 is below
    // what int32 holds, so the balance must stop at the lowest value instead of wrapping to a
    // positive one.
    m_pManager->Profile().Player().SoftCurrency = -2000000000;
    Results().SetResults(GameResultsTypes::win, 2000000000, 0, "none");
    EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, std::numeric_limits<int32_t>::min());
    // Moves the balance to the other end while gold is still held back. Only 5 more fit, so giving
    // it back has to stop at the highest value.
    m_pManager->Profile().Player().SoftCurrency = std::numeric_limits<int32_t>::max() - 5;
    Results().Leave();
    EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, std::numeric_limits<int32_t>::max());
}

// The HUD's points as a finished match left them.
class FinalScore final : public MatchScore {
public:
    FinalScore(int iPlayer, int iEnemy) : m_iPlayer(iPlayer), m_iEnemy(iEnemy) {}
    int GetPlayerPoints() const override { return m_iPlayer; }
    int GetEnemyPoints() const override { return m_iEnemy; }

private:
    int m_iPlayer;
    int m_iEnemy;
};

// A hero's class, result, points and deaths at the end of a match, with the achievements they must
// report.
struct Feats {
    const char* szName;
    HeroClasses eClass;
    GameResultsTypes eResult;
    int iPlayerPoints;
    int iEnemyPoints;
    int iDeaths;
    // Compared element by element, so order and repeats count: the apprentice one comes first and
    // the class's mastery last.
    std::vector<std::string> kExpected;
};
void PrintTo(const Feats& kCase, std::ostream* pOut) { *pOut << kCase.szName; }

class ResultsFeatsTest : public ResultsTest, public ::testing::WithParamInterface<Feats> {};

TEST_P(ResultsFeatsTest, AWinReportsItsFeats) {
    const Feats& c = GetParam();
    LoginAsMerlin();
    StartMatch("{l7_42_7_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
    const FinalScore score(c.iPlayerPoints, c.iEnemyPoints);
    // The screen reads the points through this pointer while it handles the results, so it has to
    // be set before SetResults.
    Results().SetScoreSource(&score);
    // Class and deaths are written after StartMatch, so that setting up the player for the match
    // cannot replace them.
    Player().HeroClass = c.eClass;
    Player().deaths = c.iDeaths;
    Results().SetResults(c.eResult, 0, 0, "none");
    // A 3:0 win without a death earns both extra feats, as the shaman row shows. One death costs
    // the priest the second of them, and 3:1 leaves the sorcerer with neither.
    EXPECT_EQ(Achievements(), c.kExpected);
    // The score lives on this function's stack, so the screen must let go of it before the test
    // returns and the fixture is torn down.
    Results().SetScoreSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ResultsFeatsTest,
    ::testing::Values(Feats{"Wizard",
                            HeroClasses::WIZARD,
                            GameResultsTypes::win,
                            2,
                            1,
                            0,
                            {"achievement_apprentice_wizard", "achievement_wizard_mastery"}},
                      Feats{"ShamanFlawless",
                            HeroClasses::SHAMAN,
                            GameResultsTypes::win,
                            3,
                            0,
                            0,
                            {"achievement_apprentice_wizard", "achievement_pawnage", "achievement_world_of_pawncraft",
                             "achievement_shaman_mastery"}},
                      Feats{"PriestShutOutButDied",
                            HeroClasses::PRIEST,
                            GameResultsTypes::win,
                            3,
                            0,
                            1,
                            {"achievement_apprentice_wizard", "achievement_pawnage", "achievement_priest_mastery"}},
                      Feats{"WarlockOtherTeamLeft",
                            HeroClasses::WARLOCK,
                            GameResultsTypes::winotherteamleft,
                            1,
                            0,
                            0,
                            {"achievement_apprentice_wizard", "achievement_warlock_mastery"}},
                      Feats{"Sorcerer",
                            HeroClasses::SORCERER,
                            GameResultsTypes::win,
                            3,
                            1,
                            0,
                            {"achievement_apprentice_wizard", "achievement_sorcerer_mastery"}},
                      Feats{"ALossReportsNothing", HeroClasses::WIZARD, GameResultsTypes::lose, 0, 3, 2, {}},
                      Feats{"ADrawReportsNothing", HeroClasses::WIZARD, GameResultsTypes::draw, 3, 0, 0, {}}),
    [](const ::testing::TestParamInfo<Feats>& kInfo) { return std::string(kInfo.param.szName); });

}  // namespace
}  // namespace vornith::matchtest
