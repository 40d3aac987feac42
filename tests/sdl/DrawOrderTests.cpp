#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/backends/sdl/DrawRuns.h"
#include "engine/backends/sdl/OpaqueOrder.h"

namespace {

using vornith::engine::sdl::DrawRun;
using vornith::engine::sdl::OpaqueDraw;

// Keys as letters, runs as "first:count:key" in order.
std::string Runs(const std::string& strKeys, size_t iFirst, size_t iCount) {
    std::vector<DrawRun> runs{{99, 99, 'x'}};
    vornith::engine::sdl::SplitRuns(
        iFirst, iCount, [&](size_t i) { return static_cast<uint8_t>(strKeys[i]); }, runs);
    std::string text;
    for (const DrawRun& run : runs)
        text += std::to_string(run.iFirst) + ":" + std::to_string(run.iCount) + ":" + static_cast<char>(run.iKey) + " ";
    return text;
}

TEST(DrawRunsTest, ConsecutiveEqualKeysShareOneRunInOrder) {
    struct Case {
        const char* szKeys;
        size_t iFirst, iCount;
        const char* szRuns;
    };
    const Case cases[] = {
        {"", 0, 0, ""},
        {"aaaa", 0, 4, "0:4:a "},
        {"aabba", 0, 5, "0:2:a 2:2:b 4:1:a "},
        {"abab", 0, 4, "0:1:a 1:1:b 2:1:a 3:1:b "},
        // A range of the items only: shadows first, then the billboards after them.
        {"ssbbgb", 2, 4, "2:2:b 4:1:g 5:1:b "},
        {"ssbbgb", 0, 2, "0:2:s "},
    };
    for (const Case& c : cases) EXPECT_EQ(Runs(c.szKeys, c.iFirst, c.iCount), c.szRuns) << c.szKeys;
}

// Names of the items in drawing order.
std::string Order(std::vector<OpaqueDraw> kDraws) {
    for (size_t i = 0; i < kDraws.size(); ++i) kDraws[i].iOrder = static_cast<unsigned>(i);
    vornith::engine::sdl::SortFrontToBack(kDraws);
    std::string names;
    for (const OpaqueDraw& d : kDraws) names += *static_cast<const char*>(d.pItem);
    return names;
}

TEST(OpaqueOrderTest, NearestFirstAndFlatGroundLastInItsOwnOrder) {
    const char a = 'a', b = 'b', c = 'c', g = 'G', h = 'H';
    // Solid pieces by depth; ties keep their order.
    EXPECT_EQ(Order({{5, false, 0, &a}, {1, false, 0, &b}, {3, false, 0, &c}}), "bca");
    EXPECT_EQ(Order({{2, false, 0, &a}, {2, false, 0, &b}}), "ab");
    // The ground goes after everything that stands on it, however near its centre is; two flat pieces keep the
    // order they came in, whatever their depth, so coplanar ones show as before.
    EXPECT_EQ(Order({{0, true, 0, &g}, {4, false, 0, &a}, {9, true, 0, &h}, {1, false, 0, &b}}), "baGH");
    EXPECT_EQ(Order({{9, true, 0, &h}, {0, true, 0, &g}}), "HG");
}

// Each mesh as a letter (its name) and a digit (its key), in the order they came; flat ones in upper case.
std::string Grouped(const std::vector<std::pair<const char*, float>>& kMeshes) {
    std::vector<OpaqueDraw> draws;
    for (const auto& [szNameKey, fDepth] : kMeshes)
        draws.push_back({fDepth, szNameKey[0] >= 'A' && szNameKey[0] <= 'Z', static_cast<unsigned>(draws.size()),
                         szNameKey, static_cast<uint8_t>(szNameKey[1] - '0')});
    vornith::engine::sdl::GroupFrontToBack(draws);
    std::string names;
    for (const OpaqueDraw& d : draws) names += static_cast<const char*>(d.pItem)[0];
    return names;
}

TEST(OpaqueOrderTest, OneStretchPerKeyGoingByItsNearestMeshAndNearestFirstWithin) {
    struct Case {
        std::vector<std::pair<const char*, float>> kMeshes;
        const char* szOrder;
    };
    const Case cases[] = {
        {{}, ""},
        // Keys by their nearest mesh: 1 (a at 1), then 2 (b at 2); each nearest first.
        {{{"a1", 1}, {"b2", 2}, {"c1", 3}, {"d2", 4}, {"e1", 0.5f}}, "eacbd"},
        // Equal depths keep their order within a key.
        {{{"a1", 2}, {"b1", 2}, {"c2", 1}}, "cab"},
        // Flat pieces last, in their own order, whatever their key or depth: only neighbours share a draw.
        {{{"A1", 0}, {"b2", 5}, {"B2", 9}, {"C1", 1}, {"c1", 3}}, "cbABC"},
    };
    for (const Case& c : cases) EXPECT_EQ(Grouped(c.kMeshes), c.szOrder) << c.szOrder;
}

}  // namespace
