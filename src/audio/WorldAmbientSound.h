#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vornith {

// A looping ambient voice on an object of the arena, heard only while the camera is within the voice's maximum
// distance; checked every 0.1 s or a little more, so that many of them do not all check on the same frame.
class WorldAmbientSound : public engine::Component {
public:
    static constexpr float CHECK_INTERVAL = 0.1f;
    static constexpr float CHECK_JITTER = 0.016f;

    void Start() override;
    void Update() override;
    // Pausing muted it; the next frame decides again.
    void Unmute();

private:
    engine::Handle<engine::AudioSource> m_pAudioSource;
    float m_fMaxDistance = 0.0f;
    float m_fNextUpdateTime = -1.0f;
};

}  // namespace vornith
