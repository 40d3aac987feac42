#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundName.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace vornith {

// All of the game's sound, one service of the world: short sounds by name on a fixed pool of the engine's voices,
// one looping music voice with fades, offsets and a delayed start, looping ambients, a voice for rapidly repeated
// ticks, the player's two switches and pausing. A sound is a clip of the engine's Audio service: a name may carry a
// folder ("sfx/click"), of which only the part after the last '/' counts. With every voice busy a new sound is
// dropped. Needs the engine's Audio service; reads and keeps the switches in the Preferences service when the world
// has one. Times are on the unscaled clock, as the voices' are.
class AudioManager : public engine::Service {
public:
    static constexpr int AUDIO_SOURCES = 16;
    static constexpr const char* SOUNDS_ENABLED_KEY = "SoundsEnabled";
    static constexpr const char* MUSICS_ENABLED_KEY = "MusicsEnabled";
    static constexpr const char* CLICK = "click";
    static constexpr const char* CLICK_CLOSE = "click_close";
    static constexpr const char* MENU_MUSIC = "music_menu";
    static constexpr const char* MATCHMAKING_MUSIC = "music_matchmaking";
    static constexpr float CLICK_VOLUME = 0.55f;
    static constexpr float CLICK_PITCH_MIN = 1.1f;
    static constexpr float CLICK_PITCH_MAX = 1.2f;
    static constexpr float CLOSE_VOLUME = 0.45f;
    static constexpr float MENU_MUSIC_VOLUME = 0.45f;
    static constexpr float MATCHMAKING_MUSIC_VOLUME = 0.5f;
    // A match plays one of three tracks, "battle01" to "battle03".
    static constexpr const char* BATTLE_MUSIC = "battle0";
    static constexpr int BATTLE_MUSIC_FIRST = 1;
    static constexpr int BATTLE_MUSIC_LAST = 3;
    static constexpr float BATTLE_MUSIC_VOLUME = 0.5f;
    // The match has started.
    static constexpr const char* MATCH_STARTED = "recharged";
    static constexpr float MATCH_STARTED_VOLUME = 0.5f;
    // What a fading sound loses each frame.
    static constexpr float FADE_STEP = 0.005f;

    explicit AudioManager(engine::World& kWorld);
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // The world's sounds, or none when it plays none.
    static AudioManager* Of(engine::World& kWorld) {
        return kWorld.HasService<AudioManager>() ? &kWorld.GetService<AudioManager>() : nullptr;
    }

    // The player's switch: while off, new sounds are refused (those playing play out) and positional voices are
    // muted.
    bool SoundsEnabled = true;
    void EnableSounds();
    void DisableSounds();
    // The music switch: off stops the music; on starts the track the music voice holds.
    bool MusicsEnabled = true;
    void EnableMusics();
    void DisableMusics();

    void PlaySound(std::string_view strSoundName, bool bPlayInPause);
    void PlaySound(std::string_view strSoundName, float fVolume = 1.0f);
    void PlaySound(std::string_view strSoundName, float fVolume, bool bLooping, bool bPlayOnAwake = false);
    void PlaySound(std::string_view strSoundName, float fVolume, float fPan);
    void PlaySoundWithPitch(std::string_view strSoundName, float fVolume, float fPitch);
    // Starts after fDelay seconds on whatever voice is free then; dropped when none is free now or then.
    void PlaySoundDelayed(std::string_view strSoundName, float fDelay, float fVolume = 1.0f, bool bLooping = false,
                          float fPan = 0.0f);
    // A variant n from iRangeMin to iRangeMax inclusive: the name followed by n with two digits ("fire_impact_03").
    void PlaySoundRangeMinMax(std::string_view strSoundName, int iRangeMin, int iRangeMax, float fVolume = 1.0f);
    // A variant n from 0 to iRange - 1: the name followed by n in plain decimal ("suffer_4").
    void PlaySoundRangeMinMax(std::string_view strSoundName, int iRange, float fVolume = 1.0f);
    // A variant n from iRangeMin to iRangeMax - 1, in plain decimal.
    void PlaySoundRangeMinMaxWithPitch(std::string_view strSoundName, int iRangeMin, int iRangeMax, float fVolume,
                                       float fPitch);
    // One of the sound's variants when it has them.
    void Play(const SoundName& kSound, float fVolume = 1.0f);
    // Plays at volume 1 and fades out at once by FADE_STEP a frame.
    void PlaySoundWithFade(std::string_view strSoundName);
    // Stops every pooled voice playing that clip.
    void StopSound(std::string_view strSoundName);

    // Looping ambients: a name already playing as an ambient is not started twice.
    void PlayAmbientSound(std::string_view strAmbientName, float fVolume);
    void StopAmbientSounds();
    // The repeat voice starts this sound again from the beginning, cutting off the last one.
    void PlayRepeatedSound(std::string_view strSoundName, float fVolume);
    // A positional voice of a scene object, while sounds are on (with kClip, when given); the switches mute it
    // from now on.
    void Play3DSound(engine::AudioSource& kSource);
    void Play3DSound(engine::AudioSource& kSource, const engine::AudioClip& kClip);

