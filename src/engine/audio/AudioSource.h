#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace vornith::engine {

class Audio;

// A voice on a scene object: one clip with volume, pitch, pan, loop and a delayed start. The engine keeps
// its position in time (pitch-scaled, honouring delay and loop), so isPlaying() is the same with or without
// a sound device: true from Play until a one-shot clip has run out.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClip* clip() const { return m_pClip; }
    // A different clip stops the voice and rewinds it. The clip must outlive the voice (clips of the
    // Audio service always do).
    void SetClip(const AudioClip* clip);
    // The clip of that name from the world's Audio service; false, leaving no clip, when there is none.
    bool SetClip(std::string_view name);

    float volume() const { return m_fVolume; }
    void SetVolume(float fVolume);  // 0..1
    float pitch() const { return m_fPitch; }
    void SetPitch(float fPitch);  // 0.01..4; 2 plays twice as fast, in half the time
    float panStereo() const { return m_fPan; }
    void SetPanStereo(float fPan);  // -1 left .. +1 right
    bool loop() const { return m_bLoop; }
    void SetLoop(bool bLoop);
    bool mute() const { return m_bMute; }
    void SetMute(bool bMute);  // silent, but keeps playing and keeps its time
    // Position in the clip in seconds; back to 0 after Stop, a clip change or the end of a one-shot.
    float time() const { return m_fTime; }
    void SetTime(float fSeconds);

    bool playOnAwake = false;  // plays when the component is enabled
    float spatialBlend = 0;    // 0: 2-D; 1: volume and pan from the position relative to the listener
    float minDistance = 1;     // full volume up to here
    float maxDistance = 500;   // silent from here; linear in between

    // Plays from time(). A paused voice resumes; a pending delay is cut short; a playing voice goes on.
    // Without a clip nothing plays.
    void Play();
    // Plays from time() after fDelay seconds (unscaled); isPlaying() is true while it waits.
    void PlayDelayed(float fDelay);
    void Stop();
    void Pause();
    void UnPause();
    // Playing or waiting out its delay; false when stopped, paused or finished.
    bool isPlaying() const { return m_eState != State::Stopped && !m_bPaused; }
    bool isPaused() const { return m_bPaused; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;
    enum class State { Stopped, Delayed, Playing };

    void Attach();
    // A clip to play and an enabled voice, then joins the audio service; otherwise stops or warns, and false.
    bool ReadyToStart();
    int CurrentFrame() const;
    void StartDevice();
    void StopDevice();
    VoiceParams Params() const;
    void ApplyParams();
    // One frame of dt unscaled seconds.
    void Advance(float dt);
    // The clip's samples have just arrived: a voice already playing it is heard from where it is.
    void OnClipRendered();

    Audio* m_pAudio = nullptr;
    const AudioClip* m_pClip = nullptr;
    float m_fVolume = 1;
    float m_fPitch = 1;
    float m_fPan = 0;
    bool m_bLoop = false;
    bool m_bMute = false;
    State m_eState = State::Stopped;
    bool m_bPaused = false;
    float m_fTime = 0;
    float m_fDelay = 0;
    int m_iStartFrame = -1;  // the frame whose time passed before the voice started
    AudioDevice::VoiceId m_iVoice = AudioDevice::kNoVoice;
    VoiceParams m_kApplied;
};

}  // namespace vornith::engine
