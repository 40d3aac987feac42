/*
 * Plays matches over sockets from request to reward. Each test starts the server with its own
 * options, logs players in, sends a match request and then follows the frames: waiting, start,
 * clock updates, and an update flagged as the end with the profile after it. The helpers consume
 * frames as they read, so they have to be called in the order in which the server sends. Account
 * changes are made through the store while the server is stopped.
 */
#include <set>

#include "ServerTestSupport.h"
#include "server/AccountStore.h"
#include "server/MatchTypes.h"

namespace vornith::server::test {
namespace {

using T = MsgPacket::MsgTypes;

// Matches against the real server over sockets, with the waits and the match length shortened.
class MatchFlowTest : public ServerFixture {
protected:
    // Developer mode opens modes that a new level 1 account cannot enter, such as the duel. The
    // 400 ms wait sets the scale for other timings here: a 200 ms silence has to fit inside it,
    // and an 800 ms one has to outlast it.
    ServerOptions Options(bool bDev) {
        ServerOptions options = TestOptions(m_kData.Path());
        options.DevMode = bDev;
        options.Rules.Match.FillWait = 400ms;
        return options;
    }

    // Returns a pointer so that a test can drop the connection midway by resetting it. Failures
    // throw because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::unique_ptr<RawClient> Player(const std::string& strUDID, const std::string& strClass = "WIZARD") {
        auto client = std::make_unique<RawClient>(Port());
        if (!Login(*client, strUDID, "Guest-1", strClass)) throw std::runtime_error("login failed for " + strUDID);
        return client;
    }

    // The class named here is the one played, and it may differ from the class given to Player at
    // login.
    static void Request(RawClient& client, const std::string& strMode, const std::string& strNickname = "Anna",
                        const std::string& strClass = "WIZARD") {
        client.Send("{g" + Id(client) + "_" + strMode + "_" + strNickname + "_" + strClass + "_000}");
    }

    static std::string Id(const RawClient& client) { return std::to_string(client.ID()); }

    // The MATCH_START a client gets, after its WAITING_FOR_MATCH.
    static MsgPacket Started(RawClient& client) {
        // ReadUntil passes over frames of other types, so this finds the waiting frame even when
        // something else arrives before it.
        const auto waiting = client.ReadUntil("m");
        if (!waiting) throw std::runtime_error("no WAITING_FOR_MATCH");
        const auto start = client.ReadUntil("l");
        if (!start) throw std::runtime_error("no MATCH_START");
        return MsgPacket(std::string_view(*start));
    }

    // The GAME_UPDATE that ends the match, after the clock's.
    static MsgPacket Ended(RawClient& client) {
        // Clock updates and the final one share a type. Field 4 is "0" while the match runs and
        // "1" at its end, so earlier updates are discarded. When ReadUntil returns nothing, the
        // loop stops and the throw reports it.
        while (const auto update = client.ReadUntil("k")) {
            MsgPacket packet{std::string_view(*update)};
            if (packet.GetField(4) == "1") return packet;
        }
        throw std::runtime_error("the match did not end");
    }

    // Every frame that arrives within the time.
    static std::vector<MsgPacket> Collect(RawClient& client, std::chrono::milliseconds time) {
        std::vector<MsgPacket> packets;
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The deadline can pass after the loop test, and the cast cuts anything below a
            // millisecond to 0. The minimum of 1 ms keeps the timeout positive.
            const auto frame = client.ReadFrame(std::max(left, 1ms));
            // No frame means that the remaining time has run out or nothing more can be read, so
            // what was gathered so far is returned.
            if (!frame) break;
            packets.emplace_back(std::string_view(*frame));
        }
        return packets;
    }

    static size_t CountOf(const std::vector<MsgPacket>& kPackets, T eType) {
        return static_cast<size_t>(
            std::count_if(kPackets.begin(), kPackets.end(), [eType](const MsgPacket& p) { return p.Type == eType; }));
    }

