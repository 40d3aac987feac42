/*
 * Checks both directions of move messages: what the local hero reports about itself, and how moves
 * relayed by the server steer the other heroes.
 */
#include "MatchFixture.h"
#include "net/MsgPacket.h"
#include "net/WireText.h"

namespace vornith::matchtest {
namespace {

constexpr const char* START = "{l7_42_7_Merlin$7$2$44$0$5|Bob$23$2$66$1$7|_3_ArenaRuins_0_0}";

TEST_F(MatchTest, TheLocalHeroReportsItsPlaceAtOnceWithTwoDecimalsAndNoHeight) {
    LoginAsMerlin();
    StartMatch(START);
    Frames(1.0f);
    ASSERT_TRUE(WaitForSent('o', 2));
    for (const std::string& text : Sent('o')) {
        // The fields are the client id, x, z and the round trip; there is no y.
        const MsgPacket move{std::string_view(text)};
        ASSERT_EQ(move.FieldCount(), 4) << text;
        EXPECT_EQ(move.GetField(0), "7");
        EXPECT_EQ(move.GetField(1), "1.25") << "x of the Blue/0 spawn";
        EXPECT_EQ(move.GetField(2), "-3.50") << "z of the Blue/0 spawn";
        int32_t rtt = -1;
        EXPECT_TRUE(wire::ParseInt(move.GetField(3), rtt)) << text;
    }
}

TEST_F(MatchTest, RelayedMovesSteerThatHeroAndOwnOrUnknownOnesAreIgnored) {
    LoginAsMerlin();
    StartMatch(START);
    Hero& bob = *Heroes()[0];
    const engine::Vector3 player = Player().transform().position();
    // The two moves to be ignored go first, so when Sync returns they have been handled along with
    // Bob's.
    m_pPeer->SendFrame("{o7_9.00_9.00_0}");
    m_pPeer->SendFrame("{o555_9.00_9.00_0}");
    m_pPeer->SendFrame("{o23_4.00_1.00_250}");
    Sync();
    EXPECT_FLOAT_EQ(bob.m_kDestination.x, 4.0f);
    EXPECT_FLOAT_EQ(bob.m_kDestination.z, 1.0f);
    EXPECT_FLOAT_EQ(bob.otherHeroRTT, 250.0f);
    EXPECT_EQ(Player().m_kDestination, player) << "this client's own moves come back to nobody";

    // Bob's x lies between his spawn at 1.25 and his destination at 4, so -8 is more than nine
    // units away and he is moved there instead of walking.
    m_pPeer->SendFrame("{o23_-8.00_1.00_250}");
    Sync();
    EXPECT_FLOAT_EQ(bob.transform().position().x, -8.0f) << "far off: placed there at once";
    EXPECT_TRUE(Logged("snapping pos because of lag of User_23"));
}

}  // namespace
}  // namespace vornith::matchtest
