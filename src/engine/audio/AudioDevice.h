#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace vornith::engine {

// What a hardware voice is told; the engine has already folded mute, spatial distance and clamping in.
struct VoiceParams {
    float gain = 1;   // 0..1
    float pitch = 1;  // playback rate
    float pan = 0;    // -1 left .. +1 right
    bool loop = false;
    bool operator==(const VoiceParams&) const = default;
};

// The sound output a backend provides. The engine keeps every voice's state and timeline itself and only
// tells the device what to play; a device never decides when a sound has ended for the game.
// Called from the main thread only.
class AudioDevice {
public:
    using VoiceId = uint32_t;
    static constexpr VoiceId kNoVoice = 0;

    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    // False when nothing is heard (the null device).
    virtual bool IsAudible() const = 0;

    // Starts clip at offsetSeconds into it. kNoVoice when the device has no voice free (or no output);
    // the engine then keeps time for it silently.
    virtual VoiceId Start(const AudioClip& clip, const VoiceParams& params, float offsetSeconds) = 0;
    virtual void Apply(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Seek(VoiceId voice, float offsetSeconds) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // Silences the voice now and frees it.
    virtual void Stop(VoiceId voice) = 0;
    // The engine is done with the voice (its clip ran out); it may finish what is still buffered, then
    // it is free again.
    virtual void Release(VoiceId voice) = 0;
    // Master volume, 0..1.
    virtual void SetListenerGain(float gain) = 0;
};

}  // namespace vornith::engine
