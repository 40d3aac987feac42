/*
 * Runs a client against a scripted peer and checks which screens open, in what order, and what
 * closing them does. The fixture adds input, rendering and audio services to the session's world;
 * a test then connects as a guest and has the peer send a class confirm followed by the player
 * data, which brings up the main menu. From there the tests look at the popups through the
 * client's screen manager, at the sounds through the audio manager and at sent name changes
 * through the texts the peer received. Popups depend on one another: the name prompt holds back
 * while a panel or another overlay is open.
 */
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerSimulation.h"
#include "engine/ui/UIBuilder.h"
#include "hero/Hero.h"
#include "ui/UIChangeNickname.h"
#include "ui/UIMain.h"
#include "ui/UINoticePopup.h"

namespace vornith::sessiontest {
namespace {

namespace ui = engine::ui;

constexpr const char* GUEST_CLASS_CONFIRM = "{f7_Guest-123_n_1_local_0_30_g_0_0_0_0_0_____0_0_0_0_0_0}";
// The same with the version-upgrade mark that brings the gift popup.
constexpr const char* UPGRADED_CLASS_CONFIRM = "{f7_Guest-123_n_1_local_0_30_g_0_0_0_0_0____16_0_0_0_0_0}";
constexpr const char* PLAYER_DATA = "{j7_1_0_1000_50_0000_0_0___n__0$0$0$0$0$0$0$0}";

// Holds nothing: its type alone is what ShowPanel uses to pick out the test's panel.
struct ExtraPanel : engine::Component {};

// A whole client with the keyboard and the sounds, against the scripted peer.
class ClientScreensTest : public SessionTest {
protected:
    // The services go in here, before a test starts the client through ConnectAsGuest or
    // LoginAsGuest.
    void SetUp() override {
        SessionTest::SetUp();
        m_pWorld->AddService<engine::Input>(*m_pWorld);
        m_pWorld->AddService<engine::RenderRegistry>();
        m_pWorld->AddService<engine::Audio>(*m_pWorld).LoadClips(VORNITH_CONTENT_DIR);
        m_pWorld->AddService<AudioManager>(*m_pWorld);
    }

    // Connected as a guest, before the profile arrives.
    void ConnectAsGuest() {
        Prefs().SetString("Nickname", "Guest-123");
        LoginReturningPlayer();
    }
    // Connects only when no client exists yet, so a test can call ConnectAsGuest first and prepare
    // the screens before the menu appears. The confirm goes out ahead of the player data. A failed
    // wait ends this helper, not the test that called it.
    void LoginAsGuest(const char* szClassConfirm) {
        if (!m_pManager) ConnectAsGuest();
        m_pPeer->SendFrame(szClassConfirm);
        m_pPeer->SendFrame(PLAYER_DATA);
        ASSERT_TRUE(StepUntil([&] { return Logged("Show menu -> UIMain"); }));
    }

    ScreenManager& Screens() { return m_pManager->Screens(); }
    engine::GameObject& NamePrompt() { return *Screens().Popups.ChangeNicknamePopup; }
    bool Playing(const char* szSound) { return AudioManager::Of(*m_pWorld)->IsPlaying(szSound); }

    // The injected key is only acted on in a frame, so one step follows it and callers can check
    // the result at once.
    void PressBack() {
        m_pWorld->GetService<engine::Input>().InjectKeyPress(engine::KeyCode::Escape);
        m_pWorld->Step();
    }

    // A panel of the test's own, registered with the client's screens.
    engine::GameObject& AddPanel() {
        engine::GameObject& panel = ui::MakeRect(*Screens().UIRoot, "UIExtraPanel")->gameObject();
        Screens().Register(*panel.AddComponent<ExtraPanel>(), true);
        // Starts closed, leaving the test to choose when it opens.
        panel.SetActive(false);
        return panel;
    }

