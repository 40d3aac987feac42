/*
 * Drives a live server through raw sockets and checks the login exchange from the start frame to
 * the profile or the refusal. A client reads the start frame, which carries its id, then sends a
 * select frame with version, identity, nickname, class and friend token. Success yields a
 * ClassConfirm and a PlayerData packet, and the tests read both by field index. Refusals and
 * dropped packets are checked with hand-written frames and the server's counters. The shared
 * fixture starts a server before each of its tests, while the shipped-content test builds its own.
 */
#include <algorithm>
#include <set>
#include <sstream>

#include "ServerTestSupport.h"
#include "net/WireText.h"
#include "server/AdminCommands.h"
#include "server/Content.h"

namespace vornith::server::test {
namespace {

using T = MsgPacket::MsgTypes;

class LoginTest : public ServerFixture {
protected:
    void SetUp() override { StartServer(); }
};

// std::stoll throws on text that does not start with a number, so a malformed field fails the test
// instead of being compared as 0.
int64_t Number(const MsgPacket& p, int i) { return std::stoll(p.GetField(i)); }

// Both ends of the range are included. Empty text gives false, so a name that stops right after
// "Guest-" does not pass as numbered.
bool AllDigitsIn(std::string_view text, char cLow, char cHigh) {
    for (char c : text) {
        if (c < cLow || c > cHigh) return false;
    }
    return !text.empty();
}

// One of A-H or Z and five digits from 1 to 8, as clients make them.
bool IsClientStyleToken(const std::string& token) {
    // The length is tested first, which makes token[0] and substr(1) valid for what follows.
    // "B55555" passes, while "B5-5" already fails on its length of 4.
    return token.size() == 6 && std::string_view("ABCDEFGHZ").find(token[0]) != std::string_view::npos &&
           AllDigitsIn(std::string_view(token).substr(1), '1', '8');
}

TEST_F(LoginTest, StartCarriesTheIdAndTheWholeConfigurationTable) {
    RawClient client(Port());
    // The whole body is spelled out, braces included, so a changed order or number format fails
    // too. The id is 1 because this is the first connection to a new server.
    const std::string body =
        "{a1_gcd-1.5$bshp-1000$hpxlv-50$pwxlv-2$xprate-100$duelul-2$upclv-10$upcmaxxp-2000$upcgc-10$sltreq3-5$"
        "wct-3600$sct-10800$gct-28800$?ssrwtop-Gems:50!Cards:20}";
    // Raw bytes are read here instead of ReadStart so that the length prefix itself can be
    // checked.
    const auto header = client.ReadBytes(4);
    ASSERT_TRUE(header);
    // Low byte first: the body has 156 characters, so the header is 9C 00 00 00. The two upper
    // bytes are fixed at 0, which holds for bodies below 65536 bytes.
    const std::string expectedHeader{static_cast<char>(body.size() & 0xFF), static_cast<char>(body.size() >> 8), 0, 0};
    EXPECT_EQ(*header, expectedHeader) << "4-byte little-endian length";
    EXPECT_EQ(client.ReadBytes(body.size()), body);

    // The first client is still connected, so the second id is handed out beside a live one.
    RawClient second(Port());
    const MsgPacket start(second.ReadStart());
    EXPECT_EQ(start.GetField(0), "2") << "every connection gets a fresh id";
}

TEST_F(LoginTest, ANewAccountGetsTheStartingProfileFieldByField) {
    RawClient client(Port());
    const auto answer = Login(client, "a3k0x8m2b7y1c5z", "Guest-123", "PRIEST", "C12345");
    ASSERT_TRUE(answer);
    const MsgPacket& confirm = answer->ClassConfirm;
    ASSERT_EQ(confirm.Type, T::CLASS_CONFIRM);
    // The count is asserted before the fields are read, so a shorter packet stops the test here.
    ASSERT_EQ(confirm.FieldCount(), 22);
    EXPECT_EQ(confirm.GetField(0), "1");
    EXPECT_EQ(confirm.GetField(1), "Guest-123");
    EXPECT_EQ(confirm.GetField(2), "C12345");
    EXPECT_EQ(confirm.GetField(3), "2") << "PRIEST";
    EXPECT_EQ(confirm.GetField(4), "local");
    EXPECT_EQ(confirm.GetField(5), "0") << "not a payer";
    EXPECT_EQ(confirm.GetField(6), "30") << "quest points for the special reward";
    EXPECT_EQ(confirm.GetField(7), "w") << "the first chest kind";
    EXPECT_EQ(confirm.GetField(8), "0");
    // The field is a countdown in seconds, so 60 seconds of slack cover the time between building
    // the profile and this check.
    EXPECT_NEAR(Number(confirm, 9), 86400, 60) << "quests refresh in a day";
    EXPECT_EQ(confirm.GetField(10), "0");
    EXPECT_EQ(confirm.GetField(11), "0");
    EXPECT_EQ(confirm.GetField(12), "0");
    EXPECT_EQ(confirm.GetField(13), "0-1-0$1-1-0$2-1-0$10-1-0$16-1-0$17-1-0$18-1-0$22-1-0$26-1-0$27-1-0$500-1-0")
        << "level-1 cards of every starting spell";
    // For example 301:22 is slot 1 of class 3 holding spell 22, and 200:17 is slot 0 of class 2.
    EXPECT_EQ(confirm.GetField(14), "0:10!1:16!100:0!101:1!102:2!200:17!300:18!301:22!400:26!401:27!5400:500")
        << "every class's loadout under slot + 100 x class";

    // Deals: id:slot:product:cost:currency:quantity:purchased, one per placeholder slot, distinct cards.
    const std::map<std::string, int> rarity = {
        {"fireboltxp", 0}, {"frostboltxp", 1}, {"thunderboltxp", 2}, {"healxp", 0}, {"powerboostxp", 3}};
    // Both arrays are indexed by the rarity number from the map above. A frostboltxp deal has
    // rarity 1, so it offers 10 cards at 20 each and costs 200.
    const int quantity[] = {20, 10, 4, 1};
    const int price[] = {5, 20, 100, 1000};
    const auto deals = wire::Split(confirm.GetField(15), '$');
    ASSERT_EQ(deals.size(), 3u) << confirm.GetField(15);
    // Collects the products so that a repeated one shows up as a set smaller than three.
    std::set<std::string> products;
    const char* slots[] = {"a", "b", "c"};
    for (size_t i = 0; i < deals.size(); ++i) {
        const auto parts = wire::Split(deals[i], ':');
        ASSERT_EQ(parts.size(), 7u) << deals[i];
        EXPECT_FALSE(parts[0].empty());
        EXPECT_EQ(parts[1], slots[i]);
        const std::string product(parts[2]);
        // Must stay an ASSERT: rarity.at below would throw for a product that is not in the map.
        ASSERT_TRUE(rarity.count(product)) << product;
        products.insert(product);
        const int r = rarity.at(product);
        EXPECT_EQ(parts[3], std::to_string(quantity[r] * price[r]));
        EXPECT_EQ(parts[4], "0") << "gold";
        EXPECT_EQ(parts[5], std::to_string(quantity[r]));
        EXPECT_EQ(parts[6], "0") << "not purchased";
    }
    EXPECT_EQ(products.size(), 3u);
    EXPECT_EQ(confirm.GetField(16), "0") << "no what's-new popup";
    EXPECT_NEAR(Number(confirm, 17), 86400, 60);
    EXPECT_EQ(confirm.GetField(18), "0") << "chest speed-up available";
    EXPECT_NEAR(Number(confirm, 19), 14 * 86400, 60);
    EXPECT_EQ(confirm.GetField(20), "1") << "first season";
    EXPECT_EQ(confirm.GetField(21), "1") << "nothing to collect yet";

    const MsgPacket& data = answer->PlayerData;
    ASSERT_EQ(data.Type, T::UPDATE_PLAYER_DATA);
    ASSERT_EQ(data.FieldCount(), 12);
    EXPECT_EQ(data.GetField(0), "1");
    EXPECT_EQ(data.GetField(1), "1") << "level";
    EXPECT_EQ(data.GetField(2), "0") << "experience";
    EXPECT_EQ(data.GetField(3), "1000") << "gold";
    EXPECT_EQ(data.GetField(4), "50") << "gems";
    EXPECT_EQ(data.GetField(5), "1111") << "every class open";
    EXPECT_EQ(data.GetField(6), "0") << "rating";
    EXPECT_EQ(data.GetField(7), "0") << "games completed";
    const auto quests = wire::Split(data.GetField(8), '-');
    ASSERT_EQ(quests.size(), 3u) << data.GetField(8);
    // Which three of the four quests are given is left open. The test requires known ids, zero
    // values in the other two parts, and no repeats.
    std::set<std::string> questIds;
    for (const auto quest : quests) {
        const auto parts = wire::Split(quest, '=');
        ASSERT_EQ(parts.size(), 3u) << quest;
        EXPECT_TRUE((std::set<std::string_view>{"q00", "q01", "q02", "q03"}.count(parts[0]))) << quest;
        questIds.insert(std::string(parts[0]));
        EXPECT_EQ(parts[1], "0");
        EXPECT_EQ(parts[2], "0");
    }
    EXPECT_EQ(questIds.size(), 3u) << "three different quests";
    EXPECT_EQ(data.GetField(9), "n") << "no chests";
    EXPECT_EQ(data.GetField(10), "n") << "no friends";
    EXPECT_EQ(data.GetField(11), "0$0$0$0$0$0$0$0");
    EXPECT_EQ(TheServer().Stats().SessionsOnline, 1);
}

// Expected values are computed from the repository's own content instead of being typed in, so
// editing that content does not break the test. The data directory object is declared before the
// server and is therefore destroyed after it.
TEST(ShippedContentLoginTest, TheProfileFollowsTheShippedContent) {
    TempDir data;
    ServerOptions options = TestOptions(data.Path());
    options.ContentDir = RepositoryContentDir();
    Server server(options);
    server.Start();
    RawClient client(server.Port());
    const std::string start = client.ReadStart();
    EXPECT_EQ(start, "{a" + std::to_string(client.ID()) + "_" +
                         Content::Load(RepositoryContentDir()).Config().WireText() + "}");
    const auto answer = Login(client, "shipped1", "Guest-1", "WARLOCK");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->ClassConfirm.FieldCount(), 22);
    ASSERT_EQ(answer->PlayerData.FieldCount(), 12);
    EXPECT_EQ(answer->ClassConfirm.GetField(3), "3");
    const Content content = Content::Load(RepositoryContentDir());
    // The views in expected point into this string, so it must stay alive and unchanged until the
    // comparison.
    std::string loadout;
    for (const ClassRecord& cls : content.Classes()) {
        for (const auto& [slotKey, skill] : cls.StartingLoadout) {
            loadout += std::to_string(slotKey) + ":" + std::to_string(skill) + "!";
        }
    }
    std::vector<std::string_view> expected;
    for (auto entry : wire::Split(loadout, '!')) {
        // Each entry was written with a trailing '!', so the split ends with an empty piece that
        // has to be skipped.
        if (!entry.empty()) expected.push_back(entry);
    }
    std::vector<std::string_view> sent = wire::Split(answer->ClassConfirm.GetField(14), '!');
    // Both lists are sorted as text because the order of entries is not part of the check. Vectors
    // are kept instead of sets so that a duplicated entry still counts as a difference.
    std::sort(expected.begin(), expected.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, expected) << "every class's starting loadout, keyed as authored";
    EXPECT_EQ(wire::Split(answer->ClassConfirm.GetField(15), '$').size(), 3u);
}

TEST_F(LoginTest, ASecondLoginOfTheSameIdentityGetsItsStoredProfile) {
    // Declared outside the block so that the first answer outlives the connection it came from.
    std::optional<LoginAnswer> first;
    {
        RawClient client(Port());
        first = Login(client, "returning1", "Firstname", "WIZARD", "C11111");
        ASSERT_TRUE(first);
    }
    // Waits until the first session is gone. Without this the second login could overlap it and
    // exercise the takeover of a live session instead of a plain return.
    ASSERT_TRUE(Eventually([&] { return TheServer().Stats().SessionsOnline == 0; }));
    RawClient again(Port());
    const auto second = Login(again, "returning1", "Othername", "SHAMAN", "C22222");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->ClassConfirm.GetField(0), std::to_string(again.ID()));
    EXPECT_EQ(second->ClassConfirm.GetField(1), "Firstname") << "the stored nickname";
    EXPECT_EQ(second->ClassConfirm.GetField(2), "C11111") << "the stored friend token";
    EXPECT_EQ(second->ClassConfirm.GetField(3), "0") << "the class just selected";
    // The id and the class differ by design, and the countdown fields 9, 17 and 19 move with time,
    // so they are left out. Field 15 must match exactly, which means the deals are not drawn again
    // on a second login.
    for (int field : {6, 7, 8, 13, 14, 15, 20, 21}) {
        EXPECT_EQ(second->ClassConfirm.GetField(field), first->ClassConfirm.GetField(field)) << field;
    }
    // Starts at 1 because field 0 is the connection's id.
    for (int field = 1; field < 12; ++field) {
        EXPECT_EQ(second->PlayerData.GetField(field), first->PlayerData.GetField(field)) << field;
    }
}

