/*
 * Tests the two parts that stand between raw input and packet handling, without a socket or a
 * running clock. PacketSplitter turns chunks of bytes into pieces for a callback, and the result
 * of Feed says whether the stream may go on. TokenBucket decides from a time passed in by the
 * caller whether one more packet is allowed, so the tests set the time themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/PacketSplitter.h"
#include "server/TokenBucket.h"

namespace vornith::server {
namespace {

struct SplitCase {
    const char* name;
    std::vector<std::string> chunks;
    // Expected pieces in the order the callback should receive them.
    std::vector<std::string> pieces;  // "P:" packet text, "M:" malformed
    bool stillOpen;
};

// Feeds the chunks in order and stops at the first refusal, as a reader of a connection would. The
// flag tells whether the stream was still open at the end.
std::vector<std::string> Split(PacketSplitter& splitter, const std::vector<std::string>& chunks, bool& open) {
    std::vector<std::string> seen;
    open = true;
    for (const std::string& chunk : chunks) {
        open = splitter.Feed(chunk, [&](PacketSplitter::Piece piece, std::string_view text) {
            // The text is copied because a view might not outlive the callback.
            seen.push_back((piece == PacketSplitter::Piece::Packet ? "P:" : "M:") + std::string(text));
            return true;
        });
        if (!open) break;
    }
    return seen;
}

TEST(PacketSplitterTest, CutsTheStreamAtBraces) {
    // A run of stray bytes gives one "M:" without text, but a packet cut short keeps its text:
    // "{b1_0{L1}" yields "M:{b1_0" and then the whole "{L1}". Whitespace between packets is
    // reported as nothing.
    const std::vector<SplitCase> cases = {
        {"one packet", {"{b1_0}"}, {"P:{b1_0}"}, true},
        {"two in one read", {"{b1_0}{L1}"}, {"P:{b1_0}", "P:{L1}"}, true},
        {"split over reads", {"{b1", "_4", "2}"}, {"P:{b1_42}"}, true},
        {"whitespace between packets", {"{b1_0}\r\n {L1}"}, {"P:{b1_0}", "P:{L1}"}, true},
        {"stray bytes reported once", {"junk{b1_0}"}, {"M:", "P:{b1_0}"}, true},
        {"unterminated packet cut by a new one", {"{b1_0{L1}"}, {"M:{b1_0", "P:{L1}"}, true},
        {"closing brace alone is stray", {"}{L1}"}, {"M:", "P:{L1}"}, true},
        {"utf-8 inside a packet", {"{P1_Ren\xc3\xa9}"}, {"P:{P1_Ren\xc3\xa9}"}, true},
    };
    for (const SplitCase& c : cases) {
        // A splitter remembers unfinished input, so each case needs a new one.
        PacketSplitter splitter(64);
        bool open = false;
        EXPECT_EQ(Split(splitter, c.chunks, open), c.pieces) << c.name;
        EXPECT_EQ(open, c.stillOpen) << c.name;
    }
}

TEST(PacketSplitterTest, APacketAtTheBoundIsKeptOneBeyondEndsTheStream) {
    // The frame "{b1_" and "}" takes 5 bytes, so 11 digits bring the packet to exactly 16. The 12
    // digits used below make it 17.
    const std::string atBound = "{b1_" + std::string(16 - 5, '7') + "}";
    ASSERT_EQ(atBound.size(), 16u);
    PacketSplitter fits(16);
    bool open = false;
    EXPECT_EQ(Split(fits, {atBound}, open), std::vector<std::string>{"P:" + atBound});
    EXPECT_TRUE(open);

    PacketSplitter beyond(16);
    EXPECT_TRUE(Split(beyond, {"{b1_" + std::string(12, '7') + "}"}, open).empty());
    EXPECT_FALSE(open);
    EXPECT_TRUE(beyond.Oversized());
    EXPECT_FALSE(beyond.Feed("{L1}", [](auto, auto) { return true; })) << "nothing is read after the bound";
}

TEST(PacketSplitterTest, EndlessStrayBytesEndTheStream) {
    PacketSplitter splitter(16);
    bool open = false;
    // Neither chunk passes 16 on its own, but together they make 20. Stray bytes must therefore
    // add up over reads, and the spaces after them must count too.
    Split(splitter, {std::string(10, 'x'), std::string(10, ' ')}, open);
    EXPECT_FALSE(open);
    EXPECT_TRUE(splitter.Oversized());
}

TEST(PacketSplitterTest, StopsWhenTheSinkSaysSo) {
    PacketSplitter splitter(64);
    int seen = 0;
    // The callback accepts the first packet and refuses the second, so the third must not reach
    // it.
    EXPECT_FALSE(splitter.Feed("{b1_0}{b1_0}{b1_0}", [&](auto, auto) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
    // Being stopped by the callback must stay distinguishable from breaking the size limit.
    EXPECT_FALSE(splitter.Oversized());
}

TEST(TokenBucketTest, AllowsTheBurstThenTheRate) {
    const auto t0 = TokenBucket::Clock::time_point{};
    // Refills 200 tokens a second and holds at most 400, starting full.
    TokenBucket bucket(200.0, 400.0, t0);
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(bucket.Take(t0)) << i;
    EXPECT_FALSE(bucket.Take(t0));
    // 50 ms at 200 a second gives 10 tokens, so the eleventh request is refused.
    const auto later = t0 + std::chrono::milliseconds(50);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(bucket.Take(later)) << i;
    EXPECT_FALSE(bucket.Take(later));
    // An hour would earn 720000 tokens, but the bucket holds 400: one is taken here and 399 in the
    // loop below.
    EXPECT_TRUE(bucket.Take(t0 + std::chrono::hours(1)));
    for (int i = 0; i < 399; ++i) ASSERT_TRUE(bucket.Take(t0 + std::chrono::hours(1))) << "refill stops at the burst";
    EXPECT_FALSE(bucket.Take(t0 + std::chrono::hours(1)));
}

}  // namespace
}  // namespace vornith::server
