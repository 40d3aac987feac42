/*
 * Starts a server for each test, talks to it through RawClients on its port and checks the answers
 * to pings, online counts, renames, analytics and cheats. Refused packets are judged by the
 * PacketsRejected counter, which is read after Sync; without that round trip the counter could be
 * read before the server had handled the packets. Tests of stored data let the first client go out
 * of scope or stop the server, then read the result back through a new login or a separate
 * AccountStore.
 */
#include "ServerTestSupport.h"
#include "server/AccountStore.h"

namespace vornith::server::test {
namespace {

class MenuRequestsTest : public ServerFixture {
protected:
    void StartWith(bool bDevMode) {
        ServerOptions options = TestOptions(m_kData.Path());
        options.DevMode = bDevMode;
        StartServer(options);
    }
    // Sends a PING and waits for its PANG: everything sent before it has been handled.
    static void Sync(RawClient& client) {
        const std::string id = std::to_string(client.ID());
        // ASSERT_ macros need a function returning void and leave Sync alone, not the test that
        // called it.
        ASSERT_TRUE(client.Send("{b" + id + "_0}"));
        ASSERT_EQ(client.ReadUntil("c"), "{c" + id + "}");
    }
};

TEST_F(MenuRequestsTest, PingIsAnsweredWithPangAtOnce) {
    StartWith(false);
    RawClient client(Port());
    client.ReadStart();
    const std::string id = std::to_string(client.ID());
    client.Send("{b" + id + "_42}");
    const std::string pang = "{c" + id + "}";
    // Four length bytes, lowest first, then the text. For id 1 the text is {c1}, so the frame is 4
    // 0 0 0 followed by those 4 characters, 8 bytes in all.
    const std::string frame = std::string{static_cast<char>(pang.size()), 0, 0, 0} + pang;
    EXPECT_EQ(client.ReadBytes(frame.size()), frame) << "before login too, byte for byte";
    // Three requests in one send must give three answers. The number after the id is not echoed,
    // so the answers are identical.
    client.Send("{b" + id + "_1}{b" + id + "_2}{b" + id + "_3}");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.ReadFrame(), pang);
}

TEST_F(MenuRequestsTest, UsersOnlineCountsLoggedInPlayers) {
    StartWith(false);
    RawClient first(Port());
    ASSERT_TRUE(Login(first, "online1"));
    RawClient second(Port());
    ASSERT_TRUE(Login(second, "online2"));
    // Connected but not logged in, so the expected total below stays at 2.
    RawClient lurker(Port());
    lurker.ReadStart();

    const std::string id = std::to_string(first.ID());
    first.Send("{L" + id + "}");
    EXPECT_EQ(first.ReadUntil("L"), "{L" + id + "_2_0_0_0}") << "total, practice, duel, deathmatch";
}

TEST_F(MenuRequestsTest, UsersOnlineDropsPlayersWhoLeft) {
    StartWith(false);
    RawClient stays(Port());
    ASSERT_TRUE(Login(stays, "stays1"));
    {
        RawClient leaves(Port());
        ASSERT_TRUE(Login(leaves, "leaves1"));
    }
    // The server learns of the disconnect in its own time, so the count is polled before the
    // request is sent.
    ASSERT_TRUE(Eventually([&] { return TheServer().Stats().SessionsOnline == 1; }));
    const std::string id = std::to_string(stays.ID());
    stays.Send("{L" + id + "}");
    EXPECT_EQ(stays.ReadUntil("L"), "{L" + id + "_1_0_0_0}");
}

TEST_F(MenuRequestsTest, NicknameChangesAreCheckedAndStored) {
    StartWith(false);
    {
        RawClient client(Port());
        ASSERT_TRUE(Login(client, "renamer1", "Guest-500"));
        const std::string id = std::to_string(client.ID());
        client.Send("{P" + id + "_$$$}");  // nothing left after cleaning: refused, the old name stays
        Sync(client);
        EXPECT_EQ(TheServer().Stats().PacketsRejected, 1u);
        // Cleaning leaves the 8 letters of DarkMage and 40 times x, 48 characters; the cut to 24
        // keeps 16 of the x.
        client.Send("{P" + id + "_Dark$Mage\x01" + std::string(40, 'x') + "}");
        Sync(client);
    }
    RawClient again(Port());
    // The login offers Guest-500 again, so getting the other name back shows that the stored one
    // wins.
    const auto answer = Login(again, "renamer1", "Guest-500");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ClassConfirm.GetField(1), "DarkMage" + std::string(16, 'x'))
        << "separators and controls removed, cut to 24 characters";
}

