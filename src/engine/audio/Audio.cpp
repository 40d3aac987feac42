/*
 * Connects the voices to the output device and to the world's frame. Sources register themselves
 * here by raw pointer, and a LateUpdate hook runs Step, which first hands over newly rendered
 * clips and then moves each voice on by the unscaled frame time. The destructor cuts the sources
 * loose, since they may outlive this service.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"

namespace vornith::engine {

Audio::Audio(World& world, std::unique_ptr<AudioDevice> device)
    : m_kWorld(world), m_pDevice(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    m_iHookId = world.AddPhaseHook(FramePhase::LateUpdate, [this] { Step(); });
    m_pDevice->SetListenerGain(m_fListenerVolume);
}

Audio::~Audio() {
    // The hook captures this, so it has to go before the object does.
    m_kWorld.RemovePhaseHook(m_iHookId);
    for (AudioSource* source : m_kSources) {
        // With both fields cleared, a surviving source no longer reaches for the device or for
        // Unregister.
        source->m_pAudio = nullptr;
        source->m_iVoice = AudioDevice::kNoVoice;
    }
}

ClipLoadReport Audio::LoadClips(const std::filesystem::path& contentDir) {
    return LoadClips(contentDir, m_pDevice->IsAudible() ? ClipRendering::Background : ClipRendering::LengthsOnly);
}

ClipLoadReport Audio::LoadClips(const std::filesystem::path& contentDir, ClipRendering eRendering) {
    return m_kClips.Load(contentDir / "sounds.json", contentDir / "sounds", eRendering);
}

void Audio::SetListenerVolume(float fVolume) {
    m_fListenerVolume = std::clamp(fVolume, 0.0f, 1.0f);
    m_pDevice->SetListenerGain(m_fListenerVolume);
}

int Audio::playingCount() const {
    return static_cast<int>(
        std::count_if(m_kSources.begin(), m_kSources.end(), [](const AudioSource* s) { return s->isPlaying(); }));
}

void Audio::Register(AudioSource& source) { m_kSources.push_back(&source); }

void Audio::Unregister(AudioSource& source) { std::erase(m_kSources, &source); }

void Audio::Step() {
    // Arrived samples come before Advance, so a waiting voice starts from its present position and
    // then takes this frame's step.
    for (const AudioClip* clip : m_kClips.TakeRendered())
        for (AudioSource* source : m_kSources)
            if (source->clip() == clip) source->OnClipRendered();
    const float dt = m_kWorld.time().unscaledDeltaTime;
    for (AudioSource* source : m_kSources) source->Advance(dt);
}

}  // namespace vornith::engine
