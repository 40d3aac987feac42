/*
 * Drives the audio manager through its public calls and checks the result at two levels: what the
 * manager reports, and what gain, pitch and pan reached the device. Time moves only when a test
 * steps the world, so delays, fades and offsets come out the same on each run. The manager is
 * created on first use, which lets a test store a preference before the manager reads it. A second
 * fixture adds stored preferences for the tests of the sound and music switches.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"

namespace vornith {
namespace {

namespace fs = std::filesystem;

// One manual step is a thirtieth of a second, so 30 steps make a second.
constexpr float FRAME = 1.0f / 30.0f;

// Hears nothing but remembers what each voice was last told, so tests can see volume and pan.
class RecordingDevice final : public engine::AudioDevice {
public:
    // The clip's name and the parameters are copies, so a voice can be checked whatever becomes of
    // the clip.
    struct Voice {
        std::string strClip;
        engine::VoiceParams kParams;
    };
    const char* Name() const override { return "recording"; }
    bool IsAudible() const override { return true; }
    VoiceId Start(const engine::AudioClip& kClip, const engine::VoiceParams& kParams, float) override {
        // The counter goes up before it is used, so the first voice is 1 and 0 is not handed out.
        m_kVoices[++m_iNext] = {kClip.name(), kParams};
        return m_iNext;
    }
    void Apply(VoiceId iVoice, const engine::VoiceParams& kParams) override { m_kVoices[iVoice].kParams = kParams; }
    void Seek(VoiceId, float) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    // Stop and Release both forget the voice. Erasing an id that is already gone does nothing, so
    // they may come in either order.
    void Stop(VoiceId iVoice) override { m_kVoices.erase(iVoice); }
    void Release(VoiceId iVoice) override { m_kVoices.erase(iVoice); }
    void SetListenerGain(float fGain) override { m_fListenerGain = fGain; }

    // The one voice playing that clip; fails the test when there is not exactly one.
    const engine::VoiceParams* Playing(const std::string& strClip) const {
        // The result points into the map, so it shows later changes to that voice but must not be
        // used after the voice stops.
        const engine::VoiceParams* found = nullptr;
        int count = 0;
        for (const auto& [id, voice] : m_kVoices)
            if (voice.strClip == strClip) {
                found = &voice.kParams;
                ++count;
            }
        EXPECT_EQ(count, 1) << strClip;
        // With two matches the pointer would be to an arbitrary one of them, so the caller gets
        // null.
        return count == 1 ? found : nullptr;
    }
    float m_fListenerGain = 1.0f;

private:
    std::map<VoiceId, Voice> m_kVoices;
    VoiceId m_iNext = 0;
};

// Voices on a manual clock, heard by a recording device, with a few clips made by hand: one second each, the
// music tracks a minute.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kWorld.time().UseManualClock(FRAME);
        auto device = std::make_unique<RecordingDevice>();
        // The plain pointer is taken before the device is moved into the audio service, which owns
        // it from then on.
        m_pDevice = device.get();
        m_pAudio = &m_kWorld.AddService<engine::Audio>(m_kWorld, std::move(device));
        // 1000 samples at 1000 per second on one channel last one second, which the timing in the
        // tests below counts on.
        for (const char* name : {"click", "click_close", "suffer_0", "suffer_1", "suffer_2", "fire_impact_01",
                                 "fire_impact_02", "fire_impact_03", "fizzle_01", "fizzle_02", "rain"})
            m_pAudio->clips().Add(engine::AudioClip(name, 1000, 1, std::vector<int16_t>(1000, 100)));
        // 60000 samples at the same rate give 60 seconds, long enough that no test here runs past
        // the end of a track.
        for (const char* name : {AudioManager::MENU_MUSIC, AudioManager::MATCHMAKING_MUSIC, "battle01"})
            m_pAudio->clips().Add(engine::AudioClip(name, 1000, 1, std::vector<int16_t>(60000, 100)));
        // The listener writes into this fixture, so TearDown has to remove it before the fixture
        // is gone.
        m_iListener =
            engine::AddLogListener([this](engine::LogLevel, std::string_view line) { m_kLog.emplace_back(line); });
    }
    void TearDown() override { engine::RemoveLogListener(m_iListener); }

    AudioManager& Manager() {
        // Created on the first call and not in SetUp, because the stored switches are read when
        // the manager starts.
        if (!m_pManager) m_pManager = &m_kWorld.AddService<AudioManager>(m_kWorld);
        return *m_pManager;
    }
    // The names played by many draws of one call, each on a free pool.
    template <class F>
    std::set<std::string> Draws(F fnPlay) {
        std::set<std::string> names;
        // With three variants drawn evenly, the chance that 60 draws miss a given one is (2/3)^60,
        // about 3 in 100 billion.
        for (int i = 0; i < 60; ++i) {
            fnPlay();
            for (const std::string& name : Manager().PlayingSounds()) names.insert(name);
            // 40 steps are 1.33 seconds, longer than the one-second clips, so the voices are free
            // again before the next draw.
            for (int f = 0; f < 40; ++f) m_kWorld.Step();
        }
        return names;
    }

    void StepSeconds(float fSeconds) {
        // Adding a half rounds to the nearest step: 0.4 s is 12 steps, even if the division comes
        // out just below 12.
        for (int i = 0; i < static_cast<int>(fSeconds / FRAME + 0.5f); ++i) m_kWorld.Step();
    }
    const engine::AudioSource& Music() { return *Manager().MusicSource(); }

    engine::World m_kWorld;
    RecordingDevice* m_pDevice = nullptr;
    engine::Audio* m_pAudio = nullptr;
    AudioManager* m_pManager = nullptr;
    std::vector<std::string> m_kLog;
    int m_iListener = 0;
};

TEST_F(AudioManagerTest, ASoundPlaysOnAFreeVoice) {
    Manager().PlaySound("click", 0.5f);
    EXPECT_TRUE(Manager().IsPlaying("click"));
    // Counted by the audio service itself, so it also shows that one call took one voice.
    EXPECT_EQ(m_pAudio->playingCount(), 1);
}

TEST_F(AudioManagerTest, OnlyThePartAfterTheLastSlashIsLookedUp) {
    Manager().PlaySound("sfx/ui/click");
    EXPECT_TRUE(Manager().IsPlaying("click"));
}

TEST_F(AudioManagerTest, AnUnknownNameIsLoggedAndPlaysNothing) {
    Manager().PlaySound("sfx/boom");
    EXPECT_EQ(m_pAudio->playingCount(), 0);
    // The message carries the name as it was asked for, with its folder, not the part that is
    // looked up.
    EXPECT_NE(
        std::find(m_kLog.begin(), m_kLog.end(), "[ WARNING ] : AudioManager::PlaySound -> sound not found ! sfx/boom"),
        m_kLog.end());
}

TEST_F(AudioManagerTest, TheRangeFormsWriteTheirVariantNumbers) {
    // The type of the third argument picks the form. Two whole numbers are a first and last
    // variant, both included and written with two digits: 01, 02, 03.
    EXPECT_EQ(Draws([&] { Manager().PlaySoundRangeMinMax("fire_impact_", 1, 3); }),
              (std::set<std::string>{"fire_impact_01", "fire_impact_02", "fire_impact_03"}));
    // With a float last, the 3 is a count and the float a volume: the variants run from 0 to 2 and
    // are written with one digit.
    EXPECT_EQ(Draws([&] { Manager().PlaySoundRangeMinMax("suffer_", 3, 0.45f); }),
              (std::set<std::string>{"suffer_0", "suffer_1", "suffer_2"}));
}

TEST_F(AudioManagerTest, WithEveryVoiceBusyANewSoundIsDropped) {
    // No step is taken in between, so none of these clips can end and free its voice.
    for (int i = 0; i < AudioManager::AUDIO_SOURCES; ++i) Manager().PlaySound("click");
    Manager().PlaySound("fizzle_01");
    EXPECT_FALSE(Manager().IsPlaying("fizzle_01"));
    // The count is unchanged, so the new sound did not push out an older one.
    EXPECT_EQ(m_pAudio->playingCount(), AudioManager::AUDIO_SOURCES);
}

// Adds preferences kept in a directory of its own, for tests that read or write the switches.
class AudioSwitchTest : public AudioManagerTest {
protected:
    // The base sets up the world first. The preferences are opened here, before a test makes its
    // first call to Manager.
    void SetUp() override {
        AudioManagerTest::SetUp();
        m_kProfile = fs::temp_directory_path() / ("vornith-audio-" + std::to_string(::getpid()));
        fs::remove_all(m_kProfile);
        fs::create_directories(m_kProfile);
        ASSERT_TRUE(m_kWorld.AddService<engine::Preferences>().Open(m_kProfile));
    }
    void TearDown() override {
        AudioManagerTest::TearDown();
        fs::remove_all(m_kProfile);
    }
    fs::path m_kProfile;
};

TEST_F(AudioSwitchTest, SoundsAreOnUnlessThePlayerSwitchedThemOff) {
    EXPECT_TRUE(Manager().SoundsEnabled);
    Manager().PlaySound("click");
    Manager().DisableSounds();
    // The fallback of -1 differs from both stored values, so a switch that was not saved can't be
    // mistaken for off.
    EXPECT_EQ(m_kWorld.GetService<engine::Preferences>().GetInt("SoundsEnabled", -1), 0);
    EXPECT_TRUE(Manager().IsPlaying("click")) << "a sound already playing plays out";
    Manager().PlaySound("fizzle_01");
    EXPECT_FALSE(Manager().IsPlaying("fizzle_01"));
    Manager().EnableSounds();
    EXPECT_EQ(m_kWorld.GetService<engine::Preferences>().GetInt("SoundsEnabled", -1), 1);
    Manager().PlaySound("fizzle_01");
    EXPECT_TRUE(Manager().IsPlaying("fizzle_01"));
}

TEST_F(AudioSwitchTest, TheStoredSwitchIsReadAtStart) {
    // This has to come before the first call to Manager, which creates it and reads the value.
    m_kWorld.GetService<engine::Preferences>().SetInt("SoundsEnabled", 0);
    EXPECT_FALSE(Manager().SoundsEnabled);
    Manager().PlaySound("click");
    EXPECT_EQ(m_pAudio->playingCount(), 0);
}

TEST_F(AudioManagerTest, ADelayedSoundStartsOnTimeOnWhateverVoiceIsFreeThen) {
    // The arguments after the name are the delay, the volume, whether it loops, and the pan, where
    // -1 is fully left.
    Manager().PlaySoundDelayed("click", 0.5f, 0.8f, false, -1.0f);
    StepSeconds(0.4f);
    EXPECT_FALSE(Manager().IsPlaying("click"));
    // That makes 0.6 s in all: past the 0.5 s delay but well within the one-second clip.
    StepSeconds(0.2f);
    ASSERT_TRUE(Manager().IsPlaying("click"));
    const engine::VoiceParams* voice = m_pDevice->Playing("click");
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->gain, 0.8f);
    EXPECT_FLOAT_EQ(voice->pan, -1.0f) << "the delayed sound keeps its pan";

    // Two seconds let the click end, so the whole pool is free again.
    StepSeconds(2.0f);
    Manager().PlaySoundDelayed("fizzle_01", 0.5f);
    // These loops fill the pool while the delayed sound is still waiting, which shows that waiting
    // does not reserve a voice. Being loops, they are still playing when it falls due.
    for (int i = 0; i < AudioManager::AUDIO_SOURCES; ++i) Manager().PlaySound("rain", 1.0f, true);
    StepSeconds(0.6f);
    EXPECT_FALSE(Manager().IsPlaying("fizzle_01")) << "with every voice busy when it is due, it is dropped";
}

TEST_F(AudioManagerTest, PitchLoopsAndStoppingByName) {
    Manager().PlaySoundWithPitch("click", 1.0f, 2.0f);
    // The device is asked, not the manager, so this is the pitch that would really be heard.
    EXPECT_FLOAT_EQ(m_pDevice->Playing("click")->pitch, 2.0f);
    Manager().PlaySound("rain", 0.5f, true);
    StepSeconds(3.0f);
    EXPECT_FALSE(Manager().IsPlaying("click")) << "twice as fast, done in half a second";
    EXPECT_TRUE(Manager().IsPlaying("rain")) << "a loop goes on past its length";
    // Stopping drops the folder from the name just as playing does.
    Manager().StopSound("sfx/rain");
    EXPECT_FALSE(Manager().IsPlaying("rain"));
}

TEST_F(AudioManagerTest, AFadingSoundLosesAFixedStepEachFrameUntilItStops) {
    Manager().PlaySound("rain", 1.0f, true);
    // This starts a second voice with the same clip. Asking by name could not tell the two apart,
    // so the checks below go by the place in the pool: 0 is the plain loop, 1 the fading one.
    Manager().PlaySoundWithFade("rain");
    m_kWorld.Step();
    m_kWorld.Step();
    const std::vector<const engine::AudioSource*> sources = Manager().Sources();
    // The step is taken per frame and not per second: two frames cost two steps.
    EXPECT_FLOAT_EQ(sources[1]->volume(), 1.0f - 2 * AudioManager::FADE_STEP);
    EXPECT_FLOAT_EQ(sources[0]->volume(), 1.0f) << "only the fading one";
    // 200 steps are enough for a full volume of 1 to run out as long as a fade step is at least
    // 0.005.
    for (int i = 0; i < 200; ++i) m_kWorld.Step();
    EXPECT_FALSE(sources[1]->isPlaying());
    EXPECT_TRUE(sources[0]->isPlaying());
}

TEST_F(AudioManagerTest, AnAmbientPlaysOnceUntilTheAmbientsStop) {
    Manager().PlayAmbientSound("rain", 0.4f);
    // The folder is dropped before the check for a playing ambient, so this counts as the same
    // sound and starts no second voice.
    Manager().PlayAmbientSound("ambient/rain", 0.4f);
    EXPECT_EQ(Manager().PlayingSounds(), (std::vector<std::string>{"rain"}));
    // Twice the clip's length, so a sound that did not loop would have ended.
    StepSeconds(2.0f);
    EXPECT_TRUE(Manager().IsPlaying("rain")) << "ambients loop";
    Manager().StopAmbientSounds();
    EXPECT_FALSE(Manager().IsPlaying("rain"));
}

TEST_F(AudioManagerTest, TheRepeatVoiceRestartsWithEachTick) {
    Manager().PlayRepeatedSound("click", 0.3f);
    StepSeconds(0.5f);
    // The tolerance of 0.05 s is wider than one frame of 0.033 s.
    EXPECT_NEAR(Manager().RepeatSource()->time(), 0.5f, 0.05f);
    Manager().PlayRepeatedSound("click", 0.3f);
    // Back at 0 without a step, so the second call restarted the running clip instead of letting
    // it go on.
    EXPECT_FLOAT_EQ(Manager().RepeatSource()->time(), 0.0f);
    EXPECT_TRUE(Manager().RepeatSource()->isPlaying());
    EXPECT_TRUE(Manager().PlayingSounds().empty()) << "the pool stays free";
}

// A positional voice of a scene object, heard from a listener at the origin whose right is +x.
TEST_F(AudioManagerTest, APositionalVoiceIsPannedAndQuietenedByWhereItIs) {
    engine::GameObject* listener = m_kWorld.scene().CreateGameObject("Listener");
    m_pAudio->SetListener(listener);
    struct Case {
        const char* szWhere;
        engine::Vector3 kPosition;
        float fGain;
        float fPan;
    };
    // Full volume up to 2 units, silent from 12, linear between.
    const Case CASES[] = {
        {"near, straight ahead", {0, 0, 1}, 1.0f, 0.0f},
        {"halfway, to the right", {7, 0, 0}, 0.5f, 1.0f},
        {"halfway, to the left", {-7, 0, 0}, 0.5f, -1.0f},
        {"out of reach", {0, 0, 20}, 0.0f, 0.0f},
    };
    for (const Case& c : CASES) {
        engine::GameObject* object = m_kWorld.scene().CreateGameObject(c.szWhere);
        object->transform().SetPosition(c.kPosition);
        auto* voice = object->AddComponent<engine::AudioSource>();
        // Fully positional, so distance and direction decide what is heard.
        voice->spatialBlend = 1.0f;
        // With these limits an object 7 units away gets (12 - 7) / (12 - 2) = 0.5 of the volume,
        // as the two halfway cases expect.
        voice->minDistance = 2.0f;
        voice->maxDistance = 12.0f;
        Manager().Play3DSound(*voice, *m_pAudio->clips().Find("rain"));
        m_kWorld.Step();
        const engine::VoiceParams* heard = m_pDevice->Playing("rain");
        ASSERT_NE(heard, nullptr) << c.szWhere;
        EXPECT_NEAR(heard->gain, c.fGain, 0.01f) << c.szWhere;
        EXPECT_NEAR(heard->pan, c.fPan, 0.01f) << c.szWhere;
        // The case out of reach is already at 0, so muting it would prove nothing.
        if (c.fGain > 0) {
            // This fixture has no preferences service, so the switch has to work without a place
            // to store it.
            Manager().DisableSounds();
            m_kWorld.Step();
            EXPECT_EQ(m_pDevice->Playing("rain")->gain, 0.0f) << c.szWhere << ": the sound switch mutes it";
            // Switched on again so that the next case can be heard.
            Manager().EnableSounds();
        }
        // The next case plays the same clip, and Playing fails when it finds two voices with it.
        voice->Stop();
    }
}

TEST_F(AudioManagerTest, PausingMutesEverythingAndResumingGoesOnWhereTheMusicWas) {
    Manager().PlayMusic(AudioManager::MENU_MUSIC, 0.5f);
    Manager().PlaySound("rain", 1.0f, true);
    StepSeconds(2.0f);
    Manager().PauseSources();
    EXPECT_EQ(m_pDevice->m_fListenerGain, 0.0f);
    EXPECT_TRUE(Music().mute());
    // Had the music run on while paused, the offset below would be 5 seconds instead of 2.
    StepSeconds(3.0f);
    Manager().ResumeSources();
    EXPECT_EQ(m_pDevice->m_fListenerGain, 1.0f);
    EXPECT_FALSE(Music().mute());
    EXPECT_FALSE(Manager().Sources()[0]->mute());
    EXPECT_NEAR(Manager().GetMusicOffset(), 2.0f, 0.05f) << "the music goes on from where it was paused";
    // Stopping differs from pausing: the music's name is forgotten too, so there is no track left
    // to resume.
    Manager().StopAllSources();
    EXPECT_TRUE(Manager().PlayingSounds().empty());
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(Manager().GetLastMusic(), "");
}

TEST_F(AudioManagerTest, TheInterfaceClickIsRaisedAndTheCloseClickQuieter) {
    Manager().PlayClick();
    const engine::VoiceParams* click = m_pDevice->Playing("click");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->gain, AudioManager::CLICK_VOLUME);
    // The pitch is checked against a range, as it may differ from click to click; the volume is
    // fixed.
    EXPECT_GE(click->pitch, AudioManager::CLICK_PITCH_MIN);
    EXPECT_LE(click->pitch, AudioManager::CLICK_PITCH_MAX);
    Manager().PlayCloseMenu();
    EXPECT_FLOAT_EQ(m_pDevice->Playing("click_close")->gain, AudioManager::CLOSE_VOLUME);
}

TEST_F(AudioManagerTest, MusicStartsFromItsOffsetAndAfterItsDelay) {
    // The last argument is where in the track to start, in seconds. No step follows, so the offset
    // can be compared exactly.
    Manager().PlayMusic(AudioManager::MENU_MUSIC, 0.45f, 12.0f);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Manager().GetMusicOffset(), 12.0f);
    EXPECT_FLOAT_EQ(Manager().GetMusicVolume(), 0.45f);
    EXPECT_EQ(Manager().GetLastMusic(), AudioManager::MENU_MUSIC);

    Manager().StopMusic();
    // Here the second argument is the delay and the third the volume.
    Manager().PlayMusicDelayed("battle01", 1.0f, 0.5f);
    StepSeconds(0.9f);
    EXPECT_FALSE(Music().isPlaying());
    // 27 steps and then 6 more make 1.1 s, just past the one-second delay.
    StepSeconds(0.2f);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip()->name(), "battle01");
    EXPECT_FLOAT_EQ(Manager().GetMusicVolume(), 0.5f);
}

TEST_F(AudioManagerTest, MusicFadesInAtOnePerDurationAndOutToAStop) {
    // The volume rises at 1 / 2 s and stops once it reaches the end volume.
    Manager().FadeInMusic(AudioManager::MENU_MUSIC, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(Manager().GetMusicVolume(), 0.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(Manager().GetMusicVolume(), 0.25f, 0.02f);
    StepSeconds(0.55f);
    const float reached = Manager().GetMusicVolume();
    // The last step may overshoot, as the volume is not cut back to the end value. One frame adds
    // about 0.017, which the upper bound of 0.55 leaves room for.
    EXPECT_GE(reached, 0.5f);
    EXPECT_LT(reached, 0.55f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Manager().GetMusicVolume(), reached) << "the fade-in is over";

    // Fading out is measured from the current volume, so half of it is left after half the
    // duration.
    Manager().FadeOutMusic(1.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(Manager().GetMusicVolume(), reached / 2, 0.02f);
    StepSeconds(0.55f);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(Manager().GetLastMusic(), "");
}

TEST_F(AudioManagerTest, TheMenuMusicResumesWhereMatchmakingReplacedIt) {
    Manager().PlayMenuMusic();
    // Less than the 60 seconds of the track, so the offset does not wrap round to the start.
    StepSeconds(40.0f);
    Manager().PlayMatchmakingMusic();
    EXPECT_EQ(Music().clip()->name(), AudioManager::MATCHMAKING_MUSIC);
    EXPECT_FLOAT_EQ(Manager().GetMusicVolume(), AudioManager::MATCHMAKING_MUSIC_VOLUME);
    // The matchmaking track starts from its beginning and does not take over the menu's offset.
    EXPECT_LT(Manager().GetMusicOffset(), 0.01f);
    StepSeconds(5.0f);
    Manager().PlayMenuMusic();
    EXPECT_EQ(Music().clip()->name(), AudioManager::MENU_MUSIC);
    // The 5 seconds of matchmaking are not added: the offset is the one kept when the menu music
    // was replaced.
    EXPECT_NEAR(Manager().GetMusicOffset(), 40.0f, 0.05f);
    StepSeconds(1.0f);
    Manager().PlayMenuMusic();
    EXPECT_NEAR(Manager().GetMusicOffset(), 41.0f, 0.05f) << "asking again does not restart it";
}

TEST_F(AudioSwitchTest, TheMusicSwitchStopsTheMusicIsSavedAndStartsTheHeldTrackAgain) {
    Manager().PlayMenuMusic();
    Manager().DisableMusics();
    EXPECT_EQ(m_kWorld.GetService<engine::Preferences>().GetInt("MusicsEnabled", -1), 0);
    EXPECT_FALSE(Music().isPlaying());
    // The request replaces the held menu track although nothing is heard, so switching music on
    // starts this one.
    Manager().PlayMusic("battle01", 0.5f);
    EXPECT_FALSE(Music().isPlaying()) << "with music off a track waits, silent";
    Manager().EnableMusics();
    EXPECT_EQ(m_kWorld.GetService<engine::Preferences>().GetInt("MusicsEnabled", -1), 1);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip()->name(), "battle01");
}

TEST_F(AudioSwitchTest, TheStoredMusicSwitchIsReadAtStart) {
    m_kWorld.GetService<engine::Preferences>().SetInt("MusicsEnabled", 0);
    EXPECT_FALSE(Manager().MusicsEnabled);
    Manager().PlayMenuMusic();
    EXPECT_FALSE(Music().isPlaying());
    // This goes by the track that is held and not by whether it sounds, so it is true while the
    // music is silent.
    EXPECT_TRUE(Manager().IsPlayingMusic(AudioManager::MENU_MUSIC));
}

}  // namespace
}  // namespace vornith
