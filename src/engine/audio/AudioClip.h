#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vornith::engine {

// Immutable 16-bit PCM sound, mono or interleaved stereo. Every clip gets its own id, so a device can
// keep what it uploaded for it without comparing samples.
class AudioClip {
public:
    // Throws std::invalid_argument for a rate outside 1..384000, channels other than 1 or 2, or a sample
    // count that does not fill whole frames.
    AudioClip(std::string name, int iSampleRate, int iChannels, std::vector<int16_t> samples);

    const std::string& name() const { return m_strName; }
    int sampleRate() const { return m_iSampleRate; }
    int channels() const { return m_iChannels; }
    // Samples per channel.
    size_t frames() const { return m_kSamples.size() / static_cast<size_t>(m_iChannels); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(m_iSampleRate); }
    // Interleaved, left first for stereo.
    std::span<const int16_t> samples() const { return m_kSamples; }
    uint64_t id() const { return m_iId; }

private:
    std::string m_strName;
    int m_iSampleRate;
    int m_iChannels;
    std::vector<int16_t> m_kSamples;
    uint64_t m_iId;
};

}  // namespace vornith::engine