    // Changes a stored account with the server stopped, then starts it again.
    void EditAccount(const std::string& strUDID, const std::function<void(Account&)>& fnEdit, bool bDev) {
        m_pServer->Stop();
        {
            // The block closes the store before the server opens the same directory again.
            AccountStore store(m_kData.Path());
            // The result is dereferenced unchecked, so the identity must have logged in at least
            // once before its account is edited.
            Account account = *store.FindByIdentity(strUDID);
            fnEdit(account);
            store.Save(account);
        }
        // Clients from before the restart have lost their connection, so tests have to call Player
        // again afterwards.
        StartServer(Options(bDev));
    }
};

// The members stand in the order of the roster entry's fields, which ReadRoster relies on when it
// fills them by position. A negative Level marks a bot.
struct RosterHero {
    std::string Nickname;
    int32_t Id, Class, Team, Spawn, Level;
};

// Entries end with '|' and their six fields are separated by '$'. For example "Anna$1$2$44$0$1|"
// gives one hero with id 1, class 2, team 44, spawn 0 and level 1. An empty roster gives an empty
// list.
std::vector<RosterHero> ReadRoster(const std::string& strRoster) {
    std::vector<RosterHero> heroes;
    size_t at = 0;
    for (size_t bar = strRoster.find('|'); bar != std::string::npos; bar = strRoster.find('|', at)) {
        std::vector<std::string> f;
        std::string entry = strRoster.substr(at, bar - at);
        // Cuts one field off the front per round. What remains has no '$' and is the last field,
        // added after the loop.
        for (size_t d = entry.find('$'); d != std::string::npos; d = entry.find('$')) {
            f.push_back(entry.substr(0, d));
            entry.erase(0, d + 1);
        }
        f.push_back(entry);
        // Guards the indexing up to f[5] on the next line.
        if (f.size() != 6) throw std::runtime_error("roster entry of " + std::to_string(f.size()) + " fields");
        heroes.push_back({f[0], std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])});
        at = bar + 1;
    }
    // After the last '|' the position equals the length, so any text left over means that an entry
    // was not closed.
    if (at != strRoster.size()) throw std::runtime_error("roster does not end with '|'");
    return heroes;
}

// Reads with ReadFrame throughout, so an extra or reordered frame fails the test. The expected
// sequence is waiting, start, one status per hero, then the first clock update.
TEST_F(MatchFlowTest, PracticeStartsAtOnceWithTheRequestedClassAndEveryHeroReadyToMove) {
    StartServer(Options(false));
    auto me = Player("practice1", "WIZARD");
    Request(*me, "PRACTICE", "Anna", "PRIEST");

    const MsgPacket waiting(std::string_view(*me->ReadFrame()));
    ASSERT_EQ(waiting.Type, T::WAITING_FOR_MATCH) << "sent first, before the burst of the match start";
    EXPECT_EQ(waiting.ClientID(), me->ID());
    EXPECT_EQ(waiting.GetField(1), "5");
    // Either arena is accepted, and the start frame must then name the same one.
    const std::string map = waiting.GetField(2);
    EXPECT_TRUE(map == "ArenaRuins" || map == "ArenaGrove") << map;

    const MsgPacket start(std::string_view(*me->ReadFrame()));
    ASSERT_EQ(start.Type, T::MATCH_START);
    EXPECT_EQ(start.FieldCount(), 8);
    EXPECT_GE(start.GetInt(1), 1) << "room id";
    EXPECT_EQ(start.GetField(2), "5");
    EXPECT_EQ(start.GetField(4), "3") << "points to win";
    EXPECT_EQ(start.GetField(5), map) << "the map WAITING_FOR_MATCH named";
    EXPECT_EQ(start.GetField(6), "0") << "a lone player drives the bots without being named";
    EXPECT_EQ(start.GetField(7), "0") << "a new player's bots are easy";
    const auto roster = ReadRoster(start.GetField(3));
    ASSERT_EQ(roster.size(), 2u);
    EXPECT_EQ(roster[0].Nickname, "Anna");
    EXPECT_EQ(roster[0].Id, me->ID());
    EXPECT_EQ(roster[0].Class, 2) << "the class of the request, not of the login";
    EXPECT_EQ(roster[0].Team, 44);
    EXPECT_EQ(roster[0].Level, 1);
    EXPECT_GE(roster[1].Id, FIRST_BOT_ID);
    EXPECT_EQ(roster[1].Team, 66);
    EXPECT_LT(roster[1].Level, 0) << "a bot";

    // The statuses may come in either order, so the ids are gathered in a set. Two statuses for
    // one hero would leave the set one short.
    std::set<int32_t> statused;
    for (size_t i = 0; i < roster.size(); ++i) {
        const MsgPacket status(std::string_view(*me->ReadFrame()));
        ASSERT_EQ(status.Type, T::STATUS_UPDATE) << status.ToString();
        // The id is copied from the frame itself because this line checks the other values. The
        // set comparison below checks the ids.
        EXPECT_EQ(status.ToString(), "{w" + status.GetField(0) + "_00000000_00000_1000_1000_10_5.00_0_0}");
        statused.insert(status.ClientID());
    }
    EXPECT_EQ(statused, (std::set<int32_t>{roster[0].Id, roster[1].Id}));
    EXPECT_EQ(*me->ReadFrame(), "{k" + Id(*me) + "_" + start.GetField(1) + "_180_180_0_0_0_0_0_n_none}");
}

