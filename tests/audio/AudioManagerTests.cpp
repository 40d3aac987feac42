#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"

namespace vornith {
namespace {

namespace fs = std::filesystem;

// Silent voices on a manual clock, with a few one-second clips made by hand.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kWorld.time().UseManualClock(1.0f / 30.0f);
        m_pAudio = &m_kWorld.AddService<engine::Audio>(m_kWorld);
        for (const char* name : {"click", "suffer_0", "suffer_1", "suffer_2", "fire_impact_01", "fire_impact_02",
                                 "fire_impact_03", "fizzle_01", "fizzle_02"})
            m_pAudio->clips().Add(engine::AudioClip(name, 1000, 1, std::vector<int16_t>(1000, 100)));
        m_iListener =
            engine::AddLogListener([this](engine::LogLevel, std::string_view line) { m_kLog.emplace_back(line); });
    }
    void TearDown() override { engine::RemoveLogListener(m_iListener); }

    AudioManager& Manager() {
        if (!m_pManager) m_pManager = &m_kWorld.AddService<AudioManager>(m_kWorld);
        return *m_pManager;
    }
    // The names played by many draws of one call, each on a free pool.
    template <class F>
    std::set<std::string> Draws(F fnPlay) {
        std::set<std::string> names;
        for (int i = 0; i < 60; ++i) {
            fnPlay();
            for (const std::string& name : Manager().PlayingSounds()) names.insert(name);
            for (int f = 0; f < 40; ++f) m_kWorld.Step();
        }
        return names;
    }

    engine::World m_kWorld;
    engine::Audio* m_pAudio = nullptr;
    AudioManager* m_pManager = nullptr;
    std::vector<std::string> m_kLog;
    int m_iListener = 0;
};

TEST_F(AudioManagerTest, ASoundPlaysOnAFreeVoice) {
    Manager().PlaySound("click", 0.5f);
    EXPECT_TRUE(Manager().IsPlaying("click"));
    EXPECT_EQ(m_pAudio->playingCount(), 1);
}

TEST_F(AudioManagerTest, OnlyThePartAfterTheLastSlashIsLookedUp) {
    Manager().PlaySound("sfx/ui/click");
    EXPECT_TRUE(Manager().IsPlaying("click"));
}

TEST_F(AudioManagerTest, AnUnknownNameIsLoggedAndPlaysNothing) {
    Manager().PlaySound("sfx/boom");
    EXPECT_EQ(m_pAudio->playingCount(), 0);
    EXPECT_NE(
        std::find(m_kLog.begin(), m_kLog.end(), "[ WARNING ] : AudioManager::PlaySound -> sound not found ! sfx/boom"),
        m_kLog.end());
}

TEST_F(AudioManagerTest, TheRangeFormsWriteTheirVariantNumbers) {
    EXPECT_EQ(Draws([&] { Manager().PlaySoundRangeMinMax("fire_impact_", 1, 3); }),
              (std::set<std::string>{"fire_impact_01", "fire_impact_02", "fire_impact_03"}));
    EXPECT_EQ(Draws([&] { Manager().PlaySoundRangeMinMax("suffer_", 3, 0.45f); }),
              (std::set<std::string>{"suffer_0", "suffer_1", "suffer_2"}));
}

TEST_F(AudioManagerTest, WithEveryVoiceBusyANewSoundIsDropped) {
    for (int i = 0; i < AudioManager::AUDIO_SOURCES; ++i) Manager().PlaySound("click");
    Manager().PlaySound("fizzle_01");
    EXPECT_FALSE(Manager().IsPlaying("fizzle_01"));
    EXPECT_EQ(m_pAudio->playingCount(), AudioManager::AUDIO_SOURCES);
}

class AudioSwitchTest : public AudioManagerTest {
protected:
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
    m_kWorld.GetService<engine::Preferences>().SetInt("SoundsEnabled", 0);
    EXPECT_FALSE(Manager().SoundsEnabled);
    Manager().PlaySound("click");
    EXPECT_EQ(m_pAudio->playingCount(), 0);
}

}  // namespace
}  // namespace vornith
