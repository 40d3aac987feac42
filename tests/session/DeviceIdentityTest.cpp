#include <gtest/gtest.h>

#include <set>
#include <string>

#include "IdentityShapes.h"
#include "session/DeviceIdentity.h"

namespace vornith::sessiontest {
namespace {

std::set<char> Chars(std::string_view strFrom) { return {strFrom.begin(), strFrom.end()}; }

// Over many draws every letter and digit of the alphabets turns up, and nothing outside them does: the
// upper bounds of the digit ranges are exclusive, so 9 never appears.
TEST(DeviceIdentityTest, ManyDrawsCoverExactlyTheAlphabets) {
    std::mt19937 random(42);
    std::set<char> udidLetters, udidDigits, tokenLetters, tokenDigits;
    for (int i = 0; i < 2000; ++i) {
        const std::string udid = DeviceIdentity::GenerateUDID(random);
        ASSERT_TRUE(IsUdidShape(udid)) << udid;
        for (size_t k = 0; k < udid.size(); ++k) (k % 2 == 0 ? udidLetters : udidDigits).insert(udid[k]);
        const std::string token = DeviceIdentity::GenerateFriendToken(random);
        ASSERT_TRUE(IsFriendTokenShape(token)) << token;
        tokenLetters.insert(token[0]);
        for (size_t k = 1; k < token.size(); ++k) tokenDigits.insert(token[k]);
    }
    EXPECT_EQ(udidLetters, Chars("abcdefghijklmnopqrstuvxyz"));
    EXPECT_EQ(udidDigits, Chars("012345678"));
    EXPECT_EQ(tokenLetters, Chars("ABCDEFGHZ"));
    EXPECT_EQ(tokenDigits, Chars("12345678"));
}

TEST(DeviceIdentityTest, BotSessionIdentityIsTestAndANumberBelowTheBound) {
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        const std::string udid = DeviceIdentity::GenerateBotSessionUDID(random);
        ASSERT_TRUE(udid.starts_with("Test") && IsDigits(std::string_view(udid).substr(4))) << udid;
        EXPECT_LT(std::stoll(udid.substr(4)), 99999999) << udid;
    }
}

}  // namespace
}  // namespace vornith::sessiontest
