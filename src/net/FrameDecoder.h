#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornith {

// Cuts the server's byte stream into packet texts. A frame is a signed 32-bit little-endian length
// followed by that many bytes of ASCII; bytes above 127 read as '?'.
class FrameDecoder {
public:
    // The largest real packets (the profile messages) are a few KB; anything far beyond is a broken stream.
    static constexpr int32_t MAX_FRAME_LENGTH = 256 * 1024;

    enum class Results { NeedMore, Frame, BadLength };

    // Bytes just received.
    void Append(const char* pData, size_t iSize);

    // Frame: strText views the body, valid until the next Append or Next. BadLength: the stream is unusable;
    // BadLengthValue() tells what arrived.
    Results Next(std::string_view& strText);

    int32_t BadLengthValue() const { return m_iBadLength; }
    // True while part of a frame has arrived and the rest is missing.
    bool HasPartialFrame() const { return m_iReadPos < m_kBuffer.size(); }

    static int32_t DecodeLength(const unsigned char* pBytes);

private:
    std::string m_kBuffer;
    size_t m_iReadPos = 0;
    int32_t m_iBadLength = 0;
};

}  // namespace vornith
