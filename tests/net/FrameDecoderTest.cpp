/*
 * Feeds hand-built byte streams to the decoder and checks what comes out: whole frames, a wait for
 * more bytes, or a bad length. Bytes go in through Append in pieces of any size, and Next is then
 * called until it stops returning frames. The cases cover split and joined frames, the byte order
 * of the length, replaced characters and both sides of the size limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "net/FrameDecoder.h"

namespace vornith {
namespace {

using Results = FrameDecoder::Results;
using nettest::LoopbackPeer;

// Stops at the first result that is not a frame, so waiting and a bad length look alike here;
// tests that care call Next themselves. Each view is copied before Next runs again.
std::vector<std::string> Drain(FrameDecoder& decoder) {
    std::vector<std::string> frames;
    std::string_view text;
    while (decoder.Next(text) == Results::Frame) frames.emplace_back(text);
    return frames;
}

TEST(FrameDecoder, FrameFedByteByByteComesOutOnce) {
    const std::string bytes = LoopbackPeer::Frame("{p17_hello}");
    FrameDecoder decoder;
    std::vector<std::string> frames;
    for (char c : bytes) {
        // Checked before each byte goes in, so a frame given out before its last byte fails the
        // test.
        EXPECT_TRUE(frames.empty());
        decoder.Append(&c, 1);
        for (std::string& frame : Drain(decoder)) frames.push_back(std::move(frame));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"{p17_hello}"}));
    EXPECT_FALSE(decoder.HasPartialFrame());
}

TEST(FrameDecoder, SeveralFramesInOneRead) {
    // The empty frame must come out as an empty text and not end the run. The last piece is the
    // four length bytes plus "{o", two of its three body bytes.
    const std::string bytes = LoopbackPeer::Frame("{c5}") + LoopbackPeer::Frame("") + LoopbackPeer::Frame("{a17_x}") +
                              LoopbackPeer::Frame("{o1").substr(0, 6);
    FrameDecoder decoder;
    decoder.Append(bytes.data(), bytes.size());
    EXPECT_EQ(Drain(decoder), (std::vector<std::string>{"{c5}", "", "{a17_x}"}));
    EXPECT_TRUE(decoder.HasPartialFrame());
}

TEST(FrameDecoder, LengthIsLittleEndian) {
    const unsigned char bytes[] = {0x01, 0x02, 0x00, 0x00};
    // The low byte comes first: 0x01 + 0x02 * 256 = 513.
    EXPECT_EQ(FrameDecoder::DecodeLength(bytes), 0x0201);
    const unsigned char negative[] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(FrameDecoder::DecodeLength(negative), -1);
}

TEST(FrameDecoder, BytesAbove127ReadAsQuestionMarks) {
    const std::string bytes = LoopbackPeer::Frame("{p17_caf\xC3\xA9}");
    FrameDecoder decoder;
    decoder.Append(bytes.data(), bytes.size());
    // Replacement is per byte, not per character: the two bytes of the accented letter give two
    // question marks.
    EXPECT_EQ(Drain(decoder), (std::vector<std::string>{"{p17_caf??}"}));
}

class FrameDecoderBadLength : public ::testing::TestWithParam<int32_t> {};

TEST_P(FrameDecoderBadLength, IsReported) {
    // The body is well formed, so the length is the only thing that can be refused.
    const std::string bytes = LoopbackPeer::FrameWithLength(GetParam(), "{c5}");
    FrameDecoder decoder;
    decoder.Append(bytes.data(), bytes.size());
    std::string_view text;
    EXPECT_EQ(decoder.Next(text), Results::BadLength);
    EXPECT_EQ(decoder.BadLengthValue(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lengths, FrameDecoderBadLength,
                         ::testing::Values(-1, -5, INT32_MIN, FrameDecoder::MAX_FRAME_LENGTH + 1, INT32_MAX));

TEST(FrameDecoder, LargestAllowedFrameIsRead) {
    const std::string body(static_cast<size_t>(FrameDecoder::MAX_FRAME_LENGTH), 'x');
    const std::string bytes = LoopbackPeer::Frame(body);
    FrameDecoder decoder;
    // One byte is held back, so the largest body must first be waited for and not refused.
    decoder.Append(bytes.data(), bytes.size() - 1);
    std::string_view text;
    EXPECT_EQ(decoder.Next(text), Results::NeedMore);
    decoder.Append(bytes.data() + bytes.size() - 1, 1);
    ASSERT_EQ(decoder.Next(text), Results::Frame);
    EXPECT_EQ(text.size(), body.size());
}

}  // namespace
}  // namespace vornith
