#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace vornith {

// The game's short sounds by name, on a fixed pool of the engine's voices; one service of the world. A sound is a
// clip of the engine's Audio service: a name may carry a folder ("sfx/click"), of which only the part after the last
// '/' counts. With every voice busy a new sound is dropped. Needs the engine's Audio service; reads and keeps the
// player's switch in the Preferences service when the world has one.
class AudioManager : public engine::Service {
public:
    static constexpr int AUDIO_SOURCES = 16;
    static constexpr const char* SOUNDS_ENABLED_KEY = "SoundsEnabled";
    static constexpr const char* MUSICS_ENABLED_KEY = "MusicsEnabled";
    static constexpr const char* MENU_MUSIC = "music_menu";
    static constexpr const char* MATCHMAKING_MUSIC = "music_matchmaking";

    explicit AudioManager(engine::World& kWorld);

    // The world's sounds, or none when it plays none.
    static AudioManager* Of(engine::World& kWorld) {
        return kWorld.HasService<AudioManager>() ? &kWorld.GetService<AudioManager>() : nullptr;
    }

    // The player's switch: while off, new sounds are refused (those playing play out).
    bool SoundsEnabled = true;
    void EnableSounds();
    void DisableSounds();
    // The music switch: off stops the music; on starts the last music again.
    bool MusicsEnabled = true;
    void EnableMusics();
    void DisableMusics();

    // One looping music voice: a new track replaces the old one; the same track keeps playing.
    void PlayMusic(std::string_view strMusicName, float fVolume = 1.0f);
    void StopMusic();
    const std::string& GetLastMusic() const { return m_strLastMusic; }
    bool IsPlayingMusic(std::string_view strMusicName) const { return m_strLastMusic == strMusicName; }

    // The interface's shortcuts.
    void PlayClick() { PlaySound("click"); }
    void PlayCloseMenu() { PlaySound("click_close"); }
    void PlayMenuMusic() { PlayMusic(MENU_MUSIC); }
    void PlayMatchmakingMusic() { PlayMusic(MATCHMAKING_MUSIC); }

    void PlaySound(std::string_view strSoundName, float fVolume = 1.0f);
    // A variant n from iRangeMin to iRangeMax inclusive: the name followed by n with two digits ("fire_impact_03").
    void PlaySoundRangeMinMax(std::string_view strSoundName, int iRangeMin, int iRangeMax, float fVolume = 1.0f);
    // A variant n from 0 to iRange - 1: the name followed by n in plain decimal ("suffer_4").
    void PlaySoundRangeMinMax(std::string_view strSoundName, int iRange, float fVolume = 1.0f);

    // Whether a pooled voice is playing the clip of that name (after the last '/').
    bool IsPlaying(std::string_view strSoundName) const;
    // The clip names the pool is playing, in pool order.
    std::vector<std::string> PlayingSounds() const;

private:
    const engine::AudioClip* FindClip(std::string_view strSoundName) const;
    void StoreSwitch(bool bOn);
    void StoreMusicSwitch(bool bOn);
    int RandomInt(int iMin, int iMaxExclusive);

    engine::World& m_kWorld;
    std::vector<engine::Handle<engine::AudioSource>> m_aSources;
    engine::Handle<engine::AudioSource> m_pMusic;
    std::string m_strLastMusic;
    // For worlds without the engine's Random service.
    std::minstd_rand m_kRandom{std::random_device{}()};
};

}  // namespace vornith