TEST_F(LoginTest, ANewerLoginOfTheSameAccountTakesOver) {
    RawClient older(Port());
    ASSERT_TRUE(Login(older, "twodevices"));
    RawClient newer(Port());
    ASSERT_TRUE(Login(newer, "twodevices"));
    EXPECT_TRUE(older.WaitClosed());
    // Polled, because the count may pass through other values while the older session is being
    // removed.
    EXPECT_TRUE(Eventually([&] { return TheServer().Stats().SessionsOnline == 1; }));
    // A ping answered with "c" shows that the takeover closed the older connection and left this
    // one working.
    ASSERT_TRUE(newer.Send("{b" + std::to_string(newer.ID()) + "_0}"));
    EXPECT_TRUE(newer.ReadUntil("c"));
}

TEST_F(LoginTest, WrongVersionIsRejectedAndTheConnectionEnds) {
    // Tries the versions next to 23, which the other tests log in with, and one that is not a
    // number. Each needs its own client because the refusal closes the connection.
    for (const std::string& version : std::vector<std::string>{"22", "24", "x"}) {
        RawClient client(Port());
        client.ReadStart();
        const std::string id = std::to_string(client.ID());
        client.Send("{e" + id + "_" + version + "_oldclient_Guest-1_WIZARD_C12345}");
        EXPECT_EQ(client.ReadFrame(), "{A" + id + "}") << version;
        EXPECT_TRUE(client.WaitClosed()) << version;
    }
    EXPECT_EQ(TheServer().Stats().LoginsVersionRejected, 3u);
    EXPECT_EQ(TheServer().Stats().LoginsAccepted, 0u);
}

