#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vornith::engine {

// 16-bit PCM sound, mono or interleaved stereo. Every clip gets its own id, so a device can keep what it
// uploaded for it without comparing samples. A clip may be known by its length before its samples exist (they are
// still being rendered, or never will be in a silent run); its samples, once there, never change.
class AudioClip {
public:
    // Throws std::invalid_argument for a rate outside 1..384000, channels other than 1 or 2, or a sample
    // count that does not fill whole frames.
    AudioClip(std::string name, int iSampleRate, int iChannels, std::vector<int16_t> samples);
    // A clip of iFrames frames whose samples are not there yet.
    AudioClip(std::string name, int iSampleRate, int iChannels, size_t iFrames);

    const std::string& name() const { return m_strName; }
    int sampleRate() const { return m_iSampleRate; }
    int channels() const { return m_iChannels; }
    // Samples per channel.
    size_t frames() const { return m_iFrames; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(m_iSampleRate); }
    // Interleaved, left first for stereo; empty until the clip has its samples.
    std::span<const int16_t> samples() const { return m_kSamples; }
    bool hasSamples() const { return m_bHasSamples; }
    uint64_t id() const { return m_iId; }

private:
    friend class AudioClips;
    // Only once, with exactly frames() frames; false otherwise.
    bool FillSamples(std::vector<int16_t> samples);

    std::string m_strName;
    int m_iSampleRate;
    int m_iChannels;
    std::vector<int16_t> m_kSamples;
    size_t m_iFrames;
    bool m_bHasSamples;
    uint64_t m_iId;
};

}  // namespace vornith::engine
