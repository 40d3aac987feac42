/*
 * Logs two clients in to one server, then changes state on the first and reads the same fields on
 * the second. It closes with the first client disconnecting while both keep being stepped, so that
 * a shared connection, profile or flag would show up as a change on the second.
 */
#include <gtest/gtest.h>

#include "InProcessGame.h"
#include "hero/Hero.h"

namespace vornith::sessiontest {
namespace {

// Two whole clients in one process share nothing but the server they talk to.
TEST(TwoClientsTest, EachClientKeepsItsOwnSession) {
    InProcessServer server("two-clients");
    HeadlessClient merlin(server.Root() / "merlin", "Merlin", server.Port());
    HeadlessClient morgana(server.Root() / "morgana", "Morgana", server.Port());
    // Both must be in before the rest runs, which dereferences each client's hero.
    ASSERT_TRUE(StepAllUntil({&merlin, &morgana}, [&] { return merlin.LoggedIn() && morgana.LoggedIn(); }));

    Session& first = merlin.Manager().TheSession();
    Session& second = morgana.Manager().TheSession();
    EXPECT_NE(first.UDID, second.UDID) << "each profile made its own identity";
    EXPECT_NE(merlin.Manager().ThePlayerHero()->HeroID, morgana.Manager().ThePlayerHero()->HeroID);
    EXPECT_EQ(merlin.Manager().ThePlayerHero()->Nickname, "Merlin");
    EXPECT_EQ(morgana.Manager().ThePlayerHero()->Nickname, "Morgana");

    merlin.Manager().Profile().Player().SoftCurrency = 1;
    EXPECT_NE(morgana.Manager().Profile().Player().SoftCurrency, 1);
    first.Away.IsShowingAchies = true;
    // With an argument the call sets the flag, without one it reads it.
    first.Client()->AvoidDisconnection(true);
    EXPECT_FALSE(second.Away.IsShowingAchies);
    EXPECT_FALSE(second.Client()->AvoidDisconnection());

    // One client leaving ends only its own session.
    first.Client()->AvoidDisconnection(false);
    first.Disconnect(true);
    // Without this the thirty steps below could log the first client in again and hide the lost
    // session.
    first.Client()->AutoReconnect = false;
    for (int i = 0; i < 30; ++i) {
        merlin.Step();
        morgana.Step();
    }
    EXPECT_FALSE(merlin.Manager().ThePlayerHero()->IsInitialized());
    EXPECT_FALSE(first.IsConnected());
    EXPECT_TRUE(morgana.LoggedIn());
    EXPECT_TRUE(second.IsConnected());
    EXPECT_TRUE(second.Client()->AutoReconnect);
}

}  // namespace
}  // namespace vornith::sessiontest