TEST_F(MatchFlowTest, TwoPlayersOfADuelShareOneRoomOnOppositeSides) {
    // Developer mode is needed because new accounts are level 1 and the duel opens at level 2.
    StartServer(Options(true));
    auto anna = Player("duel1");
    auto bob = Player("duel2");
    Request(*anna, "DUEL", "Anna");
    Request(*bob, "DUEL", "Bob", "SORCERER");
    const MsgPacket annaStart = Started(*anna);
    const MsgPacket bobStart = Started(*bob);
    EXPECT_EQ(annaStart.GetField(1), bobStart.GetField(1)) << "one room";
    EXPECT_EQ(annaStart.GetField(3), bobStart.GetField(3)) << "one roster for both";
    EXPECT_EQ(annaStart.GetField(6), "0");
    const auto roster = ReadRoster(annaStart.GetField(3));
    ASSERT_EQ(roster.size(), 2u) << "no bots";
    EXPECT_EQ(roster[0].Id, anna->ID());
    EXPECT_EQ(roster[0].Team, 44);
    EXPECT_EQ(roster[1].Id, bob->ID());
    EXPECT_EQ(roster[1].Team, 66);
    // The request's SORCERER is class 4, which replaces the WIZARD that Player logs in with by
    // default.
    EXPECT_EQ(roster[1].Class, 4);
}

TEST_F(MatchFlowTest, BotsFillTheRoomOnlyAfterTheWaitWithThePlayersOnOneSide) {
    StartServer(Options(false));
    auto anna = Player("fill1");
    auto bob = Player("fill2");
    Request(*anna, "DEATHMATCH", "Anna");
    Request(*bob, "DEATHMATCH", "Bob");
    ASSERT_TRUE(anna->ReadUntil("m"));
    ASSERT_TRUE(bob->ReadUntil("m"));
    // Half of the 400 ms fill wait, so a start seen here would have come too early.
    EXPECT_TRUE(anna->Silent(200ms)) << "two of four seats wait for more players first";
    const MsgPacket start(std::string_view(*anna->ReadUntil("l")));
    const auto roster = ReadRoster(start.GetField(3));
    ASSERT_EQ(roster.size(), 4u);
    EXPECT_EQ(start.GetField(5), "ArenaColosseum");
    EXPECT_EQ(start.GetField(4), "4");
    // A missing team starts at 0, and the count rises after each comparison. The first hero of a
    // side must therefore have spawn 0 and the second spawn 1.
    std::map<int32_t, int32_t> spawnsTaken;
    for (const RosterHero& hero : roster) {
        const bool bot = hero.Id >= FIRST_BOT_ID;
        EXPECT_EQ(bot, hero.Level < 0) << hero.Nickname;
        EXPECT_EQ(hero.Team, bot ? 66 : 44) << "players together against the bots: " << hero.Nickname;
        EXPECT_EQ(spawnsTaken[hero.Team]++, hero.Spawn) << "start points counted per side";
    }
    EXPECT_EQ(start.GetField(6), Id(*anna)) << "one of two teammates drives the bots";
    EXPECT_EQ(MsgPacket(std::string_view(*bob->ReadUntil("l"))).GetField(1), start.GetField(1));
}

