/*
 * Runs the level-up screen inside a logged-in match client and checks its texts, its animation and
 * what closing it stores. Each test logs in, raises the stored level, calls ShowLevelUpMenu and
 * then reads the widgets by path or steps frames. The screen opens on the level before the stored
 * one, so the profile must already hold the new level when it is shown.
 */
#include <ostream>
#include <string>

#include "MatchFixture.h"
#include "audio/AudioManager.h"
#include "data/ProfileSync.h"
#include "engine/ui/PointerSimulation.h"
#include "ui/ScreenManager.h"
#include "ui/UILevelUp.h"

namespace vornith::matchtest {
namespace {

constexpr const char* LEVEL_UP = "UIRoot/UILevelUp";

class LevelUpTest : public MatchTest {
protected:
    // Logged in, with the stored level already raised to iLevel, as the main menu leaves it.
    void LoginAtLevel(int iLevel) {
        LoginAsMerlin();
        // Set after the login, so that the profile the login brings cannot replace it.
        m_pManager->Profile().Player().PlayerLevel = iLevel;
    }
    UILevelUp& LevelUp() { return *m_pManager->Screens().GetUI<UILevelUp>(); }
    std::string TextOf(const char* szPath) {
        return Node(std::string(LEVEL_UP) + "/" + szPath)->GetComponent<engine::ui::Text>()->text();
    }
    std::string LevelShown() { return TextOf("PlayerLevelSection/PlayerLevelText"); }
};

struct Stats {
    const char* szName;
    int iLevel;
    const char* szConfig;
    const char* szHp;
    const char* szSpellpower;
};
// GoogleTest finds this by argument lookup and prints the case by name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const Stats& kCase, std::ostream* pOut) { *pOut << kCase.szName; }

class LevelUpStatsTest : public LevelUpTest, public ::testing::WithParamInterface<Stats> {};

// The level text still shows the old level, but the totals are already those of the new one: base
// plus gain times level minus one. LevelFive has 1000 + 50 * 4 = 1200 health and (4 + 48) + 4 * 4
// = 68 spell power.
TEST_P(LevelUpStatsTest, ShowsThePreviousLevelAndTheStatsWithTheirGain) {
    const Stats& c = GetParam();
    LoginAtLevel(c.iLevel);
    m_pManager->Data().ParseGenericConfig(c.szConfig);
    m_pManager->ShowLevelUpMenu();
    EXPECT_TRUE(Active(LEVEL_UP));
    EXPECT_EQ(LevelShown(), std::to_string(c.iLevel - 1));
    EXPECT_EQ(TextOf("PlayerHpText"), c.szHp);
    EXPECT_EQ(TextOf("PlayerSpellpowerText"), c.szSpellpower);
    EXPECT_TRUE(Logged("UILevelUp --->  " + std::to_string(c.iLevel)));
    EXPECT_TRUE(AudioManager::Of(*m_pWorld)->IsPlaying("get_card_epic"));
}

// The spell power's base is the configured gain plus 48.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelUpStatsTest,
    ::testing::Values(Stats{"LevelFive", 5, "bshp-1000$hpxlv-50$pwxlv-4", "1200<color=#5FD35FFF> +50</color>",
                            "68<color=#5FD35FFF> +4</color>"},
                      Stats{"LevelTwo", 2, "bshp-900$hpxlv-75$pwxlv-2", "975<color=#5FD35FFF> +75</color>",
                            "52<color=#5FD35FFF> +2</color>"},
                      // Numbers a server may send that overflow 32 bits once multiplied are written in full.
                      Stats{"HugeConfiguration", 3, "bshp-2147483647$hpxlv-2000000000$pwxlv-2000000000",
                            "6147483647<color=#5FD35FFF> +2000000000</color>",
                            "6000000048<color=#5FD35FFF> +2000000000</color>"}),
    [](const ::testing::TestParamInfo<Stats>& kInfo) { return std::string(kInfo.param.szName); });

// Stops one to two frames short of the midpoint, where the old level must still show, then runs
// four frames to be surely past it. This way float rounding in the summed time cannot tip either
// check.
TEST_F(LevelUpTest, TheNewLevelIsWrittenAtTheAnimationsMidpoint) {
    LoginAtLevel(7);
    // Made by hand before the screen is shown, under the name the manager uses for the stage.
    engine::GameObject* stage = m_pWorld->scene().CreateGameObject(std::string(GameManager::CHARS_SELECTION));
    m_pManager->ShowLevelUpMenu();
    EXPECT_FALSE(stage->activeSelf()) << "the character stage goes while the screen shows";

    const float midpoint = UILevelUp::LEVEL_CLIP_SECONDS / 2;
    float played = 0;
    while (played < midpoint - 2 * FRAME) {
        Frame();
        played += FRAME;
    }
    EXPECT_EQ(LevelShown(), "6");
    Frames(4 * FRAME);
    EXPECT_EQ(LevelShown(), "7");

    // Shown again, the animation starts over from the previous level.
    m_pManager->Profile().Player().PlayerLevel = 8;
    m_pManager->ShowLevelUpMenu();
    EXPECT_EQ(LevelShown(), "7");
    Frames(UILevelUp::LEVEL_CLIP_SECONDS);
    EXPECT_EQ(LevelShown(), "8");
}

struct Closing {
    const char* szName;
    // Negative: nobody handed the screen an experience.
    int iExpFinal;
    int iExpAfter;
};
void PrintTo(const Closing& kCase, std::ostream* pOut) { *pOut << kCase.szName; }

// Zero is a real experience and is stored; only a negative value means none was handed, so -1
// leaves the 310 in the profile.
class LevelUpCloseTest : public LevelUpTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(LevelUpCloseTest, ClosingStoresTheHandedExperienceAndShowsTheMainMenu) {
    const Closing& c = GetParam();
    LoginAtLevel(4);
    m_pManager->Profile().Player().PlayerExp = 310;
    m_pManager->ShowLevelUpMenu();
    // Handed over after the screen is shown and before the click, since closing is what stores it.
    LevelUp().PlayerExpFinal = c.iExpFinal;
    ASSERT_EQ(engine::ui::Click(*m_pWorld, std::string(LEVEL_UP) + "/CloseButton"), engine::ui::PressResult::Clicked);
    EXPECT_EQ(m_pManager->Profile().Player().PlayerExp, c.iExpAfter);
    EXPECT_FALSE(Active(LEVEL_UP));
    EXPECT_EQ(m_pManager->Screens().CurrentMenu(), Node("UIRoot/UIMain"));
}

INSTANTIATE_TEST_SUITE_P(Experience, LevelUpCloseTest,
                         ::testing::Values(Closing{"Handed", 1234, 1234}, Closing{"HandedZero", 0, 0},
                                           Closing{"NoneHandedKeepsTheStoredExperience", -1, 310}),
                         [](const ::testing::TestParamInfo<Closing>& kInfo) {
                             // Names each case after its szName, so a single one can be picked
                             // with a test filter.
                             return std::string(kInfo.param.szName);
                         });

}  // namespace
}  // namespace vornith::matchtest
