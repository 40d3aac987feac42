/*
 * Plays a world's sounds and music through voices that all sit on one holder object. The
 * short-sound calls pack their arguments into a SoundPlay and meet in PlayInternal, which takes
 * the first idle pooled voice, while immediate music starts go through StartMusic on a separate
 * voice. Calls that take time, such as fades and delays, only record flags and start times;
 * Update, hooked into the frame, carries them out. The two switches and the paused flag are shared
 * by these paths and decide whether a request starts, waits or is refused.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include "audio/WorldAmbientSound.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace vornith {

namespace {

// Cuts "sfx/click" to "click" and returns a name without a slash whole. The result is a view into
// the argument, so it must not outlive that text.
std::string_view ClipName(std::string_view strSoundName) {
    const size_t slash = strSoundName.rfind('/');
    return slash == std::string_view::npos ? strSoundName : strSoundName.substr(slash + 1);
}

// Pads only 0 to 9: 3 gives "03", 12 gives "12" and 100 gives "100".
std::string TwoDigits(int iValue) {
    std::string digits = iValue >= 0 && iValue < 10 ? "0" : "";
    digits += std::to_string(iValue);
    return digits;
}

float Clamp01(float fValue) { return std::clamp(fValue, 0.0f, 1.0f); }

// Drops the handles whose voice is gone.
void DropVanished(std::vector<engine::Handle<engine::AudioSource>>& kVoices) {
    std::erase_if(kVoices, [](const engine::Handle<engine::AudioSource>& kVoice) { return !kVoice; });
}

}  // namespace

// A switch that was never stored counts as on. The pool is filled once here and does not grow
// later, which is why a busy pool drops sounds instead of adding voices.
AudioManager::AudioManager(engine::World& kWorld) : m_kWorld(kWorld) {
    if (m_kWorld.HasService<engine::Preferences>()) {
        engine::Preferences& prefs = m_kWorld.GetService<engine::Preferences>();
        SoundsEnabled = prefs.GetInt(SOUNDS_ENABLED_KEY, 1) > 0;
        MusicsEnabled = prefs.GetInt(MUSICS_ENABLED_KEY, 1) > 0;
    }
    engine::GameObject* holder = m_kWorld.scene().CreateGameObject("AudioManager");
    m_pHolder = engine::Handle<engine::GameObject>(holder);
    const auto addVoice = [holder](bool bLoop) {
        auto* source = holder->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->SetLoop(bLoop);
        return engine::Handle<engine::AudioSource>(source);
    };
    m_aSources.reserve(AUDIO_SOURCES);
    for (int i = 0; i < AUDIO_SOURCES; ++i) m_aSources.push_back(addVoice(false));
    m_pMusic = addVoice(true);
    m_pRepeatSound = addVoice(false);
    SetListenerVolume(1.0f);
    m_iHookId = m_kWorld.AddPhaseHook(engine::FramePhase::Update, [this] { Update(); });
}

// The hook's lambda holds this, so it has to go before the manager does; otherwise the next frame
// would call into a destroyed object.
AudioManager::~AudioManager() { m_kWorld.RemovePhaseHook(m_iHookId); }

float AudioManager::Now() const { return m_kWorld.time().unscaledTime; }

void AudioManager::SetListenerVolume(float fVolume) {
    if (m_kWorld.HasService<engine::Audio>()) m_kWorld.GetService<engine::Audio>().SetListenerVolume(fVolume);
}

// Writes 1 or 0, which the constructor reads back as "greater than 0", and saves at once so that
// the choice does not depend on a later save.
void AudioManager::StoreSwitch(const char* szKey, bool bOn) {
    if (!m_kWorld.HasService<engine::Preferences>()) return;
    engine::Preferences& prefs = m_kWorld.GetService<engine::Preferences>();
    prefs.SetInt(szKey, bOn ? 1 : 0);
    prefs.Save();
}

// Runs once, on the first Update. The manager's own holder is skipped so that the sound switch
// does not mute the pool and music voices as if they were positional. Only sources that already
// have a clip are taken; others join the list through Play3DSound.
void AudioManager::Collect3DSounds() {
    m_b3DSoundsCollected = true;
    std::vector<engine::AudioSource*> found;
    for (engine::GameObject* root : m_kWorld.scene().Roots())
        if (root != m_pHolder.Get()) root->GetComponentsInChildren(found, true);
    for (engine::AudioSource* source : found)
        if (source->clip()) m_k3DSoundsList.emplace_back(source);
}

void AudioManager::Mute3DSounds(bool bMute) {
    // The loop below dereferences every handle unchecked, so the vanished ones must be dropped
    // first.
    DropVanished(m_k3DSoundsList);
    for (const engine::Handle<engine::AudioSource>& voice : m_k3DSoundsList) voice->SetMute(bMute);
}

void AudioManager::EnableSounds() {
    SoundsEnabled = true;
    StoreSwitch(SOUNDS_ENABLED_KEY, true);
    Mute3DSounds(false);
}

void AudioManager::DisableSounds() {
    SoundsEnabled = false;
    StoreSwitch(SOUNDS_ENABLED_KEY, false);
    Mute3DSounds(true);
}

void AudioManager::EnableMusics() {
    MusicsEnabled = true;
    StoreSwitch(MUSICS_ENABLED_KEY, true);
    if (m_pMusic) m_pMusic->Play();
}

// The clip stays on the voice and m_strLastMusic is kept, which is what lets EnableMusics start
// the same track again.
void AudioManager::DisableMusics() {
    MusicsEnabled = false;
    StoreSwitch(MUSICS_ENABLED_KEY, false);
    if (m_pMusic) m_pMusic->Stop();
}

const engine::AudioClip* AudioManager::GetAudioClip(std::string_view strSoundName) const {
    if (!m_kWorld.HasService<engine::Audio>()) return nullptr;
    return m_kWorld.GetService<engine::Audio>().clips().Find(strSoundName);
}

// An empty name quietly gives no clip, while an unknown one also logs a warning. The folder is
// stripped here, not in GetAudioClip, which looks up the name as given.
const engine::AudioClip* AudioManager::FindClip(std::string_view strSoundName) const {
    if (strSoundName.empty()) return nullptr;
    const engine::AudioClip* clip = GetAudioClip(ClipName(strSoundName));
    if (!clip)
        engine::LogWarning("[ WARNING ] : AudioManager::PlaySound -> sound not found ! " + std::string(strSoundName));
    return clip;
}

// Returns the voice only when the sound starts now. Null covers a switched-off, dropped or merely
// queued sound, so callers that keep the voice, for fading or as an ambient, must check it.
engine::AudioSource* AudioManager::PlayInternal(std::string_view strSoundName, const SoundPlay& kPlay) {
    if (!SoundsEnabled) return nullptr;
    engine::AudioSource* source = nullptr;
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources) {
        if (handle && !handle->isPlaying()) {
            source = handle.Get();
            break;
        }
    }
    if (!source) return nullptr;
    if (kPlay.fDelay > 0) {
        // The name is copied because the caller's view may be gone by the time the sound is due. A
        // call at 10.0 with a delay of 0.5 is due at 10.5; no voice is reserved for it meanwhile.
        m_kPendingSounds.push_back({std::string(strSoundName), kPlay, Now() + kPlay.fDelay});
        // Update passes this same SoundPlay back to PlayInternal; with the delay left in, the
        // sound would be queued again instead of played.
        m_kPendingSounds.back().kPlay.fDelay = 0.0f;
        return nullptr;
    }
    // Every property is written, defaults included, because the voice still carries the last
    // sound's loop, pitch, pan, mute and faded volume.
    source->SetClip(FindClip(strSoundName));
    source->SetVolume(kPlay.fVolume);
    source->SetLoop(kPlay.bLooping);
    source->SetPitch(kPlay.fPitch);
    source->SetMute(false);
    source->SetPanStereo(kPlay.fPan);
    source->SetTime(0.0f);
    source->playOnAwake = kPlay.bPlayOnAwake;
    // The listener's volume is shared by all voices. A sound allowed during a pause raises it to
    // be heard, while the pooled voices muted by PauseSources stay silent; any other sound started
    // during the pause sets it back to 0.
    if (kPlay.bPlayInPause)
        SetListenerVolume(1.0f);
    else if (m_bSourcesPaused)
        SetListenerVolume(0.0f);
    source->Play();
    return source;
}

// A bool as second argument picks this overload and a float picks the volume one. A plain double
// or int converts equally well to both and does not compile, so write 0.5f. The third argument
// chooses between looping and pan in the same way.
void AudioManager::PlaySound(std::string_view strSoundName, bool bPlayInPause) {
    PlayInternal(strSoundName, {.bPlayInPause = bPlayInPause});
}

void AudioManager::PlaySound(std::string_view strSoundName, float fVolume) {
    PlayInternal(strSoundName, {.fVolume = fVolume});
}

void AudioManager::PlaySound(std::string_view strSoundName, float fVolume, bool bLooping, bool bPlayOnAwake) {
    PlayInternal(strSoundName, {.fVolume = fVolume, .bLooping = bLooping, .bPlayOnAwake = bPlayOnAwake});
}

void AudioManager::PlaySound(std::string_view strSoundName, float fVolume, float fPan) {
    PlayInternal(strSoundName, {.fVolume = fVolume, .fPan = fPan});
}

void AudioManager::PlaySoundWithPitch(std::string_view strSoundName, float fVolume, float fPitch) {
    PlayInternal(strSoundName, {.fVolume = fVolume, .fPitch = fPitch});
}

void AudioManager::PlaySoundDelayed(std::string_view strSoundName, float fDelay, float fVolume, bool bLooping,
                                    float fPan) {
    PlayInternal(strSoundName, {.fVolume = fVolume, .bLooping = bLooping, .fDelay = fDelay, .fPan = fPan});
}

// The fallback generator returns iMin for an empty range, since the standard distribution needs
// its lower bound not to exceed its upper one. Its bounds are inclusive, hence the - 1: a call
// with 1 and 4 gives 1, 2 or 3.
int AudioManager::RandomInt(int iMin, int iMaxExclusive) {
    if (m_kWorld.HasService<engine::Random>()) return m_kWorld.GetService<engine::Random>().Range(iMin, iMaxExclusive);
    if (iMaxExclusive <= iMin) return iMin;
    return std::uniform_int_distribution<int>(iMin, iMaxExclusive - 1)(m_kRandom);
}

float AudioManager::RandomFloat(float fMin, float fMax) {
    if (m_kWorld.HasService<engine::Random>()) return m_kWorld.GetService<engine::Random>().Range(fMin, fMax);
    return std::uniform_real_distribution<float>(fMin, fMax)(m_kRandom);
}

void AudioManager::PlaySoundRangeMinMax(std::string_view strSoundName, int iRangeMin, int iRangeMax, float fVolume) {
    // The + 1 makes iRangeMax itself reachable, as RandomInt excludes its upper bound: 1 and 3
    // give the endings "01", "02" and "03".
    PlaySound(std::string(strSoundName) + TwoDigits(RandomInt(iRangeMin, iRangeMax + 1)), fVolume);
}

void AudioManager::PlaySoundRangeMinMax(std::string_view strSoundName, int iRange, float fVolume) {
    PlaySound(std::string(strSoundName) + std::to_string(RandomInt(0, iRange)), fVolume);
}

void AudioManager::PlaySoundRangeMinMaxWithPitch(std::string_view strSoundName, int iRangeMin, int iRangeMax,
                                                 float fVolume, float fPitch) {
    PlaySoundWithPitch(std::string(strSoundName) + std::to_string(RandomInt(iRangeMin, iRangeMax)), fVolume, fPitch);
}

void AudioManager::Play(const SoundName& kSound, float fVolume) {
    switch (kSound.eKind) {
        case SoundName::Kind::One: PlaySound(kSound.szName, fVolume); break;
        case SoundName::Kind::TwoDigits:
            PlaySoundRangeMinMax(kSound.szName, kSound.iFirst, kSound.iLast, fVolume);
            break;
        case SoundName::Kind::Plain: PlaySoundRangeMinMax(kSound.szName, kSound.iLast + 1, fVolume); break;
    }
}

// Only notes the voice; Update does the fading. From volume 1 in steps of 0.005 the sound lasts
// about 200 frames, so its length in seconds depends on the frame rate.
void AudioManager::PlaySoundWithFade(std::string_view strSoundName) {
    if (engine::AudioSource* source = PlayInternal(strSoundName, {})) m_kDelayedSoundsList.emplace_back(source);
}

void AudioManager::StopSound(std::string_view strSoundName) {
    const std::string_view name = ClipName(strSoundName);
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources)
        if (handle && handle->clip() && handle->clip()->name() == name) handle->Stop();
}

// Ambients borrow voices from the pool, so each one leaves one fewer for short sounds. Nothing is
// noted when PlayInternal refuses, so a later call with the same name can try again.
void AudioManager::PlayAmbientSound(std::string_view strAmbientName, float fVolume) {
    const std::string_view name = ClipName(strAmbientName);
    for (const engine::Handle<engine::AudioSource>& voice : m_aAmbients)
        if (voice && voice->isPlaying() && voice->clip() && voice->clip()->name() == name) return;
    if (engine::AudioSource* source = PlayInternal(strAmbientName, {.fVolume = fVolume, .bLooping = true}))
        m_aAmbients.emplace_back(source);
}

void AudioManager::StopAmbientSounds() {
    while (!m_aAmbients.empty()) {
        const engine::Handle<engine::AudioSource> voice = m_aAmbients.back();
        m_aAmbients.pop_back();
        if (voice && voice->clip()) voice->Stop();
    }
}

// Uses a voice outside the pool, so fast ticks neither take pooled voices nor get dropped when
// those are busy.
void AudioManager::PlayRepeatedSound(std::string_view strSoundName, float fVolume) {
    if (!SoundsEnabled || !m_pRepeatSound) return;
    engine::AudioSource& voice = *m_pRepeatSound;
    voice.SetVolume(fVolume);
    voice.SetClip(FindClip(strSoundName));
    voice.SetMute(false);
    if (m_bSourcesPaused) SetListenerVolume(0.0f);
    voice.Stop();
    voice.Play();
}

void AudioManager::Play3DSound(engine::AudioSource& kSource) {
    const bool bKnown =
        std::any_of(m_k3DSoundsList.begin(), m_k3DSoundsList.end(),
                    [&](const engine::Handle<engine::AudioSource>& kVoice) { return kVoice == &kSource; });
    // Registered even while sounds are off, so that EnableSounds and DisableSounds reach this
    // voice later; the check above keeps repeated plays from adding it again.
    if (!bKnown) m_k3DSoundsList.emplace_back(&kSource);
    if (SoundsEnabled) kSource.Play();
}

void AudioManager::Play3DSound(engine::AudioSource& kSource, const engine::AudioClip& kClip) {
    kSource.SetClip(&kClip);
    Play3DSound(kSource);
}

// Clip, position and volume are set before the switch is checked, so with music off the track is
// ready on the voice and EnableMusics only has to play it. The name is recorded even when the clip
// is not found.
void AudioManager::StartMusic(std::string_view strMusicName, float fVolume, float fOffset, float fDelay) {
    engine::LogWarning("PlayMusicInternal ---> " + std::string(strMusicName) + " vol = " + std::to_string(fVolume));
    m_strLastMusic = std::string(strMusicName);
    if (!m_pMusic) return;
    engine::AudioSource& music = *m_pMusic;
    music.SetClip(FindClip(strMusicName));
    music.SetTime(fOffset);
    music.SetVolume(fVolume);
    if (!MusicsEnabled) return;
    if (fDelay > 0) {
        // The position is read before Stop and set again after it, so the delayed start keeps its
        // offset whatever Stop does to the position.
        const float offset = music.time();
        music.Stop();
        music.SetTime(offset);
        music.PlayDelayed(fDelay);
    } else if (!music.isPlaying()) {
        music.Play();
    }
}

void AudioManager::PlayMusic(std::string_view strMusicName, float fVolume, float fStartOffset) {
    StartMusic(strMusicName, fVolume, fStartOffset, 0.0f);
}

// Leaves the music voice alone: the current track goes on until Update makes the change. The clip
// is looked up now, so a missing one is logged at the call. Only one start can wait, and a second
// call replaces the first.
void AudioManager::PlayMusicDelayed(std::string_view strMusicName, float fDelay, float fVolume) {
    m_pNextMusicClip = FindClip(strMusicName);
    m_fNextMusicStartTime = Now();
    m_fNextMusicDelay = fDelay;
    m_fDelayedMusicVol = fVolume;
    m_bMusicDelayed = true;
}

void AudioManager::FadeInMusic(std::string_view strMusicName, float fDuration, float fEndVolume, float fOffset,
                               float fDelay) {
    StartMusic(strMusicName, 0.0f, fOffset, fDelay);
    // The two fades exclude each other because both drive the music volume and share
    // m_fFadeEndTime, which holds a duration in seconds, not a moment.
    m_bFadeMusic = false;
    m_bFadeInMusic = true;
    m_fFadeInStartTime = Now() + std::max(fDelay, 0.0f);
    m_fFadeEndTime = fDuration;
    m_fFadeEndVolume = fEndVolume;
}

void AudioManager::FadeOutMusic(float fDuration) {
    m_bFadeInMusic = false;
    m_bFadeMusic = true;
    m_fFadeStartTime = Now();
    // Starts from the volume at this moment, so fading out in the middle of a fade-in does not
    // jump.
    m_fFadeStartVolume = GetMusicVolume();
    m_fFadeEndTime = fDuration;
}

// Clears the waiting start as well as both fades; otherwise Update could bring music back after
// the stop. With the name emptied, PlayMenuMusic and PlayMatchmakingMusic will start their tracks
// again.
void AudioManager::StopMusic() {
    m_bFadeMusic = false;
    m_bFadeInMusic = false;
    m_bMusicDelayed = false;
    if (m_pMusic) m_pMusic->Stop();
    m_strLastMusic.clear();
}

void AudioManager::SetMusicVolume(float fVolume) {
    if (m_pMusic) m_pMusic->SetVolume(fVolume);
}

float AudioManager::GetMusicVolume() const { return m_pMusic ? m_pMusic->volume() : 0.0f; }

float AudioManager::GetMusicOffset() const { return m_pMusic ? m_pMusic->time() : 0.0f; }

// Voices are muted, not stopped. The early return keeps a second pause from overwriting the music
// position saved by the first.
void AudioManager::PauseSources() {
    if (m_bSourcesPaused || m_aSources.empty()) return;
    m_bSourcesPaused = true;
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources)
        if (handle) handle->SetMute(true);
    if (m_pMusic) {
        m_pMusic->SetMute(true);
        m_fLastMusicOffset = m_pMusic->time();
    }
    SetListenerVolume(0.0f);
}

void AudioManager::ResumeSources() {
    if (!m_bSourcesPaused) return;
    m_bSourcesPaused = false;
    // With sounds switched off the pool stays muted; PlayInternal unmutes each voice when it next
    // uses it.
    if (SoundsEnabled)
        for (const engine::Handle<engine::AudioSource>& handle : m_aSources)
            if (handle) handle->SetMute(false);
    if (MusicsEnabled && m_pMusic) {
        m_pMusic->SetMute(false);
        // The muted voice was never stopped and may have run on, so the saved position is put
        // back: music paused at 42 seconds continues from 42.
        m_pMusic->SetTime(m_fLastMusicOffset);
        m_pMusic->Play();
    }
    SetListenerVolume(1.0f);
    std::vector<WorldAmbientSound*> ambients;
    for (engine::GameObject* root : m_kWorld.scene().Roots()) root->GetComponentsInChildren(ambients, true);
    for (WorldAmbientSound* ambient : ambients) ambient->Unmute();
}

void AudioManager::StopAllSources() {
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources)
        if (handle) handle->Stop();
    // The loop above has already stopped the ambients' pooled voices; this call also empties their
    // list.
    StopAmbientSounds();
    StopMusic();
}

void AudioManager::PlayClick() {
    PlaySoundWithPitch(CLICK, CLICK_VOLUME, RandomFloat(CLICK_PITCH_MIN, CLICK_PITCH_MAX));
}

void AudioManager::PlayMenuMusic() {
    // Returning to a menu that already has its music leaves the track running instead of
    // restarting it.
    if (m_strLastMusic == MENU_MUSIC) return;
    PlayMusic(MENU_MUSIC, MENU_MUSIC_VOLUME, m_fMenuMusicOffset);
}

void AudioManager::PlayMatchmakingMusic() {
    if (m_strLastMusic == MATCHMAKING_MUSIC) return;
    // Must be read before PlayMusic, which moves the same voice to the start of the new track.
    m_fMenuMusicOffset = GetMusicOffset();
    PlayMusic(MATCHMAKING_MUSIC, MATCHMAKING_MUSIC_VOLUME);
}

void AudioManager::PlayBattleMusic() {
    // The draw is from 1 to 3, so the prefix "battle0" and a 2 make "battle02".
    PlayMusic(std::string(BATTLE_MUSIC) + std::to_string(RandomInt(BATTLE_MUSIC_FIRST, BATTLE_MUSIC_LAST + 1)),
              BATTLE_MUSIC_VOLUME);
}

std::vector<SoundName> AudioManager::Sounds() {
    return {{CLICK},         {CLICK_CLOSE},
            {MENU_MUSIC},    {MATCHMAKING_MUSIC},
            {MATCH_STARTED}, {BATTLE_MUSIC, SoundName::Kind::Plain, BATTLE_MUSIC_FIRST, BATTLE_MUSIC_LAST}};
}

void AudioManager::Update() {
    if (!m_b3DSoundsCollected) Collect3DSounds();
    if (m_kWorld.HasService<engine::Audio>() && m_kWorld.HasService<engine::RenderRegistry>()) {
        // Positional voices are heard from the camera that shows the scene.
        engine::Camera* camera = engine::Camera::main(m_kWorld);
        engine::Audio& audio = m_kWorld.GetService<engine::Audio>();
        // The listener is set only when the main camera's object has changed, and the last one
        // stays when there is no camera.
        if (camera && audio.listener() != &camera->gameObject()) audio.SetListener(&camera->gameObject());
    }
    // Read once, so every fade and delay in this step is measured against the same moment.
    const float now = Now();
    // While music is off, no fade or delayed start is carried out, but their start times stand, so
    // the time spent off counts as elapsed once it is on again.
    if (MusicsEnabled && m_pMusic) {
        engine::AudioSource& music = *m_pMusic;
        if (m_bFadeMusic) {
            // A duration of 0 or less counts as finished and avoids a division by zero. From
            // volume 0.5 over 2 seconds, the share after 1 second is 0.5 and the volume 0.25.
            const float share = m_fFadeEndTime > 0 ? Clamp01((now - m_fFadeStartTime) / m_fFadeEndTime) : 1.0f;
            music.SetVolume((1.0f - share) * m_fFadeStartVolume);
            if (music.volume() <= 0.0f) {
                music.SetTime(0.0f);
                music.Stop();
                m_bFadeMusic = false;
                m_strLastMusic.clear();
            }
        }
        if (m_bFadeInMusic && now >= m_fFadeInStartTime) {
            // The rise is not scaled to the end volume: with a duration of 2 and an end volume of
            // 0.5 it finishes after 1 second. The volume is set before the test, so it can end
            // slightly above the target.
            music.SetVolume(m_fFadeEndTime > 0 ? Clamp01((now - m_fFadeInStartTime) / m_fFadeEndTime) : 1.0f);
            if (music.volume() >= m_fFadeEndVolume) m_bFadeInMusic = false;
        }
        if (m_bMusicDelayed && now - m_fNextMusicStartTime >= m_fNextMusicDelay) {
            m_bMusicDelayed = false;
            music.SetClip(m_pNextMusicClip);
            music.SetVolume(m_fDelayedMusicVol);
            music.Play();
        }
    }
    if (!m_kPendingSounds.empty()) {
        // Due sounds are moved out before they are played, because PlayInternal can append to
        // m_kPendingSounds and must not do so while erase_if walks it. They play in the order they
        // were queued, and each is dropped if sounds are off or no voice is free.
        std::vector<DelayedSound> due;
        std::erase_if(m_kPendingSounds, [&](DelayedSound& kSound) {
            if (kSound.fDue > now) return false;
            due.push_back(std::move(kSound));
            return true;
        });
        for (const DelayedSound& sound : due) PlayInternal(sound.strName, sound.kPlay);
    }
    if (SoundsEnabled) {
        // The step below uses each handle unchecked, so vanished voices have to leave the list
        // first.
        DropVanished(m_kDelayedSoundsList);
        std::erase_if(m_kDelayedSoundsList, [](const engine::Handle<engine::AudioSource>& kVoice) {
            kVoice->SetVolume(kVoice->volume() - FADE_STEP);
            if (kVoice->volume() > 0.0f) return false;
            kVoice->Stop();
            return true;
        });
    }
}

bool AudioManager::IsPlaying(std::string_view strSoundName) const {
    const std::string_view name = ClipName(strSoundName);
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources) {
        const engine::AudioSource* source = handle.Get();
        if (source && source->isPlaying() && source->clip() && source->clip()->name() == name) return true;
    }
    return false;
}

// A clip playing on two voices appears twice.
std::vector<std::string> AudioManager::PlayingSounds() const {
    std::vector<std::string> names;
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources) {
        const engine::AudioSource* source = handle.Get();
        if (source && source->isPlaying() && source->clip()) names.push_back(source->clip()->name());
    }
    return names;
}

// Keeps one entry per pool slot, so an entry is null when its voice is gone and callers must check
// for that.
std::vector<const engine::AudioSource*> AudioManager::Sources() const {
    std::vector<const engine::AudioSource*> sources;
    for (const engine::Handle<engine::AudioSource>& handle : m_aSources) sources.push_back(handle.Get());
    return sources;
}

}  // namespace vornith