// Anna and Bob share a duel, Carl is in a practice room of his own and Dora is logged in without a
// match, so both kinds of outsider are covered.
TEST_F(MatchFlowTest, MovesReachTheOtherPlayersOfTheRoomOnly) {
    StartServer(Options(true));
    auto anna = Player("move1");
    auto bob = Player("move2");
    auto carl = Player("move3");
    auto dora = Player("move4");
    Request(*anna, "DUEL");
    Request(*bob, "DUEL");
    Request(*carl, "PRACTICE");
    Started(*anna);
    Started(*bob);
    Started(*carl);

    anna->Send("{o" + Id(*anna) + "_1.50_-2.25_40}");
    EXPECT_EQ(bob->ReadUntil("o"), "{o" + Id(*anna) + "_1.50_-2.25_40}");
    anna->Send("{o" + Id(*anna) + "_100.00_0.00_40}");  // far beyond a hero's walk
    // This move has a coordinate that is not a number, and the next one has a negative round trip.
    anna->Send("{o" + Id(*anna) + "_abc_0.00_40}");
    anna->Send("{o" + Id(*anna) + "_2.00_-2.00_-5}");
    carl->Send("{o" + Id(*carl) + "_3.00_3.00_10}");
    dora->Send("{o" + Id(*dora) + "_4.00_4.00_10}");
    // A valid move about 0.56 units from the last accepted one. Its value 41 makes it
    // recognisable: had one of Anna's bad moves been relayed, Bob would have read that one first.
    anna->Send("{o" + Id(*anna) + "_2.00_-2.00_41}");
    EXPECT_EQ(bob->ReadUntil("o"), "{o" + Id(*anna) + "_2.00_-2.00_41}") << "implausible and malformed moves dropped";

    // Catches late frames, including an echo to Anna and anything that Carl or Dora caused on
    // their separate connections.
    for (RawClient* client : {anna.get(), bob.get(), carl.get(), dora.get()}) {
        EXPECT_EQ(CountOf(Collect(*client, 300ms), T::MOVE), 0u) << "client " << client->ID();
    }
}

// ByPacket chooses between sending a leave frame and closing the socket. Told is the message type
// the remaining player must receive for it.
struct Departure {
    const char* Name;
    bool ByPacket;
    T Told;
};

TEST_F(MatchFlowTest, TheLastPlayerOfASideLeavingOrDroppingWinsTheMatchForTheOther) {
    StartServer(Options(true));
    for (const Departure& d : {Departure{"leave", true, T::MATCH_LEFT}, Departure{"drop", false, T::DISCONNECT}}) {
        SCOPED_TRACE(d.Name);
        auto anna = Player(std::string("quit") + d.Name);
        auto bob = Player(std::string("stay") + d.Name);
        Request(*anna, "DUEL");
        Request(*bob, "DUEL");
        const std::string room = Started(*anna).GetField(1);
        Started(*bob);
        // Taken now because the drop case resets the pointer, and the id is needed again
        // afterwards.
        const std::string annaId = Id(*anna);
        if (d.ByPacket) {
            anna->Send("{h" + annaId + "}");
            EXPECT_TRUE(anna->ReadUntil("j")) << "its profile shows the loss";
            // Longer than one second, the interval of the clock updates, so a player still
            // attached to a running room would receive at least one.
            const auto afterLeave = Collect(*anna, 1200ms);
            EXPECT_EQ(CountOf(afterLeave, T::MATCH_LEFT), 0u) << "the leaver is not told of itself";
            EXPECT_EQ(CountOf(afterLeave, T::GAME_UPDATE), 0u) << "nor of the room it left";
        } else {
            // Destroying the client closes its socket without a leave frame.
            anna.reset();
        }
        const auto told = bob->ReadUntil(MsgPacket::GetType(d.Told));
        EXPECT_EQ(told, "{" + std::string(MsgPacket::GetType(d.Told)) + annaId + "}");
        const MsgPacket end = Ended(*bob);
        EXPECT_EQ(end.GetField(1), room);
        EXPECT_EQ(end.GetField(4), "1") << "ended";
        EXPECT_EQ(end.GetField(5), "4") << "winotherteamleft";
        // ReadFrame instead of ReadUntil, because the profile must be the very next frame after
        // the end.
        EXPECT_EQ(MsgPacket(std::string_view(*bob->ReadFrame())).Type, T::UPDATE_PLAYER_DATA) << "right after the end";
        EXPECT_EQ(CountOf(Collect(*bob, 1200ms), T::GAME_UPDATE), 0u) << "the room is gone";
    }
}