TEST_F(LoginTest, BannedIdentitiesAreRefusedUntilUnbanned) {
    {
        RawClient client(Port());
        ASSERT_TRUE(Login(client, "cheater7"));
    }
    std::ostringstream out;
    std::ostringstream err;
    // The command works on the data directory while the server runs, and the loop below expects
    // the ban to hold without a restart. The second ban shows that an identity needs no account to
    // be banned.
    ASSERT_EQ(admin::Ban(m_kData.Path(), "cheater7", out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "banned cheater7\n");
    ASSERT_EQ(admin::Ban(m_kData.Path(), "neverseen", out, err), 0) << err.str();

    for (const std::string& udid : std::vector<std::string>{"cheater7", "neverseen"}) {
        RawClient client(Port());
        client.ReadStart();
        const std::string id = std::to_string(client.ID());
        // Sent by hand so that the single refusal frame can be compared as a whole.
        client.Send("{e" + id + "_23_" + udid + "_Guest-1_WIZARD_C12345}");
        EXPECT_EQ(client.ReadFrame(), "{D" + id + "}") << udid;
        EXPECT_TRUE(client.WaitClosed()) << udid;
    }
    EXPECT_EQ(TheServer().Stats().LoginsBanned, 2u);

    ASSERT_EQ(admin::Unban(m_kData.Path(), "cheater7", out, err), 0);
    RawClient client(Port());
    EXPECT_TRUE(Login(client, "cheater7"));
}

TEST_F(LoginTest, ATakenOrMalformedFriendTokenIsReplaced) {
    RawClient first(Port());
    // This client stays connected and owns the token that the first case below asks for.
    ASSERT_TRUE(Login(first, "tokenowner", "Guest-1", "WIZARD", "B55555"));
    for (const auto& [udid, token] : std::vector<std::pair<std::string, std::string>>{
             {"tokenthief", "B55555"}, {"tokenbad", "B5-5"}, {"tokenlong", std::string(17, 'B')}}) {
        RawClient client(Port());
        const auto answer = Login(client, udid, "Guest-2", "WIZARD", token);
        ASSERT_TRUE(answer) << udid;
        const std::string given = answer->ClassConfirm.GetField(2);
        // Checked separately because "B55555" would itself pass the format test on the next line.
        EXPECT_NE(given, "B55555") << udid;
        EXPECT_TRUE(IsClientStyleToken(given)) << given;
    }
}

TEST_F(LoginTest, NewNicknamesAreCleanedAndGuestsNamed) {
    RawClient accented(Port());
    // The two UTF-8 bytes of the accented letter become one '?', not two, and the '$' is removed
    // because it separates fields inside frames.
    const auto answer = Login(accented, "accented1", "Ren\xc3\xa9$", "WIZARD");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->ClassConfirm.GetField(1), "Ren?") << "server frames are ASCII";

    RawClient nameless(Port());
    // Nothing is left of this nickname once the '$' signs are removed, which leads to the
    // generated guest name.
    const auto guest = Login(nameless, "nameless1", "$$", "WIZARD");
    ASSERT_TRUE(guest);
    const std::string& name = guest->ClassConfirm.GetField(1);
    EXPECT_EQ(name.substr(0, 6), "Guest-");
    // std::min keeps substr from throwing when the name is shorter than six characters. The empty
    // rest then fails in AllDigitsIn.
    EXPECT_TRUE(AllDigitsIn(name.substr(std::min<size_t>(6, name.size())), '0', '9')) << name;
}

