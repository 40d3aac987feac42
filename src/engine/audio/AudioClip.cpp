/*
 * Builds clips either complete with samples or with a frame count alone, in which case FillSamples
 * supplies the samples later. Both constructors check the format and draw a fresh id from one
 * shared counter.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace vornith::engine {

namespace {
// Atomic, so clips built on different threads still get different ids; relaxed order is enough
// because only uniqueness matters.
std::atomic<uint64_t> g_iNextClipId{1};

void CheckFormat(int iSampleRate, int iChannels) {
    if (iSampleRate < 1 || iSampleRate > 384000) throw std::invalid_argument("AudioClip: sample rate out of range");
    if (iChannels != 1 && iChannels != 2) throw std::invalid_argument("AudioClip: only mono and stereo clips");
}
}  // namespace

AudioClip::AudioClip(std::string name, int iSampleRate, int iChannels, std::vector<int16_t> samples)
    : m_strName(std::move(name)),
      m_iSampleRate(iSampleRate),
      m_iChannels(iChannels),
      m_kSamples(std::move(samples)),
      m_iFrames(0),
      m_bHasSamples(true),
      m_iId(g_iNextClipId.fetch_add(1, std::memory_order_relaxed)) {
    // Has to come before the modulo below, which would divide by zero for 0 channels.
    CheckFormat(iSampleRate, iChannels);
    if (m_kSamples.size() % static_cast<size_t>(iChannels) != 0)
        throw std::invalid_argument("AudioClip: samples do not fill whole frames");
    m_iFrames = m_kSamples.size() / static_cast<size_t>(iChannels);
}

AudioClip::AudioClip(std::string name, int iSampleRate, int iChannels, size_t iFrames)
    : m_strName(std::move(name)),
      m_iSampleRate(iSampleRate),
      m_iChannels(iChannels),
      m_iFrames(iFrames),
      m_bHasSamples(false),
      m_iId(g_iNextClipId.fetch_add(1, std::memory_order_relaxed)) {
    CheckFormat(iSampleRate, iChannels);
}

bool AudioClip::FillSamples(std::vector<int16_t> samples) {
    // Voices may already be timed by the frame count, so the size must match it exactly: 100
    // stereo frames take 200 samples.
    if (m_bHasSamples || samples.size() != m_iFrames * static_cast<size_t>(m_iChannels)) return false;
    m_kSamples = std::move(samples);
    m_bHasSamples = true;
    return true;
}

}  // namespace vornith::engine
