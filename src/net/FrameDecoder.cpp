/*
 * Collects received bytes in one buffer and hands out whole frames, however the stream was split
 * on arrival. After each Append the caller repeats Next for as long as it returns Frame; a read
 * position marks what was taken, so taking a frame moves no bytes.
 */
#include "net/FrameDecoder.h"

namespace vornith {

namespace {
constexpr size_t kHeaderSize = 4;
}

int32_t FrameDecoder::DecodeLength(const unsigned char* pBytes) {
    // Bytes 5, 1, 0, 0 give 5 + 256 = 261; four bytes of 255 give -1.
    const uint32_t value = static_cast<uint32_t>(pBytes[0]) | (static_cast<uint32_t>(pBytes[1]) << 8) |
                           (static_cast<uint32_t>(pBytes[2]) << 16) | (static_cast<uint32_t>(pBytes[3]) << 24);
    return static_cast<int32_t>(value);
}

void FrameDecoder::Append(const char* pData, size_t iSize) {
    // Consumed bytes are dropped only here, so a view handed out by Next stays valid until the next Append.
    if (m_iReadPos > 0) {
        m_kBuffer.erase(0, m_iReadPos);
        m_iReadPos = 0;
    }
    m_kBuffer.append(pData, iSize);
}

FrameDecoder::Results FrameDecoder::Next(std::string_view& strText) {
    const size_t available = m_kBuffer.size() - m_iReadPos;
    if (available < kHeaderSize) return Results::NeedMore;
    const int32_t length = DecodeLength(reinterpret_cast<const unsigned char*>(m_kBuffer.data() + m_iReadPos));
    // The read position stays put, so each later call reports the same bad length.
    if (length < 0 || length > MAX_FRAME_LENGTH) {
        m_iBadLength = length;
        return Results::BadLength;
    }
    const size_t size = static_cast<size_t>(length);
    if (available - kHeaderSize < size) return Results::NeedMore;

    char* body = m_kBuffer.data() + m_iReadPos + kHeaderSize;
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(body[i]) > 127) body[i] = '?';
    }
    m_iReadPos += kHeaderSize + size;
    strText = std::string_view(body, size);
    return Results::Frame;
}

}  // namespace vornith
