#pragma once

#include "engine/audio/AudioDevice.h"

namespace vornith::engine {

// Headless output: hears nothing. Voices still keep their time in the engine.
class NullAudioDevice final : public AudioDevice {
public:
    const char* Name() const override { return "null"; }
    bool IsAudible() const override { return false; }
    VoiceId Start(const AudioClip&, const VoiceParams&, float) override { return kNoVoice; }
    void Apply(VoiceId, const VoiceParams&) override {}
    void Seek(VoiceId, float) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void Stop(VoiceId) override {}
    void Release(VoiceId) override {}
    void SetListenerGain(float) override {}
};

}  // namespace vornith::engine
