/*
 * Checks that tick lengths are summarised as quantiles rounded up to a step, next to an exact
 * maximum, and that a reset forgets them.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "server/TickTimes.h"

namespace vornith::server {
namespace {

using std::chrono::microseconds;

TEST(TickTimes, QuantilesAreTheUpperEdgeOfTheirStep) {
    TickTimes ticks;
    // Of 100 samples in order, the 50th is 105 us, which rounds up to 0.11 ms, and the 99th is
    // 2001 us, which becomes 2.01 ms.
    for (int i = 0; i < 98; ++i) ticks.Add(microseconds(105));
    ticks.Add(microseconds(2'001));
    ticks.Add(microseconds(80'000));
    const TickTimes::Summary summary = ticks.Summarize();
    EXPECT_EQ(summary.Count, 100u);
    EXPECT_DOUBLE_EQ(summary.P50Ms, 0.11);
    EXPECT_DOUBLE_EQ(summary.P99Ms, 2.01);
    // Beyond the last step the maximum still tells the real length.
    EXPECT_DOUBLE_EQ(summary.MaxMs, 80.0);
}

TEST(TickTimes, ResetStartsAnEmptyWindow) {
    TickTimes ticks;
    ticks.Add(microseconds(500));
    ticks.Reset();
    // An empty window must give zeros, not values left from before the reset.
    const TickTimes::Summary summary = ticks.Summarize();
    EXPECT_EQ(summary.Count, 0u);
    EXPECT_DOUBLE_EQ(summary.P99Ms, 0.0);
    EXPECT_DOUBLE_EQ(summary.MaxMs, 0.0);
}

}  // namespace
}  // namespace vornith::server