TEST_F(LoginTest, InvalidSelectionsAreDroppedAndTheConnectionStays) {
    RawClient client(Port());
    client.ReadStart();
    const std::string id = std::to_string(client.ID());
    // In order: an empty identity, one with a space, one of 65 characters, and two class names
    // that cannot be selected.
    for (const std::string& select :
         {"{e" + id + "_23__Guest-1_WIZARD_C12345}", "{e" + id + "_23_has space_Guest-1_WIZARD_C12345}",
          "{e" + id + "_23_" + std::string(65, 'u') + "_Guest-1_WIZARD_C12345}",
          "{e" + id + "_23_gooduser_Guest-1_NECROMANCER_C12345}",
          "{e" + id + "_23_gooduser_Guest-1_ALL_CLASSES_C12345}"}) {
        client.Send(select);
    }
    // The ping is sent last on the same connection, so a reply to any of the five selections would
    // be read before its answer.
    client.Send("{b" + id + "_0}");
    EXPECT_EQ(client.ReadFrame(), "{c" + id + "}") << "nothing but the PANG comes back";
    EXPECT_EQ(TheServer().Stats().PacketsRejected, 5u);
    EXPECT_EQ(TheServer().Stats().LoginsAccepted, 0u);
    client.Send("{L" + id + "}");
    EXPECT_TRUE(client.Silent(200ms)) << "menu requests need a login";
    // The dropped request produces no frame to wait for, so the counter has to be polled.
    EXPECT_TRUE(Eventually([&] { return TheServer().Stats().PacketsBeforeLogin == 1; }));
}

}  // namespace
}  // namespace vornith::server::test