TEST_F(MatchFlowTest, APlayerLeavingBesideATeammateLeavesTheMatchRunning) {
    StartServer(Options(false));
    auto anna = Player("team1");
    auto bob = Player("team2");
    Request(*anna, "DEATHMATCH");
    Request(*bob, "DEATHMATCH");
    Started(*anna);
    Started(*bob);
    anna->Send("{h" + Id(*anna) + "}");
    EXPECT_EQ(bob->ReadUntil("i"), "{i" + Id(*anna) + "}");
    // The window exceeds one clock second, so at least one update has to fall inside it if the
    // match goes on.
    const auto after = Collect(*bob, 1300ms);
    ASSERT_GE(CountOf(after, T::GAME_UPDATE), 1u) << "the clock still runs";
    for (const MsgPacket& p : after) {
        if (p.Type == T::GAME_UPDATE) {
            EXPECT_EQ(p.GetField(4), "0") << p.ToString();
        }
    }
}

TEST_F(MatchFlowTest, LeavingTheQueueCancelsTheRequest) {
    StartServer(Options(false));
    auto anna = Player("queue1");
    Request(*anna, "DEATHMATCH");
    ASSERT_TRUE(anna->ReadUntil("m"));
    anna->Send("{h" + Id(*anna) + "}");
    // Twice the fill wait. A request still in the queue would have been given bots and started by
    // then.
    EXPECT_EQ(CountOf(Collect(*anna, 800ms), T::MATCH_START), 0u);
    anna->Send("{h" + Id(*anna) + "}");
    // The answered ping shows that the second leave did not cost the player the connection.
    anna->Send("{b" + Id(*anna) + "_0}");
    EXPECT_EQ(anna->ReadUntil("c"), "{c" + Id(*anna) + "}") << "a leave with nothing to leave is ignored";
}

// Normal is the outcome on an ordinary server. The outcome on a developer server is worked out in
// the loop.
struct UnlockCase {
    const char* Mode;
    const char* Class;
    bool Normal;
};

TEST_F(MatchFlowTest, ModesAndClassesOpenByLevelAndUnlockExceptOnADeveloperServer) {
    StartServer(Options(false));
    // Logs in once so that the account exists for EditAccount. The client is gone at the end of
    // the statement.
    Player("locked1");
    // Level 1; the priest is locked; the fixture opens the duel at level 2 and has no brawl and a warsong to come.
    EditAccount(
        "locked1",
        [](Account& a) {
            // The second flag is the priest's, although the class number sent for a priest is 2,
            // so the flags cannot be looked up by that number.
            a.Unlocks = {true, false, true, true};
        },
        false);
    const UnlockCase cases[] = {
        {"PRACTICE", "WIZARD", true}, {"PRACTICE", "SHAMAN", true},   {"PRACTICE", "PRIEST", false},
        {"DUEL", "WIZARD", false},    {"DEATHMATCH", "WIZARD", true}, {"WARSONG", "WIZARD", false},
        {"BRAWL", "WIZARD", false},   {"Invalid", "WIZARD", false},   {"PRACTICE", "ALL_CLASSES", false},
    };
    for (bool dev : {false, true}) {
        // The edit changes nothing. It is called for its restart, which brings the server back in
        // developer mode with the same account.
        if (dev)
            EditAccount(
                "locked1", [](Account&) {}, true);
        for (const UnlockCase& c : cases) {
            SCOPED_TRACE(std::string(c.Mode) + " " + c.Class + (dev ? " on a developer server" : ""));
            // Each case logs in again, so a match opened by the case before is not carried along.
            auto client = Player("locked1");
            Request(*client, c.Mode, "Anna", c.Class);
            // These two stay refused even in developer mode, since one names no mode and the other
            // no single class.
            const bool invalid = std::string(c.Mode) == "Invalid" || std::string(c.Class) == "ALL_CLASSES";
            const bool expected = dev ? !invalid : c.Normal;
            // A refused request gets no waiting frame, so it shows only as a timeout. An accepted
            // one is answered at once, without the fill wait.
            EXPECT_EQ(client->ReadUntil("m", 400ms).has_value(), expected);
        }
    }
    EditAccount(
        "locked1", [](Account& a) { a.PlayerLevel = 2; }, false);
    auto client = Player("locked1");
    Request(*client, "DUEL");
    EXPECT_TRUE(client->ReadUntil("m", 400ms)) << "the duel opens at level 2";
}

