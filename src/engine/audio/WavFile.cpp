/*
 * Turns RIFF/WAVE bytes, from memory or from disk, into an AudioClip of 16-bit samples. The disk
 * reader checks the size, loads the whole file into one buffer and passes it to the memory reader,
 * which walks the chunks once, checks the format and remembers where the samples lie. Samples are
 * decoded after the walk, so the format and data chunks may come in either order. A failure gives
 * nullopt with the reason in error; success leaves error empty.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <vector>

namespace vornith::engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Anything bigger is not a sound effect or a loop of ours.
constexpr uintmax_t kMaxFileBytes = 64u * 1024 * 1024;
// The tail of KSDATAFORMAT_SUBTYPE_PCM after its leading format tag.
constexpr std::array<uint8_t, 14> kPcmGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian whatever the host's byte order; the caller makes sure that at + 1 is in range.
// Bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    // Each byte is widened before the shift, because a plain int shifted by 24 could run into its
    // sign bit.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

struct Format {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

// Fills format from a "fmt " chunk body; returns an error text or empty.
std::string ParseFormat(std::span<const uint8_t> body, Format& format) {
    // The reads at offsets 0 to 15 below rely on this length.
    if (body.size() < 16) return "fmt chunk is too short";
    uint16_t tag = U16(body, 0);
    format.channels = U16(body, 2);
    format.sampleRate = U32(body, 4);
    const uint32_t byteRate = U32(body, 8);
    const uint16_t blockAlign = U16(body, 12);
    format.bitsPerSample = U16(body, 14);
    if (tag == kFormatExtensible) {
        // The size field at 16 counts the bytes after itself, so 22 of them end at byte 40.
        if (body.size() < 40 || U16(body, 16) < 22) return "extensible fmt chunk is too short";
        // The subformat GUID starts at 24: two bytes of format tag, then the 14 compared here.
        if (!std::equal(kPcmGuidTail.begin(), kPcmGuidTail.end(), body.begin() + 26)) return "not PCM data";
        // From here the real tag stands in for the extensible one, so one PCM check serves both
        // headers.
        tag = U16(body, 24);
        if (U16(body, 18) != format.bitsPerSample) return "only 16-bit samples are supported";
    }
    if (tag != kFormatPcm) return "not PCM data (format " + std::to_string(tag) + ")";
    if (format.bitsPerSample != 16)
        return "only 16-bit samples are supported, not " + std::to_string(format.bitsPerSample);
    if (format.channels != 1 && format.channels != 2)
        return "only mono or stereo is supported, not " + std::to_string(format.channels) + " channels";
    if (format.sampleRate < 8000 || format.sampleRate > 192000)
        return "sample rate " + std::to_string(format.sampleRate) + " is out of range";
    // Stereo at 44100 must say 4 and 176400. The largest product, 192000 * 4, fits easily in 32
    // bits.
    if (blockAlign != format.channels * 2u || byteRate != format.sampleRate * blockAlign)
        return "block alignment and byte rate do not match the format";
    return {};
}

}  // namespace

std::optional<AudioClip> ReadWav(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    error.clear();
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    Format format;
    bool bHaveFormat = false;
    std::span<const uint8_t> data;
    bool bHaveData = false;
    size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
    while (at + 8 <= bytes.size()) {
        const uint32_t size = U32(bytes, at + 4);
        const size_t bodyAt = at + 8;
        // The loop condition keeps bodyAt within the file, so this subtraction cannot wrap, while
        // bodyAt + size could with a 32-bit size_t.
        if (size > bytes.size() - bodyAt) {
            error = "chunk runs past the end of the file";
            return std::nullopt;
        }
        const std::span<const uint8_t> body = bytes.subspan(bodyAt, size);
        if (Tag(bytes, at, "fmt ")) {
            if (bHaveFormat) {
                error = "more than one fmt chunk";
                return std::nullopt;
            }
            error = ParseFormat(body, format);
            if (!error.empty()) return std::nullopt;
            bHaveFormat = true;
        } else if (Tag(bytes, at, "data") && !bHaveData) {
            // The first data chunk wins; later ones are skipped like unknown chunks. The span only
            // points into bytes.
            data = body;
            bHaveData = true;
        }
        // Chunks are padded to an even size.
        at = bodyAt + size + (size & 1u);
    }
    if (!bHaveFormat || !bHaveData) {
        error = bHaveFormat ? "no data chunk" : "no fmt chunk";
        return std::nullopt;
    }
    // Two bytes per channel: 10 bytes of stereo data would leave half a frame and are refused.
    const size_t blockBytes = format.channels * 2u;
    if (data.empty() || data.size() % blockBytes != 0) {
        error = data.empty() ? "no samples" : "data chunk does not hold whole frames";
        return std::nullopt;
    }
    std::vector<int16_t> samples(data.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(data, i * 2));
    return AudioClip(std::move(name), static_cast<int>(format.sampleRate), format.channels, std::move(samples));
}

std::optional<AudioClip> ReadWavFile(const std::filesystem::path& path, std::string name, std::string& error) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Checked before the buffer is allocated; exactly 64 MB still passes.
    if (size > kMaxFileBytes) {
        error = path.string() + " is larger than " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A read that comes up short fails the stream, so a file that shrank after its size was taken
    // is refused instead of parsed with trailing zeros.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    auto clip = ReadWav(bytes, std::move(name), error);
    if (!clip) error = path.string() + ": " + error;
    return clip;
}

}  // namespace vornith::engine
