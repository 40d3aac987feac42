/*
 * Checks the popup that asks a guest for a name: when it opens, how it cleans what is typed, and
 * what reaches the hero, the preferences and the server. A guest profile is seeded and logged in
 * first, which makes the menu sequence raise the popup. The tests then work its handlers and
 * buttons and read the outgoing nickname messages back from the scripted peer.
 */
#include "SessionFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerSimulation.h"
#include "hero/Hero.h"
#include "ui/UIChangeNickname.h"

namespace vornith::sessiontest {
namespace {

namespace ui = engine::ui;

class NicknamePopupTest : public SessionTest {
protected:
    // Logs in as a guest and waits for the popup the show-menu sequence brings up.
    UIChangeNickname& LoginAsGuest() {
        LoginWithGuestProfile();
        UIChangeNickname& popup = *m_pManager->Screens().Popups.ChangeNicknamePopup->GetComponent<UIChangeNickname>();
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(StepUntil([&] { return popup.gameObject().activeSelf(); })) << "a guest is asked for a name";
        return popup;
    }

    void LoginWithGuestProfile() {
        // Written before LoginReturningPlayer creates the controller; the class confirm below
        // repeats the name, so the hero is a guest too.
        Prefs().SetString("Nickname", "Guest-123");
        LoginReturningPlayer();
        m_pPeer->SendFrame("{f7_Guest-123_n_1_local_0_30_g_0_0_0_0_0_____0_0_0_0_0_0}");
        m_pPeer->SendFrame("{j7_1_0_1000_50_0000_0_0___n__0$0$0$0$0$0$0$0}");
    }

    std::vector<std::string> NicknameChanges() {
        std::vector<std::string> sent;
        for (const auto& text : m_pPeer->Received())
            if (text.starts_with("{P")) sent.push_back(text);
        return sent;
    }
};

TEST_F(NicknamePopupTest, OpensFocusedSoThePlayerCanTypeAtOnce) {
    UIChangeNickname& popup = LoginAsGuest();
    m_pWorld->Step();
    EXPECT_TRUE(popup.NicknameInput->isFocused());
    EXPECT_EQ(m_pWorld->GetService<ui::EventSystem>().currentSelectedGameObject(), &popup.NicknameInput->gameObject());
}

TEST_F(NicknamePopupTest, ConfirmCleansCapitalisesSavesAndSends) {
    UIChangeNickname& popup = LoginAsGuest();
    EXPECT_EQ(popup.NicknameInput->text(), "Guest-123");
    popup.OnNicknameInputClick();
    EXPECT_EQ(popup.NicknameInput->text(), "") << "a tap clears the guest name";
    // The underscore goes and the first letter is raised. Left in, the underscore would read as a
    // field separator in the packet {P7_Mageking}.
    popup.OnNicknameEndEdit("mage_king");
    EXPECT_EQ(popup.m_strCurrent, "Mageking");

    EXPECT_EQ(ui::Press(popup.gameObject().Find("Panel/ConfirmButton")), ui::PressResult::Clicked);
    m_pWorld->Step();
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(m_pManager->ThePlayerHero()->Nickname, "Mageking");
    EXPECT_EQ(Prefs().GetString("Nickname"), "Mageking");
    ASSERT_TRUE(m_pPeer->WaitForTexts(3));
    // The text travels over a real connection, so it is polled for while frames go on, not
    // expected at once.
    ASSERT_TRUE(StepUntil([&] { return !NicknameChanges().empty(); }));
    EXPECT_EQ(NicknameChanges(), (std::vector<std::string>{"{P7_Mageking}"}));
}

TEST_F(NicknamePopupTest, EmptyConfirmDoesNothingButCloseStillSends) {
    UIChangeNickname& popup = LoginAsGuest();
    popup.m_strCurrent.clear();
    popup.OnConfirmClick();
    EXPECT_TRUE(popup.gameObject().activeSelf());

    // All three characters belong to the packet syntax, so cleaning leaves nothing of this input.
    popup.OnNicknameEndEdit("{_}");
    EXPECT_EQ(popup.m_strCurrent, "Guest-123") << "nothing left falls back to the hero's name";
    EXPECT_EQ(ui::Press(popup.gameObject().Find("Panel/CloseButton")), ui::PressResult::Clicked);
    m_pWorld->Step();
    EXPECT_FALSE(popup.gameObject().activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !NicknameChanges().empty(); }));
    EXPECT_EQ(NicknameChanges(), (std::vector<std::string>{"{P7_Guest-123}"}));
}

// Nobody is there to answer the prompt in the automated test run, which plays on under the menus it reaches.
TEST_F(NicknamePopupTest, TheTestRunNeverLeavesTheNamePromptWaiting) {
    // Must be set before the login, because StartClient copies the flag into the controller's
    // settings.
    m_bBotSession = true;
    LoginWithGuestProfile();
    ASSERT_TRUE(StepUntil([&] { return Logged("Show menu -> UIMain"); }));
    // Gives a popup raised a little after the main menu the time to show up.
    StepSeconds(1.0f);
    EXPECT_EQ(m_pManager->ThePlayerHero()->Nickname, "Guest-123");
    EXPECT_FALSE(m_pManager->Screens().Popups.ChangeNicknamePopup->activeSelf());
}

}  // namespace
}  // namespace vornith::sessiontest
