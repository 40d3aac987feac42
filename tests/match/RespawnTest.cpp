/*
 * Plays the local hero's death and return against packets a server would send, and checks the
 * menu, the outgoing requests and the revived heroes. Status packets with health 0 kill a hero and
 * carry a countdown as their fifth argument; outside a duel that countdown drives the menu, and -1
 * makes the client send its 'z' request. A RESPAWN packet then decides the matter. Each test
 * starts its own match before sending anything.
 */
#include <string>

#include "LifeFixture.h"

namespace vornith::matchtest {
namespace {

// A missing text widget yields a readable mismatch in the test output instead of a null
// dereference.
std::string TimerText(UIRespawnMenu& kMenu) { return kMenu.ResTimerText ? kMenu.ResTimerText->text() : "<none>"; }

TEST_F(LifeTest, TheRespawnMenuCountsDownAndAsksForTheRespawnOnce) {
    StartLifeMatch();
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 5);
    ASSERT_TRUE(MenuShowing()) << "the dead player sees the menu";
    UIRespawnMenu& menu = *Menu();

    // The text shows the countdown plus one: 2 reads 3, 0 reads 1 and -1 reads 0.
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 2);
    EXPECT_EQ(TimerText(menu), "Respawning in 3");
    EXPECT_FALSE(menu.RespawnButton->interactable) << "the button waits for the countdown";
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 0);
    EXPECT_EQ(TimerText(menu), "Respawning in 1");
    EXPECT_FALSE(menu.RespawnButton->interactable) << "coming back is the countdown's, never the button's";
    // Zero still belongs to the countdown; the request goes out only once the value falls below
    // it.
    EXPECT_TRUE(Sent('z').empty());

    SendStatus(CLIENT_ID, "00000000", 0, "00000", -1);
    EXPECT_EQ(TimerText(menu), "Respawning in 0");
    EXPECT_FALSE(MenuShowing());
    SendStatus(CLIENT_ID, "00000000", 0, "00000", -1);
    SendStatus(CLIENT_ID, "00000000", 0, "00000", -1);
    ASSERT_TRUE(WaitForSent('z', 1));
    // WaitForSent proves only that the first request came. The extra time lets a duplicate arrive,
    // so that comparing the whole list can catch it.
    Frames(0.2f);
    EXPECT_EQ(Sent('z'), std::vector<std::string>{"{z7}"}) << "one request, however often the server repeats";
}

TEST_F(LifeTest, TheClosedRespawnButtonWaitsForTheCountdownAndTheLeaveButtonLeaves) {
    StartLifeMatch();
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 0);
    ASSERT_TRUE(MenuShowing());
    Menu()->RespawnButton->onClick.Invoke();
    EXPECT_TRUE(MenuShowing()) << "a closed button asks for nothing";
    SendStatus(CLIENT_ID, "00000000", 0, "00000", -1);
    EXPECT_FALSE(MenuShowing());
    Frame();
    ASSERT_TRUE(WaitForSent('z', 1));
    EXPECT_EQ(Sent('z')[0], "{z7}");

    SendStatus(CLIENT_ID, "00000000", 0, "00000", 3);
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 3);
    EXPECT_FALSE(MenuShowing()) << "the menu stays away once it has asked";
    // Opened by hand, because further countdowns in this same death no longer bring the menu back.
    Menu()->Show();
    Menu()->LeaveButton->onClick.Invoke();
    EXPECT_FALSE(MenuShowing());
    Frame();
    ASSERT_TRUE(WaitForSent('h', 1));
    EXPECT_FALSE(TheMatch().IsGameplayStarted());
}

TEST_F(LifeTest, AGrantedRespawnPlacesTheHeroAndRevivesIt) {
    StartLifeMatch();
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 1);
    // The fields are hero id, grant and spawn index: here hero 7, refused, spawn 1.
    SendPacket(MsgPacket::MsgTypes::RESPAWN, "7_0_1");
    EXPECT_TRUE(Player().IsDead()) << "a denied respawn leaves the player dead";
    EXPECT_TRUE(Logged("my respawn denied!"));
    EXPECT_TRUE(MenuShowing());

    SendPacket(MsgPacket::MsgTypes::RESPAWN, "7_1_1");
    EXPECT_FALSE(Player().IsDead());
    EXPECT_EQ(Player().Hp(), 1000);
    EXPECT_FALSE(MenuShowing());
    EXPECT_NEAR(Player().transform().position().x, 2.0f, 1e-4f) << "the server's spawn Blue/1";
    EXPECT_NEAR(Player().transform().position().z, 1.0f, 1e-4f);
    EXPECT_FALSE(Shown(Player(), "Grave"));
    EXPECT_TRUE(Shown(Player(), "UIObjects/HealthBar"));
    EXPECT_TRUE(Logged("TheHero respawned !"));
    EXPECT_EQ(Player().GetDeaths(), 1);
}

TEST_F(LifeTest, AnotherHerosRespawnIsAppliedWhateverItsGrant) {
    StartLifeMatch();
    SendStatus(BOT_ID, "00000000", 0);
    ASSERT_TRUE(Bot().IsDead());
    const size_t iPuffs = Effects("Invisibility").size();
    // Grant 0 keeps the local player dead in the test above, but for another hero the packet
    // itself is the revival.
    SendPacket(MsgPacket::MsgTypes::RESPAWN, "901_0_0");
    EXPECT_FALSE(Bot().IsDead());
    EXPECT_NEAR(Bot().transform().position().x, -1.0f, 1e-4f) << "the server's spawn Red/0";
    EXPECT_NEAR(Bot().transform().position().z, -1.0f, 1e-4f);
    EXPECT_EQ(Effects("Invisibility").size(), iPuffs + 1) << "a respawn appears in a puff";
    EXPECT_FALSE(Bot().pointsCounted) << "the new life scores again";
}

TEST_F(LifeTest, ADuelNeverShowsTheRespawnMenu) {
    StartLifeMatch(static_cast<int>(GameplayTypes::DUEL));
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 2);
    SendStatus(CLIENT_ID, "00000000", 0, "00000", -1);
    EXPECT_TRUE(Player().IsDead());
    EXPECT_FALSE(MenuShowing());
    // An absent message cannot be waited for, so a few frames pass in which a wrong request would
    // have gone out.
    Frames(0.2f);
    EXPECT_TRUE(Sent('z').empty());
}

TEST_F(LifeTest, TheMenuClosesWhenThePlayerLivesAgainOrTheMatchEnds) {
    StartLifeMatch();
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 4);
    ASSERT_TRUE(MenuShowing());
    SendStatus(CLIENT_ID, "00000000", 1000);
    Frame();
    EXPECT_FALSE(MenuShowing()) << "alive again without a respawn message";

    // Having lived in between, the player gets the menu again on the next death.
    SendStatus(CLIENT_ID, "00000000", 0, "00000", 4);
    ASSERT_TRUE(MenuShowing());
    SendPacket(MsgPacket::MsgTypes::GAME_UPDATE, "7_42_185_300_1_1_120_45_312_C77777_w");
    EXPECT_FALSE(MenuShowing()) << "the end of the match takes the menu away";
}

}  // namespace
}  // namespace vornith::matchtest
