/*
 * Plays through the main menu on the headless client of the menu fixture: presses go in by widget
 * path, and the results are read back from labels, active flags, preferences, the profile and the
 * log. Most tests call Begin, which builds the screens, and then ShowMenu, which raises the player
 * data flag by hand. The last test uses neither and lets scripted frames from the peer bring the
 * menu up.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "audio/AudioManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Theme.h"
#include "hero/Hero.h"
#include "net/EnumNames.h"
#include "session/StringUtils.h"
#include "ui/UIGameMode.h"
#include "ui/UIOptions.h"

namespace vornith::uitest {
namespace {

using HeroClasses = vornith::HeroClasses;

class MainMenuTest : public MenuTest {
protected:
    Hero& Player() { return *m_pManager->ThePlayerHero(); }
    // Takes the place of the login exchange. The step gives the menu a frame before its labels are
    // read.
    void ShowMenu() {
        m_pManager->Profile().playerDataReceived = true;
        Screens().ShowMenu<UIMain>();
        m_pWorld->Step();
    }
    const std::vector<std::string>& Achievements() { return m_pManager->ProfileAchievements().Keys(); }
};

TEST_F(MainMenuTest, ArrowsWalkTheClassesAroundAndTheStageShowsTheChosenOne) {
    Begin();
    ShowMenu();
    struct Case {
        HeroClasses From;
        const char* Arrow;
        HeroClasses To;
    };
    // Sorcerer and wizard are tried in both directions, so a step right and a step left have to
    // undo each other.
    const Case cases[] = {
        {HeroClasses::SORCERER, "UIMain/RightArrow", HeroClasses::WIZARD},
        {HeroClasses::WIZARD, "UIMain/LeftArrow", HeroClasses::SORCERER},
        {HeroClasses::WIZARD, "UIMain/RightArrow", HeroClasses::SHAMAN},
        {HeroClasses::WARLOCK, "UIMain/LeftArrow", HeroClasses::PRIEST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.From)) + " " + c.Arrow);
        // Each case sets its own starting class, so a failure in one does not shift the next.
        m_pManager->TheSession().SelectClass(c.From);
        Press(c.Arrow);
        EXPECT_EQ(Player().HeroClass, c.To);
        // The choice is saved as the enumerator's name, not its number, which makes the text from
        // EnumName part of the stored format.
        EXPECT_EQ(Prefs().GetString("LastSelectedClass"), EnumName(c.To));
        const ClassData& data = m_pManager->Data().GetClassData(c.To);
        EXPECT_EQ(TextOf("UIMain/SelectedClass/SelectedClassText"), data.ClassName);
        EXPECT_EQ(TextOf("UIMain/GameSelection/HeroPowerTitleText"), data.HeroPowerTitle);
        // Looks at every class, not just the chosen one, so a model left standing from the case
        // before is caught.
        for (HeroClasses eClass : UIMain::HERO_CLASSES) {
            const engine::GameObject* model =
                m_pWorld->scene().Find("CharsSelection/CharsRotator/" + std::string(EnumName(eClass)) + "_Offgame");
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->activeSelf(), eClass == c.To) << EnumName(eClass);
        }
    }
    // The last case ends on the priest, so this is the model now on show.
    const engine::GameObject* shown = m_pWorld->scene().Find("CharsSelection/CharsRotator/PRIEST_Offgame");
    const auto* body = shown->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->properties().GetTexture("_MainTex"), "body/priest");
}

TEST_F(MainMenuTest, TheStatsAndTheHeroPowerFollowTheLevelAndTheConfiguration) {
    Begin();
    GameData& data = m_pManager->Data();
    // The configuration, level and class are all set before the menu is shown, since the labels
    // are read after a single showing.
    data.AddToConfig("bshp", 1000);
    data.AddToConfig("hpxlv", 50);
    data.AddToConfig("pwxlv", 10);
    data.AddToConfig("wzhp1", 12);
    m_pManager->Profile().Player().PlayerLevel = 4;
    m_pManager->TheSession().SelectClass(HeroClasses::WIZARD);
    ShowMenu();
    // Level 4 adds 4 times 50 to the base of 1000, which gives 1200; the power below gains 4 times
    // 10 in the same way.
    EXPECT_EQ(TextOf("UIMain/GameSelection/ClassHpText"), "1200");
    EXPECT_EQ(TextOf("UIMain/GameSelection/ClassPowerText"), std::to_string(data.PLAYERS_BASE_DMG() + 40));
    // The text searched for begins at the closing bracket of the colour tag, so this test does not
    // depend on which colour the number gets.
    const std::string desc = TextOf("UIMain/GameSelection/HeroPowerDescText");
    EXPECT_NE(desc.find(">12</color> more seconds"), std::string::npos) << desc;
    EXPECT_NE(desc.find("and deal % more"), std::string::npos) << "the unset second value is removed: " << desc;
}

TEST_F(MainMenuTest, GoldOfFiveHundredOrMoreReportsTheAchievementEveryTime) {
    Begin();
    ShowMenu();
    const std::string key = "achievement_got_my_mind_on_money";
    // Reports are counted from here, so a key reported while the menu came up does not disturb the
    // cases.
    const size_t iBefore = std::count(Achievements().begin(), Achievements().end(), key);
    struct Case {
        int Amount;
        bool Play;
        int Reports;  // reports of the key so far
        int Stored;   // gold stored afterwards
    };
    // The bound is 500: 499 and 20 report nothing, while 500, 1200 and 640 each add a report and
    // bring the total to 3. The played 1200 leaves the stored 500 as it was; the amounts that are
    // not played are stored.
    const Case cases[] = {
        {499, false, 0, 499}, {500, false, 1, 500}, {1200, true, 2, 500}, {20, false, 2, 20}, {640, false, 3, 640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Amount);
        // Without this pause the animation of the played 1200 could still be running when the next
        // case expects none.
        StepSeconds(0.5f);
        Menu().UpdateSoftCurrency(c.Amount, c.Play);
        EXPECT_EQ(std::count(Achievements().begin(), Achievements().end(), key) - iBefore, c.Reports);
        EXPECT_EQ(m_pManager->Profile().Player().SoftCurrency, c.Stored) << "a played amount was stored by its caller";
        EXPECT_EQ(TextOf("UIMain/Gold/Text"), StringUtils::FormatGroupSeparator(c.Amount));
        EXPECT_EQ(Node("UIMain/Gold/Text")->GetComponent<engine::ui::Animation>()->isPlaying(), c.Play);
    }
}

TEST_F(MainMenuTest, BackLeavesMatchmakingThenOpensAndClosesTheQuitDialog) {
    Begin();
    ShowMenu();
    // Asks the match directly; the test after this one goes through the mode panel.
    m_pManager->TheMatch().RequestMatchClick(GameplayTypes::PRACTICE);
    m_pWorld->Step();
    ASSERT_TRUE(Active("UIMain/FindingMatch"));
    EXPECT_TRUE(AudioManager::Of(*m_pWorld)->IsPlayingMusic(AudioManager::MATCHMAKING_MUSIC));

    Back();
    EXPECT_FALSE(Active("UIMain/FindingMatch"));
    EXPECT_FALSE(Active("UIMain/QuitMenu")) << "leaving matchmaking is all the first press does";
    EXPECT_FALSE(m_pManager->IsRoutineRunning(m_pManager->TheMatch().m_pCo)) << "the delayed request is stopped";
    EXPECT_TRUE(AudioManager::Of(*m_pWorld)->IsPlayingMusic(AudioManager::MENU_MUSIC));
    // With matchmaking left, the same key now toggles the quit dialog: this press opens it and the
    // next closes it.
    Back();
    EXPECT_TRUE(Active("UIMain/QuitMenu"));
    Back();
    EXPECT_FALSE(Active("UIMain/QuitMenu"));

    Press("UIMain/OptionsButton");
    ASSERT_TRUE(Active("UIOptions"));
    Back();
    EXPECT_FALSE(Active("UIOptions")) << "the panel closes";
    EXPECT_FALSE(Active("UIMain/QuitMenu")) << "the menu, earlier in order, saw a panel open";
}

TEST_F(MainMenuTest, TheLeaveButtonAndTheModePanelLeadInAndOutOfMatchmaking) {
    Begin();
    ShowMenu();
    Press("UIMain/PlayButton");
    ASSERT_TRUE(Active("UIGameMode"));
    Press("UIGameMode/Panel/ModesContainer/PRACTICE");
    EXPECT_FALSE(Active("UIGameMode")) << "the request closes the panel";
    EXPECT_TRUE(Active("UIMain/FindingMatch"));
    EXPECT_TRUE(Menu().IsFindingMatchActive());
    EXPECT_EQ(m_pManager->TheMatch().m_eCurrentGameplay, GameplayTypes::PRACTICE);
    Press("UIMain/FindingMatch/Panel/LeaveButton");
    EXPECT_FALSE(Menu().IsFindingMatchActive());
    // Menus are compared by the address of their game object, so this holds for the very same
    // screen, not just one of its kind.
    EXPECT_EQ(Screens().CurrentMenu(), &Menu().gameObject()) << "back on the main menu";
}

TEST_F(MainMenuTest, AMatchTakesTheScreenFromTheMenusAndLeavingItBringsTheMenuBack) {
    Begin();
    ShowMenu();
    // A panel is opened over the menu so that both kinds of screen have to give way to the match.
    Screens().ShowPanel<UIOptions>();
    m_pManager->TheMatch().SetupCamera(false);
    EXPECT_FALSE(Active("UIMain"));
    EXPECT_FALSE(Active("UIOptions"));
    EXPECT_FALSE(m_pWorld->scene().Find("CharsSelection")->activeSelf()) << "the class models leave the stage";
    m_pManager->TheMatch().ClearStage();
    EXPECT_EQ(Screens().CurrentMenu(), &Menu().gameObject());
    EXPECT_TRUE(Active("UIMain"));
    EXPECT_TRUE(m_pWorld->scene().Find("CharsSelection")->activeSelf());
}

TEST_F(MainMenuTest, TalentsAreComingSoon) {
    Begin();
    ShowMenu();
    Press("UIMain/TalentsButton");
    // WaitingPopupText returns a marker while the popup is hidden, so this also shows that the
    // popup is up.
    EXPECT_EQ(WaitingPopupText(), "coming soon!");
}

TEST_F(MainMenuTest, InfoButtonsShowOneBalloonAndAnyPressHidesIt) {
    Begin();
    ShowMenu();
    // In the same order as the buttons below, because the index pairs each button with its
    // balloon.
    const char* balloons[] = {"UIInfoBaloons/InfoBaloon_PlayerLevel", "UIInfoBaloons/InfoBaloon_Gold",
                              "UIInfoBaloons/InfoBaloon_Gems"};
    const char* buttons[] = {"UIMain/PlayerInfo/LevelInfoButton", "UIMain/Gold/Info", "UIMain/Gems/Info"};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i]);
        Press(buttons[i]);
        // Every balloon is checked after every press: the gold button, index 1, must show balloon
        // 1 and also put away balloon 0 from the round before.
        for (size_t k = 0; k < std::size(balloons); ++k) EXPECT_EQ(Active(balloons[k]), k == i) << balloons[k];
    }
    TapNowhere();
    for (const char* balloon : balloons) EXPECT_FALSE(Active(balloon)) << balloon;
}

TEST_F(MainMenuTest, TheGiftHoldsBackAHundredGemsUntilItIsClosedOrPutsThemBackWhenSwitchedOff) {
    Begin();
    ShowMenu();
    // An amount that is not played is stored as well as shown, so both the label and the profile
    // start at 300. The popup takes them to 200, and they return to 300 when it goes.
    Menu().UpdateHardCurrency(300, false);
    // Both ways of leaving run on the same menu, so the second round also shows that the first
    // gave the gems back once, not twice.
    for (const bool bCloseButton : {true, false}) {
        SCOPED_TRACE(bCloseButton ? "closed" : "switched off");
        // Lets the gems animation of the closed round end, since the switched-off round expects
        // none to be playing.
        StepSeconds(0.5f);
        m_pManager->TheUI().ShowWhatsNewpopup();
        m_pWorld->Step();
        EXPECT_EQ(TextOf("UIMain/Gems/Text"), "200");
        EXPECT_EQ(m_pManager->Profile().Player().HardCurrency, 200);
        EXPECT_TRUE(m_pManager->IsAnyOverlayOpen());
        if (bCloseButton)
            Press("UIWhatsNew/Panel/CloseButton");
        else
            Node("UIWhatsNew")->SetActive(false);
        EXPECT_FALSE(Active("UIWhatsNew"));
        EXPECT_EQ(TextOf("UIMain/Gems/Text"), "300");
        EXPECT_EQ(m_pManager->Profile().Player().HardCurrency, 300);
        // The close button returns the gems with the animation; switching the popup off returns
        // them without it.
        EXPECT_EQ(Node("UIMain/Gems/Text")->GetComponent<engine::ui::Animation>()->isPlaying(), bCloseButton);
    }
}

TEST_F(MainMenuTest, KeyLayoutChoiceIsStoredAndAppliedAndLoadedAtStart) {
    // Stored before Begin, because the client reads the layout as it starts; 2 is the stored
    // number of the Numbers layout.
    Prefs().SetInt("KeybindsType", 2);
    Begin();
    ShowMenu();
    EXPECT_EQ(m_pManager->TheMatch().TheInput().Desktop().Layout(), KeybindsTypes::Numbers) << "loaded at start";
    struct Case {
        const char* Button;
        KeybindsTypes Layout;
    };
    // Numbers was loaded at start but is pressed last, when Default is in force, so each of the
    // three presses changes the layout.
    const Case cases[] = {{"UIMain/Keybinds/Moba", KeybindsTypes::Moba},
                          {"UIMain/Keybinds/Default", KeybindsTypes::Default},
                          {"UIMain/Keybinds/Numbers", KeybindsTypes::Numbers}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        Press(c.Button);
        EXPECT_EQ(Prefs().GetInt("KeybindsType", -1), static_cast<int>(c.Layout));
        EXPECT_EQ(m_pManager->TheMatch().TheInput().Desktop().Layout(), c.Layout);
        EXPECT_TRUE(Logged("KeybindsType changed to " + std::string(KeybindsName(c.Layout))));
        // The button of the layout in force is marked by the theme's primary colour.
        EXPECT_EQ(Node(c.Button)->GetComponent<engine::ui::Image>()->color, engine::ui::Theme::Default().primaryButton);
    }
}

TEST_F(MainMenuTest, TheMenuComesUpWhenThePlayerDataArrivesAndShowsIt) {
    // The login helpers are used here instead of Begin and ShowMenu, so the menu has to come up by
    // itself.
    LoginReturningPlayer();
    ConfirmClass(
        "{f7_Merlin_C12345_1_eu-1_0_30_g_5_3600_0_7200_1_1-3-12_200:1_d1:0:fireboltxp:50:0:10:0_0_86400_600_"
        "1209600_3_2}");
    EXPECT_NE(Screens().CurrentMenu(), &Menu().gameObject()) << "no main menu before the player data";
    m_pPeer->SendFrame("{j7_4_120_1500_30_1001_260_12__n__1$2$3$4$5$6$7$8}");
    // How many steps the frame needs to arrive is not fixed, so the world runs until the menu is
    // current. The step after it gives the menu a frame to fill its labels.
    ASSERT_TRUE(StepUntil([&] { return Screens().CurrentMenu() == &Menu().gameObject(); }));
    m_pWorld->Step();
    EXPECT_TRUE(Active("UIMain"));
    EXPECT_EQ(TextOf("UIMain/PlayerInfo/NicknameText"), "Merlin");
    EXPECT_EQ(TextOf("UIMain/PlayerInfo/Level/LevelText"), "4");
    // The 1500 of the player data is shown with a thousands separator.
    EXPECT_EQ(TextOf("UIMain/Gold/Text"), "1,500");
    EXPECT_EQ(TextOf("UIMain/Gems/Text"), "30");
    EXPECT_EQ(TextOf("UIMain/PlayerInfo/TrophiesText"), "260");
    EXPECT_EQ(Player().HeroClass, HeroClasses::WIZARD);
    // Being active in the hierarchy needs the parents switched on too, so this covers the stage as
    // well as the model.
    EXPECT_TRUE(m_pWorld->scene().Find("CharsSelection/CharsRotator/WIZARD_Offgame")->activeInHierarchy());

    // A name chosen while the menu shows is the name it shows.
    m_pManager->TheSession().SetNickname("Morgana");
    EXPECT_EQ(TextOf("UIMain/PlayerInfo/NicknameText"), "Morgana");
}

}  // namespace
}  // namespace vornith::uitest
