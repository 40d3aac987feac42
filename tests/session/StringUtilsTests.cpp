/*
 * Checks the grouping of a signed 64-bit number's digits into threes against a table of values and
 * exact texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "session/StringUtils.h"

namespace vornith {
namespace {

TEST(StringUtils, GroupsThousandsWithCommas) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The lowest int64_t is listed because negating it would overflow.
    for (const Case c :
         {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1200000, "1,200,000"}, Case{-45678, "-45,678"},
          Case{std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(StringUtils::FormatGroupSeparator(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace vornith
