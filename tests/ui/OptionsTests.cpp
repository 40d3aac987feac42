/*
 * Opens the options panel from the main menu and checks its labels, its sound and music switches
 * and its feedback button. A switch is followed through the audio manager's flag, the stored
 * preference and the two icons, which have to agree after each press. The feedback test replaces
 * the platform's spawner, so the mail link is recorded and no program is started.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "audio/AudioManager.h"
#include "engine/platform/Platform.h"
#include "net/GameClient.h"
#include "session/Session.h"
#include "ui/UIOptions.h"

namespace vornith::uitest {
namespace {

class OptionsTest : public MenuTest {
protected:
    // Can be called again after the panel was closed. A failed assertion leaves just this helper,
    // not the test that called it.
    void Open() {
        m_pManager->Profile().playerDataReceived = true;
        Screens().ShowMenu<UIMain>();
        Press("UIMain/OptionsButton");
        ASSERT_TRUE(Active("UIOptions"));
    }
};

TEST_F(OptionsTest, ShowsWhoAndWhereThePlayerIs) {
    Begin();
    // Set before the panel opens, since its labels are read straight afterwards.
    m_pManager->Profile().CurrentHost = "eu-1";
    Open();
    EXPECT_EQ(TextOf("UIOptions/Panel/UserIDText"), "user id : " + m_pManager->TheSession().UDID);
    EXPECT_EQ(TextOf("UIOptions/Panel/ConnectionInfoText"), "connected to eu-1");
    EXPECT_EQ(TextOf("UIOptions/Panel/ClientVersionText"), "client v." + std::string(GameClient::CLIENT_VERSION_NAME));
}

TEST_F(OptionsTest, SoundAndMusicSwitchesFlipTheirIconsAndAreSaved) {
    Begin();
    Open();
    AudioManager& audio = *AudioManager::Of(*m_pWorld);
    struct Case {
        const char* Button;
        const char* Key;
        // A pointer to member lets one loop read either flag from the same manager.
        bool AudioManager::*Flag;
    };
    const Case cases[] = {{"UIOptions/Panel/SoundButton", "SoundsEnabled", &AudioManager::SoundsEnabled},
                          {"UIOptions/Panel/MusicButton", "MusicsEnabled", &AudioManager::MusicsEnabled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        // Both switches start on, so the first press must give false and the second true, which
        // leaves them as they began.
        for (const bool bOn : {false, true}) {
            Press(c.Button);
            EXPECT_EQ(audio.*c.Flag, bOn);
            // The default of -1 is neither of the two expected values, so a missing key fails the
            // check.
            EXPECT_EQ(Prefs().GetInt(c.Key, -1), bOn ? 1 : 0);
            EXPECT_EQ(Active(std::string(c.Button) + "/EnabledIcon"), bOn);
            EXPECT_EQ(Active(std::string(c.Button) + "/DisabledIcon"), !bOn);
        }
    }
    // Leaves the sound off, so that the panel opened again has to show the saved state and not the
    // icons it began with.
    Press("UIOptions/Panel/SoundButton");
    Press("UIOptions/Panel/CloseButton");
    EXPECT_FALSE(Active("UIOptions"));
    Open();
    EXPECT_TRUE(Active("UIOptions/Panel/SoundButton/DisabledIcon")) << "shown as it is when opened again";
}

TEST_F(OptionsTest, FeedbackOpensTheMailLinkAndKeepsTheSessionWhileAway) {
    Begin();
    std::vector<std::vector<std::string>> opened;
    // Holds opened by reference, so the list has to outlive any call of the spawner.
    m_pWorld->GetService<engine::Platform>().SetSpawner([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return pid_t{0};
    });
    Open();
    Press("UIOptions/Panel/FeedbackButton");
    ASSERT_EQ(opened.size(), 1u);
    // The link is the last argument, whatever comes before it. Its spaces, comma and exclamation
    // mark are percent-encoded as %20, %2C and %21.
    EXPECT_EQ(opened[0].back(),
              "mailto:feedback@vornith.example?subject=Feedback%20for%20Vornith&body=Tell%20us%20how"
              "%20we%20can%20improve%20the%20game%2C%20thank%20you%21");
    EXPECT_TRUE(m_pManager->TheSession().Away.WaitingForWhatsApp);
    EXPECT_TRUE(m_pManager->Client()->AvoidDisconnection());
}

}  // namespace
}  // namespace vornith::uitest
