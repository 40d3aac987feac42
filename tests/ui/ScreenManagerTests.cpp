/*
 * Drives a ScreenManager in a small world built by hand, with empty classes in place of real
 * screens, and checks what is switched on after each call. The base fixture registers the screens,
 * hides them and steps one frame before a test body runs. Tests then show and close screens, let
 * time pass through StepSeconds, which also runs the manager's UpdatePanels, and read active
 * flags, particle state and captured log lines. Derived fixtures add an overlay case, a back key
 * case or a built waiting popup to the same world.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "effects/DeactivateAfter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerSimulation.h"
#include "engine/ui/UIBuilder.h"
#include "ui/ScreenManager.h"
#include "ui/UIDisableParticlesOnPanelOpen.h"
#include "ui/UIWaitingPopup.h"

namespace vornith {
namespace {

namespace ui = engine::ui;

// Screen classes of the registry, standing in for the real ones.
struct MainMenu : engine::Component {};
// ShowMenu<T> and ShowPanel<T> name a screen by its class alone, so the four screens need four
// distinct classes although all are empty.
struct OtherMenu : engine::Component {};
struct OptionsPanel : engine::Component {};
struct ShopPanel : engine::Component {};

constexpr float FRAME = 0.05f;
// Eight frames of FRAME. Tests check 0.1 s before or after this point, two whole frames away, so
// no result hangs on the exact frame in which the opening ends.
constexpr float PANEL_OPENING = 0.4f;

// A world with the interface root, two menus (the main menu with a heavy part and a paused particle effect) and two
// panels whose openings last 0.4 s, all registered.
class ScreenManagerTest : public ::testing::Test {
protected:
    ScreenManagerTest() {
        screen.width = 1920;
        screen.height = 1080;
        world.time().UseManualClock(FRAME);
        engine::GameObject* owner = world.scene().CreateGameObject("Controller");
        m_pScreens = std::make_unique<ScreenManager>(*owner->AddComponent<Owner>());
        root = &ui::MakeCanvas(world.scene(), "UIRoot")->gameObject();
        m_pScreens->SetUIRoot(*root);

        mainMenu = &Screen<MainMenu>("UIMain", false);
        heavyPart = world.scene().CreateGameObject("OffgameEnv");
        // The heavy part is no child of mainMenu, so switching the menu alone does not hide it;
        // the manager has to switch it by itself.
        m_pScreens->Register(*mainMenu->GetComponent<MainMenu>(), false, heavyPart);
        effect = world.scene().CreateGameObject("MenuSparkles", mainMenu);
        sparkles = effect->AddComponent<engine::ParticleSystem>();
        effect->AddComponent<UIDisableParticlesOnPanelOpen>(*m_pScreens);
        otherMenu = &Screen<OtherMenu>("UIOther", false);
        m_pScreens->Register(*otherMenu->GetComponent<OtherMenu>(), false);
        options = &Screen<OptionsPanel>("UIOptions", true);
        m_pScreens->Register(*options->GetComponent<OptionsPanel>(), true);
        shop = &Screen<ShopPanel>("UIShop", true);
        m_pScreens->Register(*shop->GetComponent<ShopPanel>(), true);
        // The callback captures this, so it must be gone before the log and its lock are; the
        // destructor body removes it, and members are destroyed only after that body.
        m_iLogListener = engine::AddLogListener([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(m_kLogLock);
            // A string_view owns no text, so the line is copied into a string that outlasts the
            // callback.
            m_kLog.emplace_back(line);
        });
        // New objects start active, so the screens are switched off here; otherwise a test could
        // not tell what its own calls turned on.
        m_pScreens->HideAll();
        // Game time 0 reads as "no hide pending": every test starts a frame in.
        world.Step();
    }
    ~ScreenManagerTest() override { engine::RemoveLogListener(m_iLogListener); }

    // Builds one screen under the root with T as its class. Only a panel gets an Animation, whose
    // clip gives its opening a known length. The caller still has to register the screen.
    template <class T>
    engine::GameObject& Screen(const char* szName, bool bPanel) {
        engine::GameObject& object = ui::MakeRect(*root, szName)->gameObject();
        object.AddComponent<T>();
        if (bPanel) object.AddComponent<ui::Animation>()->AddClip(ui::PopInClip(PANEL_OPENING));
        return object;
    }

    void StepSeconds(float fSeconds) {
        // The small tolerance keeps float rounding from adding a frame: six sums of 0.05 may land
        // just below 0.3, and a plain comparison would then run a seventh.
        for (float fDone = 0; fDone < fSeconds - 1e-4f; fDone += FRAME) {
            world.Step();
            // Called by hand after each step, so the manager looks at its pending hide with the
            // time that step has just reached.
            m_pScreens->UpdatePanels();
        }
    }

    // Finds strLine anywhere inside a line logged since the fixture was built. The log is not
    // cleared between steps of a test, so a check that something was not logged covers all that
    // went before it.
    bool Logged(const std::string& strLine) {
        std::lock_guard lock(m_kLogLock);
        for (const std::string& line : m_kLog)
            if (line.find(strLine) != std::string::npos) return true;
        return false;
    }

    ScreenManager& Screens() { return *m_pScreens; }

    // A plain component for objects that are no registered screen: it carries the manager and
    // receives messages in the popup and back key tests.
    struct Owner : engine::Component {};

    // Declared ahead of the services and the manager: the service references are initialised from
    // it, and members are destroyed in reverse, so the manager goes while its world still exists.
    engine::World world;
    engine::Screen& screen = world.AddService<engine::Screen>();
    engine::RenderRegistry& renders = world.AddService<engine::RenderRegistry>();
    ui::EventSystem& events = world.AddService<ui::EventSystem>(world);
    engine::GameObject* root = nullptr;
    engine::GameObject* mainMenu = nullptr;
    engine::GameObject* heavyPart = nullptr;
    engine::GameObject* effect = nullptr;
    engine::ParticleSystem* sparkles = nullptr;
    engine::GameObject* otherMenu = nullptr;
    engine::GameObject* options = nullptr;
    engine::GameObject* shop = nullptr;

private:
    std::unique_ptr<ScreenManager> m_pScreens;
    int m_iLogListener = 0;
    // Guards m_kLog, so a line logged from another thread cannot move the vector while Logged
    // walks it.
    std::mutex m_kLogLock;
    std::vector<std::string> m_kLog;
};

// The hide is put off until the opening is over: still on after 0.3 s, off by 0.5 s. Closing
// brings the heavy part back at once, with no frame stepped in between.
TEST_F(ScreenManagerTest, AMenusHeavyPartStaysWhileThePanelOpensAndReturnsWhenItCloses) {
    Screens().ShowMenu<MainMenu>();
    Screens().ShowPanel<OptionsPanel>();
    StepSeconds(PANEL_OPENING - 0.1f);
    EXPECT_TRUE(heavyPart->activeSelf()) << "the backdrop shows under the opening panel";
    StepSeconds(0.2f);
    EXPECT_FALSE(heavyPart->activeSelf()) << "hidden once the panel has opened";
    EXPECT_TRUE(Screens().IsPanelOpen());

    Screens().ClosePanel(*options);
    EXPECT_TRUE(heavyPart->activeSelf());
    EXPECT_FALSE(Screens().IsPanelOpen());
    // CurrentActivePanel therefore cannot answer whether a panel is open; IsPanelOpen has to be
    // asked for that.
    EXPECT_EQ(Screens().CurrentActivePanel(), options) << "the last panel stays remembered";
    EXPECT_FALSE(Logged("trick in progress"));
}

// The close comes at 0.1 s of the 0.4 s opening, while the hide is still pending. The further
// second runs well past the moment the hide would have fired, which proves it was dropped and not
// just delayed.
TEST_F(ScreenManagerTest, ClosingDuringTheOpeningCancelsTheHideAndTheBackdropNeverGoes) {
    Screens().ShowMenu<MainMenu>();
    Screens().ShowPanel<OptionsPanel>();
    StepSeconds(0.1f);
    Screens().ClosePanel(*options);
    EXPECT_TRUE(Logged("trick in progress , canceling operation"));
    EXPECT_TRUE(heavyPart->activeSelf());
    StepSeconds(1.0f);
    EXPECT_TRUE(heavyPart->activeSelf()) << "the dropped hide does not come back";

    // The next panel starts its own trick from idle.
    Screens().ShowPanel<ShopPanel>();
    StepSeconds(PANEL_OPENING + 0.1f);
    EXPECT_FALSE(heavyPart->activeSelf());
}

// Replacing a panel switches the old one off without ClosePanel and starts a new wait: the heavy
// part returns, is still on 0.3 s into the second opening and is off by 0.5 s.
TEST_F(ScreenManagerTest, APanelOverAnOpenPanelBringsTheBackdropBackForItsOwnOpening) {
    Screens().ShowMenu<MainMenu>();
    Screens().ShowPanel<OptionsPanel>();
    StepSeconds(PANEL_OPENING + 0.1f);
    // Without this the later check that the heavy part is on would also pass if it had never been
    // hidden.
    ASSERT_FALSE(heavyPart->activeSelf());

    Screens().ShowPanel<ShopPanel>();
    EXPECT_FALSE(options->activeSelf());
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_TRUE(heavyPart->activeSelf());
    EXPECT_FALSE(sparkles->isPlaying()) << "the first panel went without its close, so the effect stays paused";
    StepSeconds(PANEL_OPENING - 0.1f);
    EXPECT_TRUE(heavyPart->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(heavyPart->activeSelf());
    EXPECT_EQ(Screens().CurrentActivePanel(), shop);
}

TEST_F(ScreenManagerTest, ShowMenuOverAnOpenPanelSwitchesEverythingOffAndTheMenuBackdropOn) {
    ScreenPopups& popups = Screens().Popups;
    engine::GameObject* notice = world.scene().CreateGameObject("UINoticePopup", root);
    popups.NoticePopup = notice;
    Screens().ShowMenu<MainMenu>();
    Screens().ShowPanel<OptionsPanel>();
    StepSeconds(PANEL_OPENING + 0.1f);
    // Switched on only now, because ShowMenu also switches popups off and would undo it if it came
    // later.
    notice->SetActive(true);

    Screens().ShowMenu<OtherMenu>();
    EXPECT_FALSE(mainMenu->activeSelf());
    EXPECT_FALSE(options->activeSelf());
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_TRUE(otherMenu->activeSelf());
    EXPECT_EQ(Screens().CurrentMenu(), otherMenu);

    // The panel's opening had hidden the heavy part and no ClosePanel followed, so ShowMenu itself
    // has to switch it on.
    Screens().ShowMenu<MainMenu>();
    EXPECT_TRUE(heavyPart->activeSelf()) << "the menu's backdrop is on whatever the trick left";
}

// A wrong kind does not stop a show, only a close. ClosePanel refuses both a screen registered as
// a menu and an object that is no registered screen, with a different log line for each, and
// leaves both on.
TEST_F(ScreenManagerTest, AScreenShownAsTheWrongKindIsLoggedAndShownAnywayButNeverClosedAsAPanel) {
    Screens().ShowPanel<MainMenu>();
    EXPECT_TRUE(Logged("is not a panel!"));
    EXPECT_TRUE(mainMenu->activeSelf());
    Screens().ShowMenu<OptionsPanel>();
    EXPECT_TRUE(Logged("is not a MENU!"));
    EXPECT_TRUE(options->activeSelf());

    // The menu is shown again first, so that finding it active afterwards proves the close was
    // refused.
    Screens().ShowMenu<MainMenu>();
    Screens().ClosePanel(*mainMenu);
    EXPECT_TRUE(Logged("close called on a NON panel!"));
    EXPECT_TRUE(mainMenu->activeSelf());
    Screens().ClosePanel(*heavyPart);
    EXPECT_TRUE(Logged("close called in a non UIObject!"));
    EXPECT_TRUE(heavyPart->activeSelf());
}

TEST_F(ScreenManagerTest, MenuParticlesPauseUnderAPanelAndPlayAgainOnlyWhereTheyShow) {
    Screens().ShowMenu<MainMenu>();
    sparkles->Play();
    // Half a second of play gives the effect live particles; without them the zero count below
    // would prove nothing.
    StepSeconds(0.5f);
    ASSERT_GT(sparkles->particleCount(), 0);

    Screens().ShowPanel<OptionsPanel>();
    EXPECT_FALSE(sparkles->isPlaying());
    EXPECT_EQ(sparkles->particleCount(), 0) << "live particles are removed";
    Screens().ClosePanel(*options);
    EXPECT_TRUE(sparkles->isPlaying());

    Screens().ShowPanel<OptionsPanel>();
    // Switched off while the panel is open, so the close meets an effect that was paused but can
    // no longer be seen.
    effect->SetActive(false);
    Screens().ClosePanel(*options);
    EXPECT_FALSE(sparkles->isPlaying()) << "a switched-off effect stays stopped";
}

// Fills the popup slots through the list the manager offers, leaving one empty to show that
// HideAll copes with an unset slot.
TEST_F(ScreenManagerTest, HideAllSwitchesOffScreensAndFilledPopupsAndHidesTheBalloonsInside) {
    ScreenPopups& popups = Screens().Popups;
    std::vector<engine::GameObject*> filled;
    for (const ScreenPopups::Named& named : ScreenPopups::All()) {
        if (named.name == "ChestPopup") continue;  // a popup nobody built yet
        engine::GameObject* popup = world.scene().CreateGameObject(std::string(named.name), root);
        // Each list entry holds a pointer to a member of ScreenPopups, so this writes the very
        // field the entry stands for.
        popups.*named.slot = popup;
        filled.push_back(popup);
    }
    engine::GameObject* balloons = world.scene().CreateGameObject("InfoBaloons", root);
    int iBalloonHides = 0;
    balloons->AddComponent<Owner>()->RegisterMessage("HideBaloons", [&] { ++iBalloonHides; });
    popups.InfoBaloons = balloons;
    Screens().ShowMenu<MainMenu>();
    Screens().ShowPanel<OptionsPanel>();
    // Comes after ShowMenu, which would have switched these popups off again.
    for (engine::GameObject* popup : filled) popup->SetActive(true);

    Screens().HideAll();
    EXPECT_FALSE(mainMenu->activeSelf());
    EXPECT_FALSE(options->activeSelf());
    for (engine::GameObject* popup : filled) EXPECT_FALSE(popup->activeSelf()) << popup->name();
    EXPECT_TRUE(balloons->activeSelf()) << "the balloons' holder stays; its balloons hide";
    // ShowPanel sends no hide of its own, and the HideAll in the fixture ran before this holder
    // existed, which leaves ShowMenu and the call above.
    EXPECT_EQ(iBalloonHides, 2) << "once for the menu shown, once now";
}

struct OverlayCase {
    // Name of the one popup left on; InfoBaloons has its own slot outside the list and is on in
    // each case.
    const char* szOpen;
    bool bOverlay;
};

class OverlayTest : public ScreenManagerTest, public ::testing::WithParamInterface<OverlayCase> {};

// All listed slots are filled but only the named popup is active, so the answer comes from what is
// shown and not from what is set. With that popup and the balloons off, no overlay may remain.
TEST_P(OverlayTest, OnlyTheDialogsOfTheOverlayListCount) {
    ScreenPopups& popups = Screens().Popups;
    engine::GameObject* open = nullptr;
    for (const ScreenPopups::Named& named : ScreenPopups::All()) {
        engine::GameObject* popup = world.scene().CreateGameObject(std::string(named.name), root);
        popups.*named.slot = popup;
        popup->SetActive(named.name == GetParam().szOpen);
        if (popup->activeSelf()) open = popup;
    }
    engine::GameObject* balloons = world.scene().CreateGameObject("InfoBaloons", root);
    popups.InfoBaloons = balloons;
    // Catches a misspelt name, which would leave nothing open and let a case that expects false
    // pass without testing anything.
    ASSERT_TRUE(open || std::string(GetParam().szOpen) == "InfoBaloons");
    EXPECT_EQ(Screens().IsAnyOverlayOpen(), GetParam().bOverlay);
    if (open) open->SetActive(false);
    balloons->SetActive(false);
    EXPECT_FALSE(Screens().IsAnyOverlayOpen());
}

// RespawnUI is on the popup list yet expects false, so being listed there does not make a popup an
// overlay.
INSTANTIATE_TEST_SUITE_P(Popups, OverlayTest,
                         ::testing::Values(OverlayCase{"NoticePopup", true}, OverlayCase{"ChangeNicknamePopup", true},
                                           OverlayCase{"FriendMatchPopup", true}, OverlayCase{"WhatsNewPopup", true},
                                           OverlayCase{"RespawnUI", false}, OverlayCase{"InfoBaloons", false}));

// A message on screen therefore does not keep a panel that asks IsAnyOverlayOpen from closing on
// the back key.
TEST_F(ScreenManagerTest, TheMessagePopupIsNoOverlay) {
    UIWaitingPopup& popup = UIWaitingPopup::Build(*root, Screens());
    Screens().SetWaitingPopup(popup);
    Screens().ShowWaitingPopup("purchasing...", false, true, false);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_FALSE(Screens().IsAnyOverlayOpen());
}

// The main menu's rule: with a panel open the key is the panel's; without one it toggles the quit dialog.
// The options panel closes on the key when no overlay stands over it.
struct BackKeyCase {
    bool bMenuFirst;
    bool bQuitOpens;
};

class BackKeyTest : public ScreenManagerTest, public ::testing::WithParamInterface<BackKeyCase> {};

// Sibling order decides the outcome. With the menu first, it still sees the panel open and leaves
// the quit dialog alone, then the panel closes. With the panel first, it has already closed when
// the menu is asked, so the same key press also opens the quit dialog.
TEST_P(BackKeyTest, EveryOpenScreenHearsTheKeyInSceneOrder) {
    bool bQuitOpen = false;
    std::vector<std::string> heard;
    mainMenu->GetComponent<MainMenu>()->RegisterMessage("OnBackButton", [&] {
        heard.push_back("UIMain");
        if (!Screens().IsPanelOpen()) bQuitOpen = !bQuitOpen;
    });
    options->GetComponent<OptionsPanel>()->RegisterMessage("OnBackButton", [&] {
        heard.push_back("UIOptions");
        if (!Screens().IsAnyOverlayOpen()) Screens().ClosePanel(*options);
    });
    shop->GetComponent<ShopPanel>()->RegisterMessage("OnBackButton", [&] { heard.push_back("UIShop"); });
    // Active and listening, but its name lacks the UI prefix, so it shows that the name decides
    // who is asked.
    engine::GameObject* notUI = world.scene().CreateGameObject("WaitingPopup", root);
    notUI->AddComponent<Owner>()->RegisterMessage("OnBackButton", [&] { heard.push_back("WaitingPopup"); });
    if (GetParam().bMenuFirst)
        options->SetAsLastSibling();
    else
        mainMenu->SetAsLastSibling();
    Screens().ShowMenu<MainMenu>();
    Screens().ShowPanel<OptionsPanel>();

    Screens().OnBackButtonManager();
    EXPECT_FALSE(options->activeSelf());
    EXPECT_EQ(bQuitOpen, GetParam().bQuitOpens);
    const std::vector<std::string> expected = GetParam().bMenuFirst ? std::vector<std::string>{"UIMain", "UIOptions"}
                                                                    : std::vector<std::string>{"UIOptions", "UIMain"};
    EXPECT_EQ(heard, expected) << "switched-off screens and objects not named UI... are not asked";
}

INSTANTIATE_TEST_SUITE_P(SceneOrder, BackKeyTest,
                         ::testing::Values(BackKeyCase{true, false}, BackKeyCase{false, true}));

// The menu is shown while the root is still set, so it is active and listening; only the emptied
// handle keeps the key from it.
TEST_F(ScreenManagerTest, TheBackKeyAsksNothingWithoutTheInterfaceRoot) {
    int iHeard = 0;
    mainMenu->GetComponent<MainMenu>()->RegisterMessage("OnBackButton", [&] { ++iHeard; });
    Screens().ShowMenu<MainMenu>();
    Screens().UIRoot = {};
    Screens().OnBackButtonManager();
    EXPECT_EQ(iHeard, 0);
}

class WaitingPopupTest : public ScreenManagerTest {
protected:
    // Runs after the base constructor, so the root and the manager that Build needs already exist.
    WaitingPopupTest() : popup(UIWaitingPopup::Build(*root, Screens())) { Screens().SetWaitingPopup(popup); }

    bool Shown() const { return popup.gameObject().activeSelf(); }
    // Brings the layout up to date first, as a popup just shown has had no frame to compute it.
    // The result only tells that the press arrived; Shown tells whether the popup reacted.
    ui::PressResult Tap() {
        ui::Canvas::ForceUpdateCanvases(world);
        return ui::Press(&popup.gameObject());
    }

    UIWaitingPopup& popup;
};

// Both calls yield Clicked, so ignoring a tap is the popup's own decision. Untouched, it is still
// there at 1.4 s and gone by 1.6 s.
TEST_F(WaitingPopupTest, ATapIsIgnoredUnlessAllowedAndThePopupGoesAfterOneAndAHalfSeconds) {
    Screens().ShowWaitingPopup("purchasing...", false, false, false);
    EXPECT_FALSE(popup.Text->gameObject().activeSelf()) << "the text is hidden when asked";
    EXPECT_EQ(Tap(), ui::PressResult::Clicked);
    EXPECT_TRUE(Shown());
    StepSeconds(1.4f);
    EXPECT_TRUE(Shown());
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown());

    Screens().ShowWaitingPopup("Coming soon!", true, false, true);
    EXPECT_EQ(popup.Text->text(), "Coming soon!");
    EXPECT_TRUE(popup.Text->gameObject().activeSelf());
    EXPECT_EQ(Tap(), ui::PressResult::Clicked);
    EXPECT_FALSE(Shown());
}

// At 2 s the first call's time is long over, so the popup can only be there because the second
// call restarted it; it goes by 1.6 s after that call.
TEST_F(WaitingPopupTest, ShowingAgainRestartsTheOneAndAHalfSeconds) {
    Screens().ShowWaitingPopup("Not enough gold!", true, false, true);
    StepSeconds(1.0f);
    Screens().ShowWaitingPopup("Not enough gems!", true, false, true);
    StepSeconds(1.0f);
    EXPECT_TRUE(Shown()) << "2 s after the first call, 1 s after the second";
    EXPECT_EQ(popup.Text->text(), "Not enough gems!");
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace vornith