    // Picks the name-change messages out of what the peer has received so far, in the order
    // received; empty until one has arrived.
    std::vector<std::string> NicknameChanges() {
        std::vector<std::string> sent;
        for (const auto& text : m_pPeer->Received())
            if (text.starts_with("{P")) sent.push_back(text);
        return sent;
    }
};

TEST_F(ClientScreensTest, ThePlayerDataBringsTheMainMenuAndAGuestIsAskedForAName) {
    LoginAsGuest(GUEST_CLASS_CONFIRM);
    m_pWorld->Step();
    EXPECT_EQ(Screens().CurrentMenu(), &Screens().GetUI<UIMain>()->gameObject());
    EXPECT_TRUE(Screens().CurrentMenu()->activeSelf());
    EXPECT_TRUE(NamePrompt().activeSelf()) << "nothing stands over the menu, so the prompt comes at once";
    EXPECT_TRUE(Screens().IsAnyOverlayOpen());
    EXPECT_FALSE(Logged("whats new!"));
}

// The two obstacles are removed one at a time. With the panel and the gift both open the prompt
// stays away for 3 s; with only the gift left it stays away for another 0.5 s; once the gift is
// hidden a single step brings it.
TEST_F(ClientScreensTest, AfterTheGiftPopupTheNamePromptWaitsForAnOpenPanelThenForOverlays) {
    ConnectAsGuest();
    engine::GameObject& panel = AddPanel();
    engine::GameObject& gift = *Screens().Popups.WhatsNewPopup;

    LoginAsGuest(UPGRADED_CLASS_CONFIRM);
    EXPECT_TRUE(Logged("whats new!"));
    EXPECT_TRUE(gift.activeSelf());
    EXPECT_EQ(m_pManager->Profile().VesionUpgradedNumber, -1) << "the gift comes once";
    // The player opens a panel while the gift shows.
    Screens().ShowPanel<ExtraPanel>();
    StepSeconds(3.0f);
    EXPECT_FALSE(NamePrompt().activeSelf()) << "a panel is open";

    Screens().ClosePanel(panel);
    StepSeconds(0.5f);
    EXPECT_FALSE(NamePrompt().activeSelf()) << "the gift popup is an overlay";

    gift.SetActive(false);
    m_pWorld->Step();
    EXPECT_TRUE(NamePrompt().activeSelf());
}

TEST_F(ClientScreensTest, TheScreensGoWithTheController) {
    LoginAsGuest(UPGRADED_CLASS_CONFIRM);
    // Makes sure the root was there to begin with, or finding none after the stop would prove
    // nothing.
    ASSERT_NE(m_pWorld->scene().Find("UIRoot"), nullptr);
    StopClient();
    EXPECT_EQ(m_pWorld->scene().Find("UIRoot"), nullptr) << "no screen outlives what it shows";
    // One more frame shows that the world still runs once the client and its screens are gone.
    m_pWorld->Step();
}

TEST_F(ClientScreensTest, TheBackKeyClosesTheNamePromptAndAppliesTheName) {
    LoginAsGuest(GUEST_CLASS_CONFIRM);
    ASSERT_TRUE(StepUntil([&] { return NamePrompt().activeSelf(); }));
    // Ends the edit directly, as the text field would, so no typing is simulated. The lower-case
    // name comes back capitalised, both in the message sent and in the reopened prompt.
    NamePrompt().GetComponent<UIChangeNickname>()->OnNicknameEndEdit("merlin");
    PressBack();
    EXPECT_FALSE(NamePrompt().activeSelf());
    EXPECT_TRUE(Playing("click_close"));
    EXPECT_TRUE(Screens().CurrentMenu()->activeSelf()) << "the menu under it stays";
    // The change has to travel to the peer, hence the wait. Comparing the whole list then also
    // shows that closing the prompt sent it just once.
    ASSERT_TRUE(StepUntil([&] { return !NicknameChanges().empty(); }));
    EXPECT_EQ(NicknameChanges(), (std::vector<std::string>{"{P7_Merlin}"}));

    Screens().ShowChangeNicknamePopup();
    EXPECT_TRUE(NamePrompt().activeSelf()) << "the main menu can ask again";
    EXPECT_EQ(NamePrompt().GetComponent<UIChangeNickname>()->NicknameInput->text(), "Merlin");
}

// One way of closing the notice; szHow also becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct NoticeCloseCase {
    const char* szHow;
    bool bBackKey;
};

class NoticePopupTest : public ClientScreensTest, public ::testing::WithParamInterface<NoticeCloseCase> {};

TEST_P(NoticePopupTest, ShowsWithItsSoundAndColourAndClosesWithTheCloseSound) {
    LoginAsGuest(GUEST_CLASS_CONFIRM);
    ASSERT_TRUE(StepUntil([&] { return NamePrompt().activeSelf(); }));
    // The prompt is an overlay too: left open, it would keep IsAnyOverlayOpen true after the
    // notice has closed and fail the last check.
    NamePrompt().SetActive(false);
    engine::GameObject& object = *Screens().Popups.NoticePopup;
    UINoticePopup& notice = *object.GetComponent<UINoticePopup>();

    Screens().ShowNoticePopup("CANCELED", "match was canceled or user is not available to play", notice.ErrorColor);
    EXPECT_TRUE(object.activeSelf());
    EXPECT_TRUE(Playing("fizzle_02"));
    EXPECT_EQ(notice.TitleText->text(), "CANCELED");
    EXPECT_EQ(notice.TitleText->color, notice.ErrorColor);
    EXPECT_EQ(notice.DescText->text(), "match was canceled or user is not available to play");
    EXPECT_TRUE(Screens().IsAnyOverlayOpen());

    if (GetParam().bBackKey) {
        PressBack();
    } else {
        // Brings the layout up to date first, because the simulated press depends on where the
        // button lies and the popup has only just been shown.
        ui::Canvas::ForceUpdateCanvases(*m_pWorld);
        EXPECT_EQ(ui::Press(object.Find("Panel/CloseButton")), ui::PressResult::Clicked);
    }
    EXPECT_FALSE(object.activeSelf());
    EXPECT_TRUE(Playing("click_close"));
    EXPECT_FALSE(Screens().IsAnyOverlayOpen());
}

INSTANTIATE_TEST_SUITE_P(Closing, NoticePopupTest,
                         ::testing::Values(NoticeCloseCase{"CloseButton", false}, NoticeCloseCase{"BackKey", true}),
                         [](const auto& kInfo) { return std::string(kInfo.param.szHow); });

}  // namespace
}  // namespace vornith::sessiontest
