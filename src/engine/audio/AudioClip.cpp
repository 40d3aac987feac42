#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace vornith::engine {

namespace {
std::atomic<uint64_t> g_iNextClipId{1};
}

AudioClip::AudioClip(std::string name, int iSampleRate, int iChannels, std::vector<int16_t> samples)
    : m_strName(std::move(name)),
      m_iSampleRate(iSampleRate),
      m_iChannels(iChannels),
      m_kSamples(std::move(samples)),
      m_iId(g_iNextClipId.fetch_add(1, std::memory_order_relaxed)) {
    if (iSampleRate < 1 || iSampleRate > 384000) throw std::invalid_argument("AudioClip: sample rate out of range");
    if (iChannels != 1 && iChannels != 2) throw std::invalid_argument("AudioClip: only mono and stereo clips");
    if (m_kSamples.size() % static_cast<size_t>(iChannels) != 0)
        throw std::invalid_argument("AudioClip: samples do not fill whole frames");
}

}  // namespace vornith::engine
