/*
 * Runs each voice's timeline in the engine and mirrors it to the device. Play and PlayDelayed set
 * the state, and Advance, called once per Audio step, counts down the delay, moves the position
 * and loops or ends the clip. A device voice is optional: while m_iVoice is kNoVoice the timeline
 * runs on silently. Setters go through ApplyParams, which tells the device only about changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/audio/Audio.h"

namespace vornith::engine {

namespace {
// Staying above 0 keeps the position moving, so a one-shot clip does come to its end.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;
}  // namespace

AudioSource::~AudioSource() {
    // Null when the source never played or when the Audio service went first; either way there is
    // nothing to leave.
    if (!m_pAudio) return;
    StopDevice();
    m_pAudio->Unregister(*this);
}

void AudioSource::Attach() {
    // Joining happens at the first play and lasts until destruction, so a source that never plays
    // is not stepped.
    if (m_pAudio) return;
    m_pAudio = &world().GetService<Audio>();
    m_pAudio->Register(*this);
}

int AudioSource::CurrentFrame() const { return m_pAudio ? m_pAudio->m_kWorld.time().frameCount : -1; }

void AudioSource::SetClip(const AudioClip* clip) {
    // Setting the same clip again neither stops nor rewinds the voice.
    if (clip == m_pClip) return;
    Stop();
    m_pClip = clip;
}

bool AudioSource::SetClip(std::string_view name) {
    const AudioClip* clip = world().GetService<Audio>().clips().Find(name);
    SetClip(clip);
    return clip != nullptr;
}

void AudioSource::SetVolume(float fVolume) {
    m_fVolume = std::clamp(fVolume, 0.0f, 1.0f);
    ApplyParams();
}

void AudioSource::SetPitch(float fPitch) {
    // NaN would pass through clamp unchanged, so anything not finite becomes the normal rate.
    m_fPitch = std::isfinite(fPitch) ? std::clamp(fPitch, kMinPitch, kMaxPitch) : 1.0f;
    ApplyParams();
}

void AudioSource::SetPanStereo(float fPan) {
    m_fPan = std::isfinite(fPan) ? std::clamp(fPan, -1.0f, 1.0f) : 0.0f;
    ApplyParams();
}

void AudioSource::SetLoop(bool bLoop) {
    m_bLoop = bLoop;
    ApplyParams();
}

void AudioSource::SetMute(bool bMute) {
    m_bMute = bMute;
    ApplyParams();
}

void AudioSource::SetTime(float fSeconds) {
    const float length = m_pClip ? m_pClip->length() : 0.0f;
    m_fTime = std::isfinite(fSeconds) ? std::clamp(fSeconds, 0.0f, length) : 0.0f;
    if (m_pAudio && m_iVoice != AudioDevice::kNoVoice) m_pAudio->device().Seek(m_iVoice, m_fTime);
}

bool AudioSource::ReadyToStart() {
    // A missing or empty clip stops whatever was going on, while a disabled source only gets a
    // warning. Later code relies on this check: a voice that runs has a clip with a length above
    // 0.
    if (!m_pClip || m_pClip->frames() == 0) {
        Stop();
        return false;
    }
    if (!isActiveAndEnabled()) {
        LogWarning("AudioSource on " + gameObject().name() + ": cannot play while disabled");
        return false;
    }
    Attach();
    return true;
}

void AudioSource::Play() {
    if (!ReadyToStart()) return;
    // A playing voice is not restarted; UnPause does nothing unless it was paused. A delayed voice
    // passes this test and starts now.
    if (m_eState == State::Playing) {
        UnPause();
        return;
    }
    m_bPaused = false;
    m_fDelay = 0;
    m_eState = State::Playing;
    m_iStartFrame = CurrentFrame();
    StartDevice();
}

void AudioSource::PlayDelayed(float fDelay) {
    // Written as a negation so that NaN, like 0 and negative delays, plays at once.
    if (!(fDelay > 0)) {
        Play();
        return;
    }
    if (!ReadyToStart()) return;
    // The position is kept, so a voice that was already playing goes on from there after the
    // delay.
    StopDevice();
    m_bPaused = false;
    m_fDelay = fDelay;
    m_eState = State::Delayed;
    m_iStartFrame = CurrentFrame();
}

void AudioSource::Stop() {
    StopDevice();
    m_eState = State::Stopped;
    m_bPaused = false;
    m_fTime = 0;
    m_fDelay = 0;
}

void AudioSource::Pause() {
    if (m_eState == State::Stopped || m_bPaused) return;
    m_bPaused = true;
    if (m_iVoice != AudioDevice::kNoVoice) m_pAudio->device().Pause(m_iVoice);
}

void AudioSource::UnPause() {
    if (!m_bPaused) return;
    m_bPaused = false;
    m_iStartFrame = CurrentFrame();
    // There may be no voice to resume, for instance when the samples arrived during the pause, so
    // one is started at the current position. A delayed voice needs neither and goes on counting
    // down.
    if (m_iVoice != AudioDevice::kNoVoice)
        m_pAudio->device().Resume(m_iVoice);
    else if (m_eState == State::Playing && m_pAudio)
        StartDevice();
}

void AudioSource::OnEnable() {
    if (playOnAwake && m_pClip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::StartDevice() {
    StopDevice();
    // The state stays Playing without a device voice; OnClipRendered comes back here once the
    // samples exist.
    if (!m_pClip->hasSamples()) return;
    m_kApplied = Params();
    m_iVoice = m_pAudio->device().Start(*m_pClip, m_kApplied, m_fTime);
}

void AudioSource::StopDevice() {
    if (m_iVoice == AudioDevice::kNoVoice) return;
    m_pAudio->device().Stop(m_iVoice);
    m_iVoice = AudioDevice::kNoVoice;
}

void AudioSource::OnClipRendered() {
    if (m_eState == State::Playing && !m_bPaused && m_iVoice == AudioDevice::kNoVoice) StartDevice();
}

VoiceParams AudioSource::Params() const {
    VoiceParams params{m_bMute ? 0.0f : m_fVolume, m_fPitch, m_fPan, m_bLoop};
    const GameObject* listener = m_pAudio ? m_pAudio->listener() : nullptr;
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0 || !listener) return params;
    const Vector3 offset = transform().position() - listener->transform().position();
    const float distance = offset.Magnitude();
    // With minDistance 2, maxDistance 10 and distance 4, attenuation is 1 - 2 / 8 = 0.75; a blend
    // of 0.5 then scales the gain by 0.875. If maxDistance is not above minDistance, sound cuts
    // off at maxDistance and nothing is divided by zero.
    float attenuation = 1;
    if (distance >= maxDistance)
        attenuation = 0;
    else if (distance > minDistance && maxDistance > minDistance)
        attenuation = 1.0f - (distance - minDistance) / (maxDistance - minDistance);
    // Almost on top of the listener there is no usable direction, so the voice counts as centred.
    const float side = distance > 1e-4f ? Vector3::Dot(offset / distance, listener->transform().right()) : 0.0f;
    params.gain *= 1.0f + (attenuation - 1.0f) * blend;
    params.pan = std::clamp(m_fPan + (side - m_fPan) * blend, -1.0f, 1.0f);
    return params;
}

void AudioSource::ApplyParams() {
    if (!m_pAudio || m_iVoice == AudioDevice::kNoVoice) return;
    const VoiceParams params = Params();
    if (params == m_kApplied) return;
    m_kApplied = params;
    m_pAudio->device().Apply(m_iVoice, params);
}

void AudioSource::Advance(float dt) {
    if (m_eState == State::Stopped || m_bPaused) return;
    // This frame's dt had passed before the voice started or resumed, so it is not counted.
    if (m_iStartFrame == CurrentFrame()) {
        ApplyParams();
        return;
    }
    float elapsed = dt;
    if (m_eState == State::Delayed) {
        m_fDelay -= dt;
        if (m_fDelay > 0) return;
        // The part of the frame beyond the delay belongs to the clip: with 0.05 s left and dt
        // 0.08, 0.03 s are played, which at pitch 2 moves the position by 0.06.
        elapsed = -m_fDelay;
        m_fDelay = 0;
        m_eState = State::Playing;
        StartDevice();
    }
    m_fTime += elapsed * m_fPitch;
    const float length = m_pClip->length();
    if (m_fTime >= length) {
        if (m_bLoop) {
            // Keeps the overshoot, even over several rounds: 3.2 s in a 1.5 s clip becomes 0.2 s.
            m_fTime = std::fmod(m_fTime, length);
        } else {
            // The device plays out its own tail; the voice is free for the game now.
            if (m_iVoice != AudioDevice::kNoVoice) m_pAudio->device().Release(m_iVoice);
            m_iVoice = AudioDevice::kNoVoice;
            m_eState = State::Stopped;
            m_fTime = 0;
            return;
        }
    }
    // The object or the listener can move without any setter being called, so placed voices are
    // recomputed each frame.
    if (spatialBlend > 0) ApplyParams();
}

}  // namespace vornith::engine
