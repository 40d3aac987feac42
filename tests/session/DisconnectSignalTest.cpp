/*
 * Checks that a raised disconnect is handed out once and that its two flags stay together. Raise
 * stores the signal, with the hero reset as an option, and Take returns what is pending and clears
 * it. The second test does this from two threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "session/DisconnectSignal.h"

namespace vornith {
namespace {

TEST(DisconnectSignalTest, TakeReturnsWhatWasRaisedOnce) {
    DisconnectSignal signal;
    EXPECT_FALSE(signal.Take().ClearDelayed);
    signal.Raise(false);
    DisconnectSignal::Pending pending = signal.Take();
    EXPECT_TRUE(pending.ClearDelayed);
    EXPECT_FALSE(pending.HeroReset);
    signal.Raise(true);
    pending = signal.Take();
    EXPECT_TRUE(pending.ClearDelayed);
    EXPECT_TRUE(pending.HeroReset);
    pending = signal.Take();
    EXPECT_FALSE(pending.ClearDelayed || pending.HeroReset) << "taken means gone";
}

// The reader raises while the main thread takes: a frame that skips for a disconnect always resets the hero in it.
TEST(DisconnectSignalTest, ReaderDisconnectIsSeenWhole) {
    DisconnectSignal signal;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int i = 0; i < 20000; ++i) signal.Raise(true);
        done = true;
    });
    int seen = 0;
    // Waiting for both conditions guarantees at least one observed signal. The loop still ends if
    // the reader finishes early, because its last raise stays pending until taken.
    while (!done || seen == 0) {
        const DisconnectSignal::Pending pending = signal.Take();
        if (pending.ClearDelayed) ++seen;
        ASSERT_EQ(pending.ClearDelayed, pending.HeroReset);
    }
    reader.join();
    // After the join no more raises can come, so this takes whatever arrived between the last Take
    // and the reader's end.
    const DisconnectSignal::Pending last = signal.Take();
    EXPECT_EQ(last.ClearDelayed, last.HeroReset);
}

}  // namespace
}  // namespace vornith
