#include "audio/AudioManager.h"

#include <random>
#include <string>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"

namespace vornith {

namespace {

std::string_view ClipName(std::string_view strSoundName) {
    const size_t slash = strSoundName.rfind('/');
    return slash == std::string_view::npos ? strSoundName : strSoundName.substr(slash + 1);
}

std::string TwoDigits(int iValue) { return (iValue >= 0 && iValue < 10 ? "0" : "") + std::to_string(iValue); }

}  // namespace

AudioManager::AudioManager(engine::World& kWorld) : m_kWorld(kWorld) {
    if (m_kWorld.HasService<engine::Preferences>()) {
        SoundsEnabled = m_kWorld.GetService<engine::Preferences>().GetInt(SOUNDS_ENABLED_KEY, 1) > 0;
        MusicsEnabled = m_kWorld.GetService<engine::Preferences>().GetInt(MUSICS_ENABLED_KEY, 1) > 0;
    }
    engine::GameObject* holder = m_kWorld.scene().CreateGameObject("AudioManager");
    m_pMusic = engine::Handle<engine::AudioSource>(holder->AddComponent<engine::AudioSource>());
    m_pMusic->playOnAwake = false;
    m_pMusic->SetLoop(true);
    m_aSources.reserve(AUDIO_SOURCES);
    for (int i = 0; i < AUDIO_SOURCES; ++i) {
        auto* source = holder->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->SetLoop(false);
        m_aSources.emplace_back(source);
    }
}

void AudioManager::StoreSwitch(bool bOn) {
    SoundsEnabled = bOn;
    if (!m_kWorld.HasService<engine::Preferences>()) return;
    engine::Preferences& prefs = m_kWorld.GetService<engine::Preferences>();
    prefs.SetInt(SOUNDS_ENABLED_KEY, bOn ? 1 : 0);
    prefs.Save();
}

void AudioManager::StoreMusicSwitch(bool bOn) {
    MusicsEnabled = bOn;
    if (!m_kWorld.HasService<engine::Preferences>()) return;
    engine::Preferences& prefs = m_kWorld.GetService<engine::Preferences>();
    prefs.SetInt(MUSICS_ENABLED_KEY, bOn ? 1 : 0);
    prefs.Save();
}

void AudioManager::EnableMusics() {
    StoreMusicSwitch(true);
    if (!m_strLastMusic.empty()) {
        const std::string last = std::exchange(m_strLastMusic, {});
        PlayMusic(last);
    }
}

void AudioManager::DisableMusics() {
    StoreMusicSwitch(false);
    if (m_pMusic) m_pMusic->Stop();
}

void AudioManager::PlayMusic(std::string_view strMusicName, float fVolume) {
    if (m_strLastMusic == strMusicName && m_pMusic && m_pMusic->isPlaying()) return;
    m_strLastMusic = std::string(strMusicName);
    if (!MusicsEnabled || !m_pMusic) return;
    const engine::AudioClip* clip = FindClip(strMusicName);
    if (!clip) return;
    m_pMusic->Stop();
    m_pMusic->SetClip(clip);
    m_pMusic->SetVolume(fVolume);
    m_pMusic->Play();
}

void AudioManager::StopMusic() {
    if (m_pMusic) m_pMusic->Stop();
}

void AudioManager::EnableSounds() { StoreSwitch(true); }

void AudioManager::DisableSounds() { StoreSwitch(false); }

const engine::AudioClip* AudioManager::FindClip(std::string_view strSoundName) const {
    if (strSoundName.empty()) return nullptr;
    const engine::AudioClip* clip = m_kWorld.GetService<engine::Audio>().clips().Find(ClipName(strSoundName));
    if (!clip)
        engine::LogWarning("[ WARNING ] : AudioManager::PlaySound -> sound not found ! " + std::string(strSoundName));
    return clip;
}

void AudioManager::PlaySound(std::string_view strSoundName, float fVolume) {
    if (!SoundsEnabled) return;
    const engine::AudioClip* clip = FindClip(strSoundName);
    if (!clip) return;
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources) {
        engine::AudioSource* source = handle.Get();
        if (!source || source->isPlaying()) continue;
        source->SetClip(clip);
        source->SetVolume(fVolume);
        source->SetPitch(1.0f);
        source->SetPanStereo(0.0f);
        source->SetLoop(false);
        source->SetMute(false);
        source->SetTime(0.0f);
        source->Play();
        return;
    }
}

int AudioManager::RandomInt(int iMin, int iMaxExclusive) {
    if (m_kWorld.HasService<engine::Random>()) return m_kWorld.GetService<engine::Random>().Range(iMin, iMaxExclusive);
    if (iMaxExclusive <= iMin) return iMin;
    return std::uniform_int_distribution<int>(iMin, iMaxExclusive - 1)(m_kRandom);
}

void AudioManager::PlaySoundRangeMinMax(std::string_view strSoundName, int iRangeMin, int iRangeMax, float fVolume) {
    PlaySound(std::string(strSoundName) + TwoDigits(RandomInt(iRangeMin, iRangeMax + 1)), fVolume);
}

void AudioManager::PlaySoundRangeMinMax(std::string_view strSoundName, int iRange, float fVolume) {
    PlaySound(std::string(strSoundName) + std::to_string(RandomInt(0, iRange)), fVolume);
}

bool AudioManager::IsPlaying(std::string_view strSoundName) const {
    const std::string_view name = ClipName(strSoundName);
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources) {
        const engine::AudioSource* source = handle.Get();
        if (source && source->isPlaying() && source->clip() && source->clip()->name() == name) return true;
    }
    return false;
}

std::vector<std::string> AudioManager::PlayingSounds() const {
    std::vector<std::string> names;
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources) {
        const engine::AudioSource* source = handle.Get();
        if (source && source->isPlaying() && source->clip()) names.push_back(source->clip()->name());
    }
    return names;
}

}  // namespace vornith
