/*
 * Plays or stops one object's voice by the camera's distance to it. Start takes the audio source
 * and its maximum distance once, so later changes to that distance are not seen here. Update sets
 * the mute on each frame but measures the distance only when the next check is due.
 */
#include "audio/WorldAmbientSound.h"

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace vornith {

void WorldAmbientSound::Start() {
    m_pAudioSource = engine::Handle<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
    if (m_pAudioSource) m_fMaxDistance = m_pAudioSource->maxDistance;
    // Unscaled time keeps the checks going while the time scale is zero.
    m_fNextUpdateTime = world().time().unscaledTime;
}

void WorldAmbientSound::Unmute() {
    if (m_pAudioSource) m_pAudioSource->SetMute(false);
}

void WorldAmbientSound::Update() {
    engine::AudioSource* voice = m_pAudioSource.Get();
    if (!voice) return;
    const AudioManager* audio = AudioManager::Of(world());
    voice->SetMute((audio && !audio->SoundsEnabled) || world().time().timeScale <= 0.0f);
    const float now = world().time().unscaledTime;
    if (now < m_fNextUpdateTime) return;
    const int jitter = world().HasService<engine::Random>() ? world().GetService<engine::Random>().Range(0, 4) : 0;
    // A draw of 2 puts the next check 0.132 s ahead.
    m_fNextUpdateTime = now + CHECK_INTERVAL + static_cast<float>(jitter) * CHECK_JITTER;
    // The camera that shows the scene: the menus' or the match's, whichever is on.
    const engine::Camera* listener =
        world().HasService<engine::RenderRegistry>() ? engine::Camera::main(world()) : nullptr;
    // Without a camera the voice keeps its state until a later check.
    if (!listener) return;
    const float distance2 = (listener->transform().position() - transform().position()).SqrMagnitude();
    if (distance2 <= m_fMaxDistance * m_fMaxDistance) {
        if (!voice->isPlaying()) voice->Play();
    } else if (voice->isPlaying()) {
        voice->Stop();
    }
}

}  // namespace vornith
