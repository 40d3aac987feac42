/*
 * Checks that FillHeroPowerDesc puts coloured numbers in place of $1 to $3, removes a placeholder
 * whose value is zero or negative, and leaves other dollar signs as they are.
 */
#include <gtest/gtest.h>

#include "ui/HeroPowerText.h"

namespace vornith {
namespace {

TEST(HeroPowerTextTest, PlaceholdersTakeTheirValueInTheStatColourOrVanish) {
    const engine::Color green = engine::Color::FromHex("#5fd35f");
    // The tag is expected in upper-case hex with an alpha of FF, though the colour is given in
    // lower case without one.
    const std::string open = "<color=#5FD35FFF>";
    struct Case {
        std::string_view Desc;
        std::array<float, 3> Values;
        std::string Expected;
    };
    const Case cases[] = {
        {"$1 and $2", {12, 0, 0}, open + "12</color> and "},
        {"freeze $1 s, $2% more, $3 times",
         {0.5f, 12.5f, 3},
         "freeze " + open + "0.5</color> s, " + open + "12.5</color>% more, " + open + "3</color> times"},
        {"seven digits $1", {1.23456789f, 0, 0}, "seven digits " + open + "1.234568</color>"},
        {"negative $1 hides", {-4, 0, 0}, "negative  hides"},
        {"$4 and $ and $0 and $", {1, 1, 1}, "$4 and $ and $0 and $"},
        {"$1$1", {2, 0, 0}, open + "2</color>" + open + "2</color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(FillHeroPowerDesc(c.Desc, c.Values, green), c.Expected) << c.Desc;
}

}  // namespace
}  // namespace vornith
