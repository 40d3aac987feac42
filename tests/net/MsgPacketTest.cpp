/*
 * Pins down the text form of MsgPacket and the number and splitting helpers beneath it. A
 * handwritten code table is run through building, writing and parsing, so both directions must
 * agree with the table and not merely with each other. Parameterised cases then cover odd packet
 * texts and odd field values, where the expected result is an invalid packet or a neutral value.
 * The last tests call the wire helpers directly, including under a locale with a decimal comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/MsgPacket.h"
#include "net/WireText.h"

namespace vornith {
namespace {

using T = MsgPacket::MsgTypes;
using P = MsgPacket::WritePaths;

// One packet type as the table expects it: its enum number, the code that follows the opening
// brace, and whether it is written at once or queued. Number 28 has no row.
struct CodeRow {
    int Value;
    T Type;
    const char* Code;
    P WritePath;
};

// The server fixes these codes; kept here as written down, not derived from the codec.
const std::vector<CodeRow> kCodeTable = {
    {0, T::START, "a", P::Queued},
    {1, T::PING, "b", P::AtOnce},
    {2, T::PANG, "c", P::Queued},
    {3, T::DISCONNECT, "d", P::Queued},
    {4, T::CLASS_SELECT, "e", P::Queued},
    {5, T::CLASS_CONFIRM, "f", P::Queued},
    {6, T::MATCH_REQUEST, "g", P::Queued},
    {7, T::MATCH_LEAVE, "h", P::Queued},
    {8, T::MATCH_LEFT, "i", P::Queued},
    {9, T::MATCH_START, "l", P::Queued},
    {10, T::WAITING_FOR_MATCH, "m", P::Queued},
    {11, T::USER_JOINED_MATCH, "n", P::Queued},
    {12, T::MOVE, "o", P::AtOnce},
    {13, T::CHAT, "p", P::AtOnce},
    {14, T::BONUS_SPAWNED, "q", P::Queued},
    {15, T::BONUS_COLLECTED, "r", P::Queued},
    {16, T::START_CAST, "s", P::Queued},
    {17, T::STOP_CAST, "t", P::Queued},
    {18, T::END_CAST, "u", P::Queued},
    {19, T::SKILL_HIT, "v", P::Queued},
    {20, T::RESPAWN, "z", P::Queued},
    {21, T::RESTORE_HP, "y", P::Queued},
    {22, T::STATUS_UPDATE, "w", P::Queued},
    {23, T::GAME_UPDATE, "k", P::Queued},
    {24, T::UPDATE_PLAYER_DATA, "j", P::Queued},
    {25, T::MONITOR_DATA, "x", P::Queued},
    {26, T::CLIENT_VERSION_REJECT, "A", P::Queued},
    {27, T::SKILL_UPGRADE, "B", P::Queued},
    {29, T::CLIENT_BANNED, "D", P::Queued},
    {30, T::AWAY_NOTICE, "E", P::Queued},
    {31, T::AWAY_NOTICE_END, "F", P::Queued},
    {32, T::SOFT_PURCHASE, "G", P::Queued},
    {33, T::WATCH_ACHIEVEMENTS, "H", P::Queued},
    {34, T::FREE_GOLD, "I", P::Queued},
    {35, T::USERS_ONLINE_INFO, "L", P::AtOnce},
    {36, T::BOT_RANGE, "M", P::AtOnce},
    {37, T::FRIEND_STATUS, "N", P::AtOnce},
    {38, T::FRIEND_MATCH_REQUEST, "O", P::Queued},
    {39, T::NICKNAME_CHANGE, "P", P::AtOnce},
    {40, T::FRIEND_MATCH_REQUEST_DECLINE, "Q", P::Queued},
    {41, T::FRIEND_MATCH_REQUEST_ACCEPT, "R", P::Queued},
    {42, T::QUEST_COMPLETE, "S", P::Queued},
    {43, T::QUEST_REFRESH, "T", P::AtOnce},
    {44, T::QUEST_SPECIAL_REWARD, "U", P::Queued},
    {45, T::LEADERBOARDS, "V", P::AtOnce},
    {46, T::FLAG_RESPAWN, "Z", P::Queued},
    {47, T::FLAG_TAKEN, "X", P::Queued},
    {48, T::FLAG_DROPPED, "Y", P::Queued},
    {49, T::FLAG_CAPTURED, "W", P::Queued},
    {50, T::GPSTOKEN, "J", P::Queued},
    {51, T::ANALYTICS, "K", P::AtOnce},
    {52, T::DOUBLE_GOLD, "0", P::Queued},
    {53, T::FRIEND_REMOVE, "1", P::Queued},
    {54, T::GENERAL_CHAT, "2", P::AtOnce},
    {55, T::PROGRESSIVE_REWARD, "3", P::Queued},
    {56, T::PROGRESSIVE_REWARD_REFRESH, "4", P::Queued},
    {57, T::TIMED_CHEST_UNLOCK, "5", P::Queued},
    {58, T::TIMED_CHEST_OPEN, "6", P::Queued},
    {59, T::DEBUG_CHEAT, "7", P::Queued},
    {60, T::SKILL_EQUIP, "8", P::Queued},
    {61, T::USER_DIED, "9", P::Queued},
    {62, T::DEAL_PURCHASE, ":a", P::Queued},
    {63, T::DEALS_REFRESH, ":b", P::AtOnce},
    {64, T::TIMED_CHEST_SPEEDUP, ":c", P::Queued},
    {65, T::SEASON_REWARD, ":d", P::AtOnce},
};

TEST(MsgPacketCodes, EveryRowRoundTrips) {
    // Equal sizes make the table complete: a type added to the codec without a row here fails
    // before any row is compared.
    ASSERT_EQ(MsgPacket::TypesTable().size(), kCodeTable.size());
    for (const CodeRow& row : kCodeTable) {
        SCOPED_TRACE(row.Code);
        EXPECT_EQ(static_cast<int>(row.Type), row.Value);
        EXPECT_EQ(MsgPacket::GetType(row.Type), row.Code);
        EXPECT_EQ(MsgPacket::GetWritePath(row.Type), row.WritePath);

        T parsedType{};
        ASSERT_TRUE(MsgPacket::TryGetType(row.Code, parsedType));
        EXPECT_EQ(parsedType, row.Type);

        const MsgPacket outgoing(row.Type, "17_x");
        const std::string text = outgoing.ToString();
        // Put together by hand, so the writer is not checked against itself; the row ":a" expects
        // "{:a17_x}".
        std::string expected = "{";
        expected += row.Code;
        expected += "17_x}";
        EXPECT_EQ(text, expected);

        const MsgPacket incoming(text);
        ASSERT_FALSE(incoming.invalidPacket);
        EXPECT_EQ(incoming.Type, row.Type);
        EXPECT_EQ(incoming.Data, "17_x");
        // The payload splits at '_', and the first field doubles as the client ID.
        EXPECT_EQ(incoming.m_Fields, (std::vector<std::string>{"17", "x"}));
        EXPECT_EQ(incoming.ClientID(), 17);
    }
}

TEST(MsgPacketCodes, CodesAreDistinctAndCaseSensitive) {
    std::set<std::string> codes;
    // The second member of insert's result is false for a code already in the set, so a duplicate
    // is reported by name.
    for (const CodeRow& row : kCodeTable) EXPECT_TRUE(codes.insert(row.Code).second) << row.Code;
    EXPECT_EQ(MsgPacket(std::string_view("{a1}")).Type, T::START);
    EXPECT_EQ(MsgPacket(std::string_view("{A1}")).Type, T::CLIENT_VERSION_REJECT);
}

TEST(MsgPacketCodes, UnknownCodesHaveNoType) {
    // Starts as a real type so that the check after the loop can show that failed lookups leave
    // the output argument untouched.
    T type = T::PING;
    // Besides unused codes, this covers the ':' prefix without its letter, and "ab", which must
    // not match on its first letter alone.
    for (const char* code : {"C", ":q", ":", "", "ab", "::"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(MsgPacket::TryGetType(code, type));
    }
    EXPECT_EQ(type, T::PING);
    // 28 is the gap in the table and 1000 lies past its last number; both give an empty code.
    EXPECT_EQ(MsgPacket::GetType(static_cast<T>(28)), "");
    EXPECT_EQ(MsgPacket::GetType(static_cast<T>(1000)), "");
}

// A packet text with what parsing must make of it. For rows marked Invalid the remaining members
// are placeholders and are not compared.
struct ParseCase {
    const char* Text;
    bool Invalid;
    T Type;
    const char* Data;
    std::vector<std::string> Fields;
};

// GoogleTest finds this overload by argument type and names a failing case by its text instead of
// dumping the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

class MsgPacketParse : public testing::TestWithParam<ParseCase> {};

TEST_P(MsgPacketParse, GivesTypeDataAndFields) {
    const ParseCase& c = GetParam();
    const MsgPacket packet{std::string_view(c.Text)};
    ASSERT_EQ(packet.invalidPacket, c.Invalid);
    // An invalid packet promises nothing about its type, data or fields here.
    if (c.Invalid) return;
    EXPECT_EQ(packet.Type, c.Type);
    EXPECT_EQ(packet.Data, c.Data);
    EXPECT_EQ(packet.m_Fields, c.Fields);
    EXPECT_EQ(packet.ConnectionType, ConnectionTypes::Tcp);
}

// The rows cover one- and two-character codes, trimming, stray braces and texts cut short. Braces
// go before the trim: "3_{_}" becomes "3__", which loses two characters and leaves "3". An empty
// field in the middle survives, an empty payload still counts as one empty field, and a missing
// closing brace is accepted. A second opening brace right where the code belongs makes the packet
// invalid.
INSTANTIATE_TEST_SUITE_P(
    Texts, MsgPacketParse,
    testing::Values(
        ParseCase{"{c5}", false, T::PANG, "5", {"5"}},
        ParseCase{"{:b17}", false, T::DEALS_REFRESH, "17", {"17"}},
        ParseCase{"{:q17}", true, {}, "", {}},
        ParseCase{"{L17_120_30_50_40}", false, T::USERS_ONLINE_INFO, "17_120_30_50_40", {"17", "120", "30", "50", "40"}},
        // A trailing delimiter takes the character before it along.
        ParseCase{"{p3_ab_}", false, T::CHAT, "3_a", {"3", "a"}},
        ParseCase{"{p3__}", false, T::CHAT, "3", {"3"}},
        ParseCase{"{p_}", false, T::CHAT, "", {""}},
        // Braces vanish wherever they stand.
        ParseCase{"{p3_a{b}c}", false, T::CHAT, "3_abc", {"3", "abc"}},
        ParseCase{"{:a{1}_2}", false, T::DEAL_PURCHASE, "1_2", {"1", "2"}},
        ParseCase{"{p3_{_}}", false, T::CHAT, "3", {"3"}},
        ParseCase{"{o1__2}", false, T::MOVE, "1__2", {"1", "", "2"}},
        ParseCase{"{a}", false, T::START, "", {""}},
        ParseCase{"{:d}", false, T::SEASON_REWARD, "", {""}},
        ParseCase{"{a17", false, T::START, "17", {"17"}},
        ParseCase{"", true, {}, "", {}},
        ParseCase{"{", true, {}, "", {}},
        ParseCase{"{:", true, {}, "", {}},
        ParseCase{"{}", true, {}, "", {}},
        ParseCase{"{:}", true, {}, "", {}},
        ParseCase{"{C1}", true, {}, "", {}},
        ParseCase{"{{a1}", true, {}, "", {}}));

// Building differs from parsing in where the fields come from: here they are split from the
// untrimmed payload, while a parsed packet's fields match its trimmed Data.
TEST(MsgPacketBuild, SplitsRawPayloadAndTrimsData) {
    const MsgPacket chat(T::CHAT, "17_2");
    EXPECT_EQ(chat.ToString(), "{p17_2}");
    EXPECT_EQ(chat.m_Fields, (std::vector<std::string>{"17", "2"}));

    EXPECT_EQ(MsgPacket(T::PING, "17_42").ToString(), "{b17_42}");

    // Fields keep everything; only Data loses the last two characters.
    const MsgPacket trailing(T::CHAT, "3_ab_");
    // "3_ab_" ends in the delimiter, so the delimiter and the 'b' before it are dropped.
    EXPECT_EQ(trailing.Data, "3_a");
    EXPECT_EQ(trailing.m_Fields, (std::vector<std::string>{"3", "ab", ""}));
    // The text is written from Data, not from the fields, so the receiver sees the trimmed form.
    EXPECT_EQ(trailing.ToString(), "{p3_a}");

    // Starts non-empty to show that AppendTo adds to the buffer and keeps what is already there.
    std::string out = "x";
    chat.AppendTo(out);
    EXPECT_EQ(out, "x{p17_2}");
}

TEST(MsgPacketFields, OutOfRangeReadsAreNeutral) {
    // Only index 0 exists, so index 1 is just past the end and -1 lies before the start; each
    // reader must return its zero, empty or false value.
    const MsgPacket packet{std::string_view("{c5}")};
    EXPECT_EQ(packet.ClientID(), 5);
    EXPECT_EQ(packet.GetInt(1), 0);
    EXPECT_EQ(packet.GetField(1), "");
    EXPECT_EQ(packet.GetField(-1), "");
    EXPECT_EQ(packet.GetFloat(1), 0.0f);
    EXPECT_FALSE(packet.GetBool(1));
    EXPECT_EQ(packet.FieldCount(), 1);
}

// One field text and what the integer, float and boolean readers must each make of it.
struct FieldCase {
    const char* Field;
    int32_t Int;
    float Float;
    bool Bool;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.Field << '"'; }

class MsgPacketFieldReaders : public testing::TestWithParam<FieldCase> {};

TEST_P(MsgPacketFieldReaders, ReadOneField) {
    const FieldCase& c = GetParam();
    // The leading "1_" puts the tested text at index 1. The packet is built, not parsed, so an
    // empty field stays: "1_" gives the fields "1" and "", where parsing would have trimmed it.
    const MsgPacket packet(T::CHAT, std::string("1_") + c.Field);
    EXPECT_EQ(packet.GetInt(1), c.Int);
    // Exact comparison works because the expected literal rounds to the same float as the text;
    // 2147483647 becomes 2147483648 in both.
    EXPECT_EQ(packet.GetFloat(1), c.Float);
    EXPECT_EQ(packet.GetBool(1), c.Bool);
}

// In these rows a field is true exactly when it reads as an integer above zero, so "2" is true
// while "-1", "true" and "12.50" are not. One past the largest int32 reads as 0 but is still a
// valid float. A text must be a number from end to end: "3x" gives 0, not 3. One leading '+' is
// accepted, a second sign is not.
INSTANTIATE_TEST_SUITE_P(
    Values, MsgPacketFieldReaders,
    testing::Values(FieldCase{"2", 2, 2.0f, true}, FieldCase{"1", 1, 1.0f, true}, FieldCase{"0", 0, 0.0f, false},
                    FieldCase{"-1", -1, -1.0f, false}, FieldCase{"true", 0, 0.0f, false},
                    FieldCase{"", 0, 0.0f, false}, FieldCase{"+7", 7, 7.0f, true}, FieldCase{"+-7", 0, 0.0f, false},
                    FieldCase{"2147483647", 2147483647, 2147483647.0f, true},
                    FieldCase{"2147483648", 0, 2147483648.0f, false}, FieldCase{"-2147483648", INT32_MIN, -2147483648.0f, false},
                    FieldCase{"12.50", 0, 12.5f, false}, FieldCase{"-0.25", 0, -0.25f, false},
                    FieldCase{"1,5", 0, 0.0f, false}, FieldCase{"3x", 0, 0.0f, false},
                    FieldCase{"nan", 0, 0.0f, false}, FieldCase{"inf", 0, 0.0f, false},
                    FieldCase{"1e50", 0, 0.0f, false}, FieldCase{"0x10", 0, 0.0f, false}));

TEST(WireNumbers, DecimalsHaveTwoDigitsAfterThePoint) {
    EXPECT_EQ(wire::FormatDecimal(12.5f), "12.50");
    EXPECT_EQ(wire::FormatDecimal(0.0f), "0.00");
    // Extra digits are rounded, not cut off: -3.256 gives -3.26, where cutting would give -3.25.
    EXPECT_EQ(wire::FormatDecimal(-3.256f), "-3.26");
    EXPECT_EQ(wire::FormatDecimal(90.0f), "90.00");
    std::string out = "x=";
    wire::AppendDecimal(out, 7.0f);
    EXPECT_EQ(out, "x=7.00");
}

TEST(WireNumbers, SplitKeepsEmptyPieces) {
    // Two delimiters always make three pieces, even side by side; by the same rule an empty text
    // is one empty piece, not none.
    EXPECT_EQ(wire::Split("a$$b", '$'), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(wire::Split("", '$'), (std::vector<std::string_view>{""}));
    EXPECT_EQ(wire::Split("1-3-12", '-'), (std::vector<std::string_view>{"1", "3", "12"}));
}

// A player whose device uses ',' as the decimal point must still send and read '.'.
TEST(WireNumbers, IndependentOfTheUsersLocale) {
    // Locale names differ between systems, and constructing one that is not installed throws
    // runtime_error, so the loop tries the next name.
    std::locale commaLocale;
    bool found = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE", "fr_FR"}) {
        try {
            commaLocale = std::locale(name);
            found = true;
            break;
        } catch (const std::runtime_error&) {
        }
    }
    // Without a comma locale the test could not tell a locale-dependent conversion from an
    // independent one, so it is skipped rather than passed.
    if (!found) GTEST_SKIP() << "no locale with ',' as decimal point is installed (e.g. de_DE.UTF-8)";

    const std::locale previous = std::locale::global(commaLocale);
    // Setting a named global C++ locale also sets the C locale; this confirms that C functions now
    // see the comma too.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    const std::string formatted = wire::FormatDecimal(12.5f);
    float parsed = 0.0f;
    const bool parsedDot = wire::ParseFloat("3.25", parsed);
    float comma = 0.0f;
    // "3,25" is how this locale writes the number, yet it must be refused.
    const bool parsedComma = wire::ParseFloat("3,25", comma);
    // Takes the same check through a whole packet: field 1 of "17_12.50" is "12.50".
    const float fieldValue = MsgPacket(std::string_view("{o17_12.50}")).GetFloat(1);
    // The results are gathered first and compared after the restore, so a failed comparison below
    // does not leave the comma locale set for later tests.
    std::locale::global(previous);

    EXPECT_EQ(formatted, "12.50");
    EXPECT_TRUE(parsedDot);
    EXPECT_EQ(parsed, 3.25f);
    EXPECT_FALSE(parsedComma);
    EXPECT_EQ(fieldValue, 12.5f);
}

}  // namespace
}  // namespace vornith
