#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace vornith::engine {

class AudioSource;
class GameObject;

// The engine's sound: the clips, the output device, the master (listener) volume, the listener that
// positional voices are heard from, and the step after LateUpdate that moves every voice along its clip.
// Voices keep time on the unscaled clock, so the game's time scale does not stretch them.
class Audio : public Service {
public:
    // Without a device the world is silent (NullAudioDevice) but every voice still keeps its time.
    explicit Audio(World& world, std::unique_ptr<AudioDevice> device = nullptr);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioClips& clips() { return m_kClips; }
    const AudioClips& clips() const { return m_kClips; }
    AudioDevice& device() { return *m_pDevice; }

    // Loads contentDir/sounds.json and contentDir/sounds/*.wav into clips(). Without eRendering, recipes render
    // in the background when the device is heard and not at all when it is not; either way every clip exists at
    // once with its length, so voices keep their time. A voice playing a clip whose samples arrive later joins
    // in where its time has got to.
    ClipLoadReport LoadClips(const std::filesystem::path& contentDir);
    ClipLoadReport LoadClips(const std::filesystem::path& contentDir, ClipRendering eRendering);
    // Share of the clips' background rendering done, 0..1 (1 when nothing is left), for a loading screen.
    float clipsReadyFraction() const { return m_kClips.renderedFraction(); }

    // 0..1, on top of every voice's own volume.
    float listenerVolume() const { return m_fListenerVolume; }
    void SetListenerVolume(float fVolume);

    // Voices with a spatialBlend are placed around this object (its right is the right ear). Without a
    // listener they play as plain 2-D voices.
    void SetListener(GameObject* listener) { m_kListener = listener; }
    GameObject* listener() const { return m_kListener.Get(); }

    // Voices playing or waiting out a delay.
    int playingCount() const;

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Step();

    World& m_kWorld;
    std::unique_ptr<AudioDevice> m_pDevice;
    AudioClips m_kClips;
    std::vector<AudioSource*> m_kSources;
    Handle<GameObject> m_kListener;
    float m_fListenerVolume = 1;
    int m_iHookId = 0;
};

}  // namespace vornith::engine