TEST_F(MenuRequestsTest, StoredChangesHaveABudgetPerSession) {
    ServerOptions options = TestOptions(m_kData.Path());
    // One change per 1000 seconds: the budget does not refill noticeably during the test, which
    // leaves the burst of 2. First and Second use it up, Third and Fourth are refused, and Second
    // is the name that stays.
    options.Limits.StoredChangesPerSecond = 0.001;
    options.Limits.StoredChangesBurst = 2;
    StartServer(options);
    {
        RawClient client(Port());
        ASSERT_TRUE(Login(client, "renamer2"));
        const std::string id = std::to_string(client.ID());
        for (const char* name : {"First", "Second", "Third", "Fourth"}) client.Send("{P" + id + "_" + name + "}");
        Sync(client);
        EXPECT_EQ(TheServer().Stats().PacketsRejected, 2u);
    }
    RawClient again(Port());
    const auto answer = Login(again, "renamer2");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ClassConfirm.GetField(1), "Second");
}

TEST_F(MenuRequestsTest, AnalyticsAreCountedPerKeyAndStored) {
    StartWith(false);
    {
        RawClient client(Port());
        ASSERT_TRUE(Login(client, "clicker1"));
        const std::string id = std::to_string(client.ID());
        // A packet without a count adds 1, so shop-click reaches 2, while duel-click gets its 3
        // from one packet.
        client.Send("{K" + id + "_shop-click}{K" + id + "_shop-click}{K" + id + "_duel-click_3}");
        // A separator inside the key, a count of zero and a count that is no number: three
        // refusals, none of which may change the totals checked below.
        client.Send("{K" + id + "_bad$key}{K" + id + "_shop-click_0}{K" + id + "_shop-click_x}");
        Sync(client);
        EXPECT_EQ(TheServer().Stats().PacketsRejected, 3u);
    }
    // The server is stopped before a second store opens the same directory, so the totals come
    // from what was stored.
    m_pServer->Stop();
    AccountStore store(m_kData.Path());
    EXPECT_EQ(store.Analytics(), (std::map<std::string, int64_t>{{"duel-click", 3}, {"shop-click", 2}}));
}

TEST_F(MenuRequestsTest, CheatsWorkOnlyInDeveloperMode) {
    StartWith(false);
    RawClient client(Port());
    ASSERT_TRUE(Login(client, "player1"));
    client.Send("{7" + std::to_string(client.ID()) + "_gold 99999}");
    Sync(client);
    EXPECT_EQ(TheServer().Stats().PacketsRejected, 1u);
}

TEST_F(MenuRequestsTest, CheatsAnswerWithTheProfileMessageThatShowsThem) {
    StartWith(true);
    RawClient client(Port());
    ASSERT_TRUE(Login(client, "developer1"));
    const std::string id = std::to_string(client.ID());
    // The field is the index in the player data message where the new value must appear.
    struct Case {
        std::string command;
        int field;
        std::string value;
    };
    // The GEMS case also shows that upper case and a doubled space are accepted.
    for (const Case& c : std::vector<Case>{{"gold 777", 3, "777"},
                                           {"GEMS  12", 4, "12"},
                                           {"level 7", 1, "7"},
                                           {"exp 55", 2, "55"},
                                           {"rating 1600", 6, "1600"}}) {
        client.Send("{7" + id + "_" + c.command + "}");
        // Takes the very next frame instead of skipping ahead, so the update has to be the first
        // thing sent after the command.
        const auto frame = client.ReadFrame();
        ASSERT_TRUE(frame) << c.command;
        const MsgPacket data(*frame);
        ASSERT_EQ(data.Type, MsgPacket::MsgTypes::UPDATE_PLAYER_DATA) << c.command;
        EXPECT_EQ(data.GetField(c.field), c.value) << c.command;
    }

    client.Send("{7" + id + "_cards FIREBOLT 40}");
    const auto confirm = client.ReadFrame();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(MsgPacket(*confirm).Type, MsgPacket::MsgTypes::CLASS_CONFIRM);
    EXPECT_EQ(MsgPacket(*confirm).GetField(13).substr(0, 7), "0-1-40$");
    EXPECT_TRUE(client.ReadUntil("j")) << "and the player data after it";
    // A card can be given by number as well as by name. The leading $ in the search ties the match
    // to the start of an entry, so 11-1-5 would not pass for 1-1-5.
    client.Send("{7" + id + "_cards 1 5}");
    EXPECT_NE(MsgPacket(*client.ReadUntil("f")).GetField(13).find("$1-1-5$"), std::string::npos);

    // Eight commands, eight refusals: the seven valid ones before them must have added none to the
    // counter.
    for (const char* bad :
         {"gold -1", "gold 1000000001", "level 0", "cards FOOBOLT 3", "cards 3 1", "fly", "gold", "  "}) {
        client.Send("{7" + id + "_" + bad + "}");
    }
    Sync(client);
    EXPECT_EQ(TheServer().Stats().PacketsRejected, 8u);
}

}  // namespace
}  // namespace vornith::server::test