TEST_F(MatchFlowTest, TheEndPaysAndTheRewardsOutliveARestart) {
    ServerOptions options = Options(true);
    // One second, so that the clock ends the match and the result is a draw.
    options.Rules.Match.Practice.MatchSeconds = 1;
    StartServer(options);
    {
        auto anna = Player("reward1");
        Request(*anna, "PRACTICE");
        const std::string room = Started(*anna).GetField(1);
        const MsgPacket end = Ended(*anna);
        // A draw pays 15 in a duel, and half of that in whole numbers is 7, for gold as well as
        // experience. The 1000 starting gold therefore becomes 1007.
        EXPECT_EQ(end.ToString(), "{k" + Id(*anna) + "_" + room + "_0_1_1_3_7_7_0_n_none}")
            << "a draw at the time, half pay in practice, no rating, no chest";
        const MsgPacket data(std::string_view(*anna->ReadFrame()));
        ASSERT_EQ(data.Type, T::UPDATE_PLAYER_DATA);
        EXPECT_EQ(data.GetField(3), "1007");
    }
    {
        auto winner = Player("reward2");
        auto leaver = Player("reward3");
        Request(*winner, "DUEL");
        Request(*leaver, "DUEL");
        Started(*winner);
        Started(*leaver);
        leaver->Send("{h" + Id(*leaver) + "}");
        const MsgPacket end = Ended(*winner);
        EXPECT_EQ(end.GetField(5), "4");
        EXPECT_EQ(end.GetField(6), "30") << "paid as a win";
        EXPECT_EQ(end.GetField(8), "20") << "the duel is ranked";
        EXPECT_EQ(end.GetField(10), "w") << "the first chest kind, in a free slot";
        // Reads on to the profile frame so that the match's end has been handled before the server
        // is stopped.
        ASSERT_TRUE(winner->ReadUntil("j"));
    }
    // The same server object is stopped and started again, and the values below are read through
    // new logins.
    m_pServer->Stop();
    m_pServer->Start();

    const auto profileOf = [this](const std::string& strUDID) {
        RawClient client(Port());
        const auto answer = Login(client, strUDID);
        if (!answer) throw std::runtime_error("login failed for " + strUDID);
        return answer->PlayerData;
    };
    const MsgPacket practiced = profileOf("reward1");
    EXPECT_EQ(practiced.GetField(3), "1007") << "gold";
    EXPECT_EQ(practiced.GetField(2), "7") << "experience";
    EXPECT_EQ(practiced.GetField(7), "1") << "games completed";
    const MsgPacket winner = profileOf("reward2");
    EXPECT_EQ(winner.GetField(6), "20") << "rating";
    EXPECT_EQ(winner.GetField(9), "w|-1|0") << "a locked chest in slot 0";
    const MsgPacket leaver = profileOf("reward3");
    // The leaver started at 0, so the lost rating has nothing to be taken from.
    EXPECT_EQ(leaver.GetField(6), "0") << "rating never below 0";
    EXPECT_TRUE(leaver.GetField(11).starts_with("0$0$1$")) << "kills, wins, losses: a leave is a loss";
}

}  // namespace
}  // namespace vornith::server::test