    // The music voice loops one track. Starting music sets the track, its position and volume; with music off the
    // track waits, silent, for the switch.
    void PlayMusic(std::string_view strMusicName, float fVolume = 1.0f, float fStartOffset = 0.0f);
    void PlayMusicDelayed(std::string_view strMusicName, float fDelay, float fVolume);
    // From volume 0 up at 1 / fDuration a second until it passes fEndVolume.
    void FadeInMusic(std::string_view strMusicName, float fDuration, float fEndVolume, float fOffset = 0.0f,
                     float fDelay = 0.0f);
    // Down to silence over fDuration seconds, then stopped.
    void FadeOutMusic(float fDuration);
    void StopMusic();
    void SetMusicVolume(float fVolume);
    float GetMusicVolume() const;
    // Seconds into the track; 0 without a music voice.
    float GetMusicOffset() const;
    const std::string& GetLastMusic() const { return m_strLastMusic; }
    bool IsPlayingMusic(std::string_view strMusicName) const { return m_strLastMusic == strMusicName; }

    // The clip of exactly that name, or none.
    const engine::AudioClip* GetAudioClip(std::string_view strSoundName) const;

    // Pausing mutes every voice and the listener, keeping the music's place; resuming goes on from there.
    void PauseSources();
    void ResumeSources();
    void OnPause() { PauseSources(); }
    void OnResume() { ResumeSources(); }
    bool SourcesPaused() const { return m_bSourcesPaused; }
    // Every pooled voice, the ambients and the music.
    void StopAllSources();

    // The interface's shortcuts. The menu music resumes where the matchmaking music replaced it.
    void PlayClick();
    void PlayCloseMenu() { PlaySound(CLICK_CLOSE, CLOSE_VOLUME); }
    void PlayMenuMusic();
    void PlayMatchmakingMusic();
    void PlayBattleMusic();

    // The sounds and music the manager itself asks for.
    static std::vector<SoundName> Sounds();

    // Whether a pooled voice is playing the clip of that name (after the last '/').
    bool IsPlaying(std::string_view strSoundName) const;
    // The clip names the pool is playing, in pool order.
    std::vector<std::string> PlayingSounds() const;
    // The pooled voices, in pool order, for what looks at how they play.
    std::vector<const engine::AudioSource*> Sources() const;
    const engine::AudioSource* MusicSource() const { return m_pMusic.Get(); }
    const engine::AudioSource* RepeatSource() const { return m_pRepeatSound.Get(); }

private:
    struct SoundPlay {
        float fVolume = 1.0f;
        bool bLooping = false;
        float fDelay = 0.0f;
        float fPan = 0.0f;
        bool bPlayInPause = false;
        float fPitch = 1.0f;
        bool bPlayOnAwake = false;
    };
    struct DelayedSound {
        std::string strName;
        SoundPlay kPlay;
        float fDue = 0.0f;
    };

    engine::AudioSource* PlayInternal(std::string_view strSoundName, const SoundPlay& kPlay);
    void StartMusic(std::string_view strMusicName, float fVolume, float fOffset, float fDelay);
    const engine::AudioClip* FindClip(std::string_view strSoundName) const;
    void StoreSwitch(const char* szKey, bool bOn);
    void Mute3DSounds(bool bMute);
    void Collect3DSounds();
    void SetListenerVolume(float fVolume);
    float Now() const;
    int RandomInt(int iMin, int iMaxExclusive);
    float RandomFloat(float fMin, float fMax);
    // The per-frame step: fades, the delayed music and sounds, the fading voices.
    void Update();

    engine::World& m_kWorld;
    engine::Handle<engine::GameObject> m_pHolder;
    std::vector<engine::Handle<engine::AudioSource>> m_aSources;
    engine::Handle<engine::AudioSource> m_pMusic;
    engine::Handle<engine::AudioSource> m_pRepeatSound;
    std::vector<engine::Handle<engine::AudioSource>> m_aAmbients;
    std::vector<engine::Handle<engine::AudioSource>> m_kDelayedSoundsList;
    std::vector<engine::Handle<engine::AudioSource>> m_k3DSoundsList;
    std::vector<DelayedSound> m_kPendingSounds;
    bool m_b3DSoundsCollected = false;

    const engine::AudioClip* m_pNextMusicClip = nullptr;
    float m_fNextMusicStartTime = 0.0f;
    float m_fNextMusicDelay = 0.0f;
    float m_fDelayedMusicVol = 1.0f;
    bool m_bMusicDelayed = false;

    bool m_bFadeMusic = false;
    float m_fFadeStartTime = 0.0f;
    float m_fFadeStartVolume = 0.0f;
    bool m_bFadeInMusic = false;
    float m_fFadeInStartTime = 0.0f;
    float m_fFadeEndVolume = 0.0f;
    float m_fFadeEndTime = 0.0f;

    float m_fLastMusicOffset = 0.0f;
    bool m_bSourcesPaused = false;
    std::string m_strLastMusic;
    float m_fMenuMusicOffset = 0.0f;

    int m_iHookId = 0;
    // For worlds without the engine's Random service.
    std::minstd_rand m_kRandom{std::random_device{}()};
};

}  // namespace vornith
