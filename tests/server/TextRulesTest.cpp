/*
 * Pins down the text rules for names, identities, tokens, wire text and UTF-8 by example.
 * Nicknames are repaired where possible, while identities and tokens are accepted or refused as
 * they stand.
 */
#include <gtest/gtest.h>

#include "server/TextRules.h"

namespace vornith::server::text {
namespace {

TEST(TextRulesTest, NicknamesLoseSeparatorsAndControlsAndAreBounded) {
    struct Case {
        std::string in;
        std::string out;
    };
    // One malformed UTF-8 sequence empties the whole name instead of being cut out, while
    // separators and control characters are dropped singly. The c1ctl input is split in two
    // literals because a hex escape swallows the hex digits after it, here the c of ctl.
    const std::vector<Case> cases = {
        {"Guest-123", "Guest-123"},
        {"Mage King", "Mage King"},
        {"Ma$ge_{K}ing", "MageKing"},
        {"  spaced  ", "spaced"},
        {"tab\there\x7f", "tabhere"},
        {"Ren\xc3\xa9", "Ren\xc3\xa9"},
        {"c1\xc2\x85"
         "ctl",
         "c1ctl"},
        {"$$__{}", ""},
        {"bad\xff utf", ""},
        {"\xc0\xaf", ""},
        {std::string(30, 'a'), std::string(kMaxNicknameChars, 'a')},
        {std::string(30, '\xc3'), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanNickname(c.in), c.out) << c.in;

    std::string accented;
    for (int i = 0; i < 30; ++i) accented += "\xc3\xa9";
    EXPECT_EQ(CleanNickname(accented).size(), kMaxNicknameChars * 2) << "the bound counts characters, not bytes";
}

TEST(TextRulesTest, IdentitiesAndTokens) {
    EXPECT_TRUE(IsValidIdentity("a3k0x8m2b7y1c5z"));
    EXPECT_TRUE(IsValidIdentity("Test12345678"));
    EXPECT_FALSE(IsValidIdentity(""));
    // One byte past the limit, the shortest length that must be refused.
    EXPECT_FALSE(IsValidIdentity(std::string(kMaxIdentityBytes + 1, 'a')));
    EXPECT_FALSE(IsValidIdentity("has space"));
    EXPECT_FALSE(IsValidIdentity("a$b"));
    EXPECT_FALSE(IsValidIdentity("caf\xc3\xa9"));

    EXPECT_TRUE(IsValidFriendToken("C47152"));
    EXPECT_FALSE(IsValidFriendToken("C47"));
    EXPECT_FALSE(IsValidFriendToken("C4-152"));
    EXPECT_FALSE(IsValidFriendToken(std::string(kMaxFriendTokenBytes + 1, 'A')));
}

TEST(TextRulesTest, WireTextIsAscii) {
    // One question mark per character, not per byte: the two bytes of the accented e and the three
    // of the euro sign each become one.
    EXPECT_EQ(ToWireAscii("Ren\xc3\xa9 \xe2\x82\xac!"), "Ren? ?!");
    EXPECT_EQ(ToWireAscii("plain"), "plain");
    // With line breaks replaced, one logged value cannot spread over several log lines.
    EXPECT_EQ(ForLog("a\nb"), "a?b");
}

TEST(TextRulesTest, Utf8Validation) {
    EXPECT_TRUE(IsValidUtf8("\xf0\x9f\x98\x80"));
    // These bytes would decode to U+D800, and the ones on the next line to U+110000.
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80")) << "surrogate";
    EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80")) << "above U+10FFFF";
    EXPECT_FALSE(IsValidUtf8("\xe2\x82")) << "cut short";
}

}  // namespace
}  // namespace vornith::server::text
