/*
 * Sends broken, forged, oversized or excessive input to a running server and checks that the harm
 * stays with the sender. Bad packets are dropped while the connection lives on, but breaking a
 * limit ends the connection, and the server's counters show which rule applied. Most tests follow
 * one order: start the server, log in a bystander, misbehave from another client, then check that
 * the bystander still gets answers.
 */
#include <random>

#include "ServerTestSupport.h"

namespace vornith::server::test {
namespace {

class HostileClientTest : public ServerFixture {
protected:
    // A logged-in client whose session must survive whatever the others do.
    void SetUpBystander() {
        // The server must already be running, since the port is needed here. A failed assertion in
        // this helper leaves only the helper, not the test that called it.
        m_pBystander = std::make_unique<RawClient>(Port());
        ASSERT_TRUE(Login(*m_pBystander, "bystander"));
    }
    // Makes two round trips, so it shows that the bystander's session still answers and not merely
    // that its socket is open.
    void ExpectBystanderServed() {
        const std::string id = std::to_string(m_pBystander->ID());
        ASSERT_TRUE(m_pBystander->Send("{b" + id + "_5}"));
        EXPECT_EQ(m_pBystander->ReadUntil("c"), "{c" + id + "}");
        ASSERT_TRUE(m_pBystander->Send("{L" + id + "}"));
        EXPECT_TRUE(m_pBystander->ReadUntil("L"));
    }
    std::unique_ptr<RawClient> m_pBystander;
};

TEST_F(HostileClientTest, MalformedPacketsAreDroppedAndCountedWhileTheSenderStays) {
    StartServer();
    SetUpBystander();
    RawClient client(Port());
    client.ReadStart();
    const std::string id = std::to_string(client.ID());
    // Each entry must add exactly one to the malformed counter. The lone "{" counts only when the
    // next entry opens a new packet, so the order of the last two matters.
    const std::vector<std::string> malformed = {
        "{}",                      // no code
        "{:q" + id + "}",          // unknown two-character code
        "garbage",                 // bytes outside any packet
        "{",                       // cut short by the next packet
        "{P" + id + "_\xff\xfe}",  // not UTF-8
    };
    for (const std::string& bytes : malformed) ASSERT_TRUE(client.Send(bytes));
    client.Send("{b" + id + "_0}");
    // The ping's answer is the next frame to arrive, so nothing before it was answered. It also
    // shows the earlier bytes have been handled, so the counter can be read without waiting.
    EXPECT_EQ(client.ReadFrame(), "{c" + id + "}");
    EXPECT_EQ(TheServer().Stats().PacketsMalformed, 5u);
    ExpectBystanderServed();
}

TEST_F(HostileClientTest, PacketsInSomeoneElsesNameAreDropped) {
    StartServer();
    SetUpBystander();
    RawClient client(Port());
    client.ReadStart();
    const std::string bystander = std::to_string(m_pBystander->ID());
    // Covers another client's id, a negative one, one that is not a number and an empty one. All
    // five count as a wrong sender, not as malformed.
    for (const std::string& bytes : {"{b" + bystander + "_0}", "{P" + bystander + "_Hijacked}", std::string("{b-1_0}"),
                                     std::string("{bx_0}"), std::string("{b_0}")}) {
        client.Send(bytes);
    }
    EXPECT_TRUE(client.Silent(300ms));
    // The bystander must not be answered either, or a stranger could act through its id.
    EXPECT_TRUE(m_pBystander->Silent(50ms));
    EXPECT_TRUE(Eventually([&] { return TheServer().Stats().PacketsWrongSender == 5; }));
    ExpectBystanderServed();
}

TEST_F(HostileClientTest, AnOversizedPacketEndsItsConnection) {
    StartServer();
    SetUpBystander();
    // The limit must hold both for a packet that grows too long and for stray bytes that belong to
    // no packet.
    for (const std::string& bytes : {"{b1_" + std::string(5000, '9') + "}", std::string(5000, 'z')}) {
        RawClient client(Port());
        client.ReadStart();
        client.Send(bytes);
        EXPECT_TRUE(client.WaitClosed());
    }
    EXPECT_EQ(TheServer().Stats().ConnectionsOversized, 2u);
    ExpectBystanderServed();
}

TEST_F(HostileClientTest, AFloodEndsItsConnection) {
    StartServer();
    SetUpBystander();
    RawClient client(Port());
    client.ReadStart();
    std::string flood;
    // The packets are well formed and carry the sender's own id, so their number is the only
    // reason to close the connection.
    for (int i = 0; i < 2000; ++i) flood += "{b" + std::to_string(client.ID()) + "_0}";
    client.Send(flood);
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_EQ(TheServer().Stats().ConnectionsFlooding, 1u);
    ExpectBystanderServed();
}

TEST_F(HostileClientTest, ConnectionsBeyondTheBoundAreRefused) {
    ServerOptions options = TestOptions(m_kData.Path());
    options.Limits.MaxConnections = 2;
    StartServer(options);
    SetUpBystander();
    RawClient second(Port());
    // Waiting for the START makes sure the second place is taken before the third client connects.
    second.ReadStart();
    RawClient third(Port());
    EXPECT_TRUE(third.WaitClosed()) << "closed without a START";
    EXPECT_TRUE(Eventually([&] { return TheServer().Stats().ConnectionsRefused == 1; }));
    ExpectBystanderServed();
}

TEST_F(HostileClientTest, SilentConnectionsEnd) {
    ServerOptions options = TestOptions(m_kData.Path());
    // Shortened so that the test does not have to sit through the normal timeout.
    options.Limits.IdleTimeout = 300ms;
    StartServer(options);
    RawClient silent(Port());
    silent.ReadStart();
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_EQ(TheServer().Stats().ConnectionsIdle, 1u);
}

TEST_F(HostileClientTest, RandomBytesNeverStopTheServer) {
    StartServer();
    SetUpBystander();
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Rich in braces, separators and packet codes, with some bytes that are not valid UTF-8 on
    // their own, so many strings get past the first checks.
    const std::string alphabet = "{}_$-:!|=abcdefjLPK7e0123456789 \xff\xc3\xa9";
    for (int round = 0; round < 30; ++round) {
        RawClient client(Port());
        client.ReadStart();
        // Opens a login packet with the client's real id, so the random bytes land in its later
        // fields instead of being dropped for a wrong sender.
        std::string bytes = "{e" + std::to_string(client.ID()) + "_23_fuzz" + std::to_string(round) + "_";
        std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
        for (int i = 0; i < 300; ++i) bytes.push_back(alphabet[pick(rng)]);
        client.Send(bytes);
        client.Send("{7" + std::to_string(client.ID()) + "_gold 5}");
    }
    ExpectBystanderServed();
}

}  // namespace
}  // namespace vornith::server::test
