/*
 * Drives an AudioSource through an Audio service on a hand-stepped clock and checks when it plays,
 * for how long and from which position. The base fixture hands Audio no device, so a voice's
 * progress comes from world.Step() alone. The device fixture passes in a recorder instead, which
 * logs the voice calls in order, and its tests compare that log. Time is counted in frames of 0.01
 * s, so durations are asserted within one and a half frames. The log has to outlive the world,
 * because teardown still reaches the device.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include <filesystem>

#include <thread>

#include <chrono>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

constexpr float kFrame = 0.01f;

// Remembers what the engine told it, so tests can see when and how a voice reached the output.
class RecordingDevice final : public AudioDevice {
public:
    struct Call {
        std::string what;
        VoiceId voice = kNoVoice;
        VoiceParams params;
        float offset = 0;
    };
    // Points at the fixture's vector rather than holding its own, so a test can read the log
    // without going through the device.
    std::vector<Call>* calls;
    // Starts at a value no test sets, so a gain that never arrived cannot pass for a real one. It
    // is kept out of the call log, so a listener change leaves the compared counts and order
    // alone.
    float listenerGain = -1;
    explicit RecordingDevice(std::vector<Call>* sink) : calls(sink) {}

    const char* Name() const override { return "recording"; }
    bool IsAudible() const override { return true; }
    VoiceId Start(const AudioClip&, const VoiceParams& params, float offset) override {
        // The id is advanced before it is logged, so the first voice is 1 and the logged id equals
        // the one returned below.
        Note("start", ++m_iNext, params, offset);
        return m_iNext;
    }
    void Apply(VoiceId voice, const VoiceParams& params) override { Note("apply", voice, params); }
    void Seek(VoiceId voice, float offset) override { Note("seek", voice, {}, offset); }
    void Pause(VoiceId voice) override { Note("pause", voice); }
    void Resume(VoiceId voice) override { Note("resume", voice); }
    void Stop(VoiceId voice) override { Note("stop", voice); }
    void Release(VoiceId voice) override { Note("release", voice); }
    void SetListenerGain(float gain) override { listenerGain = gain; }

private:
    void Note(const char* what, VoiceId voice, const VoiceParams& params = {}, float offset = 0) {
        calls->push_back(Call{what, voice, params, offset});
    }
    VoiceId m_iNext = 0;
};

// At 1000 samples a second one sample is one millisecond: 0.25 s makes 250 samples, and a 0.01 s
// step covers 10 of them at pitch 1. The cast drops any fraction of a sample.
AudioClip ClipOfSeconds(const std::string& name, float seconds) {
    const int rate = 1000;
    return AudioClip(name, rate, 1, std::vector<int16_t>(static_cast<size_t>(seconds * rate), 1000));
}

class AudioSourceTest : public ::testing::Test {
protected:
    explicit AudioSourceTest(bool bRecording = false) {
        world.time().UseManualClock(kFrame);
        auto device = bRecording ? std::make_unique<RecordingDevice>(&calls) : nullptr;
        // Has to be read before the move on the next line empties the pointer. Without a recording
        // device it is null, so recorder is for the device tests.
        recorder = device.get();
        audio = &world.AddService<Audio>(world, std::move(device));
        oneSecond = audio->clips().Add(ClipOfSeconds("one_second", 1.0f));
        voice = world.scene().CreateGameObject("Voice")->AddComponent<AudioSource>();
        voice->SetClip(oneSecond);
    }

    // Steps until the voice stops; the time in seconds it took, or -1 after 10 s.
    float SecondsUntilSilent() {
        // The step comes before the check, so the shortest possible answer is 0.01 s, which a
        // voice that was not playing at all would also give. The -1 lies outside the tolerance of
        // the durations compared below, so an endless voice fails its test.
        for (int frame = 1; frame <= 1000; ++frame) {
            world.Step();
            if (!voice->isPlaying()) return static_cast<float>(frame) * kFrame;
        }
        return -1;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }

    std::vector<RecordingDevice::Call> calls;  // outlives the world, whose teardown still stops voices
    World world;
    RecordingDevice* recorder = nullptr;
    Audio* audio = nullptr;
    const AudioClip* oneSecond = nullptr;
    AudioSource* voice = nullptr;
};

class AudioSourceDeviceTest : public AudioSourceTest {
protected:
    AudioSourceDeviceTest() : AudioSourceTest(true) {}
    // Drops ids and settings and keeps the order, so one assertion can compare a whole run of
    // device calls.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& c : calls) names.push_back(c.what);
        return names;
    }
};

TEST_F(AudioSourceTest, PlaysUntilTheClipEndsWithoutADevice) {
    voice->Play();
    EXPECT_TRUE(voice->isPlaying());
    Steps(50);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_NEAR(voice->time(), 0.5f, kFrame * 1.5f);
    // The 0.5 s already stepped is added to what remains, which makes the clip's full second.
    EXPECT_NEAR(SecondsUntilSilent() + 0.5f, 1.0f, kFrame * 1.5f);
    // Running out rewinds the voice: its time reads 0, not the clip's length.
    EXPECT_FLOAT_EQ(voice->time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchScalesHowLongTheClipPlays) {
    struct Case {
        float pitch;
        float seconds;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{2.0f, 0.5f}, Case{0.5f, 2.0f}, Case{4.0f, 0.25f}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        // The same voice serves all four cases, which works because the previous run has played
        // out; Play on a busy voice would carry on instead of starting over. At pitch 4 the
        // one-second clip lasts 0.25 s, or 25 steps.
        voice->SetPitch(c.pitch);
        voice->Play();
        EXPECT_NEAR(SecondsUntilSilent(), c.seconds, kFrame * 1.5f);
    }
}

TEST_F(AudioSourceTest, DelayedStartWaitsThenPlaysTheWholeClip) {
    voice->PlayDelayed(0.3f);
    // The delay is 30 steps, so 25 steps leave the voice waiting at time 0. Ten more put it 5
    // steps, or 0.05 s, into the clip, and delay plus clip come to 1.3 s.
    Steps(25);
    EXPECT_TRUE(voice->isPlaying()) << "a voice waiting out its delay counts as playing";
    EXPECT_FLOAT_EQ(voice->time(), 0.0f);
    Steps(10);
    EXPECT_NEAR(voice->time(), 0.05f, kFrame * 1.5f);
    EXPECT_NEAR(SecondsUntilSilent() + 0.35f, 1.3f, kFrame * 1.5f);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
    voice->SetLoop(true);
    voice->Play();
    // 2.5 s is two full passes and half of a third, so the time reads 0.5 rather than 2.5.
    Steps(250);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_NEAR(voice->time(), 0.5f, kFrame * 1.5f);
    voice->SetLoop(false);
    EXPECT_NEAR(SecondsUntilSilent(), 0.5f, kFrame * 1.5f) << "switching the loop off lets the current pass finish";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumesIt) {
    voice->Play();
    Steps(40);
    voice->Pause();
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_TRUE(voice->isPaused());
    const float held = voice->time();
    // Two seconds is twice the clip's length, so a voice that ran on while paused would have ended
    // by now.
    Steps(200);
    EXPECT_FLOAT_EQ(voice->time(), held);
    voice->Play();
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_NEAR(SecondsUntilSilent(), 1.0f - held, kFrame * 1.5f);
}

TEST_F(AudioSourceTest, StopRewindsAndPlayStartsFromTheSetTime) {
    voice->Play();
    Steps(30);
    voice->Stop();
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FLOAT_EQ(voice->time(), 0.0f);
    // A time set on a stopped voice is where the next Play begins: from 0.8 s, 0.2 s of the clip
    // is left.
    voice->SetTime(0.8f);
    voice->Play();
    EXPECT_NEAR(SecondsUntilSilent(), 0.2f, kFrame * 1.5f);
}

TEST_F(AudioSourceTest, PlayingVoiceKeepsGoingWhenPlayedAgain) {
    voice->Play();
    Steps(30);
    voice->Play();
    EXPECT_NEAR(voice->time(), 0.3f, kFrame * 1.5f);
    EXPECT_NEAR(SecondsUntilSilent(), 0.7f, kFrame * 1.5f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    voice->SetClip(nullptr);
    voice->Play();
    EXPECT_FALSE(voice->isPlaying());
    // Setting a clip by name reports whether the name was found. After the failed lookup there is
    // still no clip, and a delayed start without one does not count as waiting.
    EXPECT_FALSE(voice->SetClip("no_such_sound"));
    EXPECT_EQ(voice->clip(), nullptr);
    voice->PlayDelayed(0.2f);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_TRUE(voice->SetClip("one_second"));
    EXPECT_EQ(voice->clip(), oneSecond);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheVoice) {
    const AudioClip* other = audio->clips().Add(ClipOfSeconds("other", 0.5f));
    voice->Play();
    Steps(10);
    voice->SetClip(other);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FLOAT_EQ(voice->time(), 0.0f);
}

TEST_F(AudioSourceTest, GameTimeScaleDoesNotStretchSound) {
    // The clock still advances 0.01 s a step, but scaled game time stands still; the voice has to
    // follow the unscaled time to end after its second.
    world.time().timeScale = 0;
    voice->Play();
    EXPECT_NEAR(SecondsUntilSilent(), 1.0f, kFrame * 1.5f);
}

TEST_F(AudioSourceTest, SwitchingTheObjectOffStopsItsVoice) {
    voice->Play();
    Steps(5);
    voice->gameObject().SetActive(false);
    EXPECT_FALSE(voice->isPlaying());
    // Switching off stops the voice instead of pausing it, so switching on again brings nothing
    // back by itself.
    voice->gameObject().SetActive(true);
    EXPECT_FALSE(voice->isPlaying());
    voice->playOnAwake = true;
    voice->gameObject().SetActive(false);
    voice->gameObject().SetActive(true);
    EXPECT_TRUE(voice->isPlaying()) << "playOnAwake starts the voice when it is enabled";
}

TEST_F(AudioSourceTest, ValuesAreClampedToTheirRanges) {
    voice->SetVolume(3);
    voice->SetPitch(-2);
    voice->SetPanStereo(9);
    // The upper bound for the time is the clip's length, here 1 s, so this clamp depends on which
    // clip is set.
    voice->SetTime(42);
    EXPECT_FLOAT_EQ(voice->volume(), 1.0f);
    EXPECT_FLOAT_EQ(voice->pitch(), 0.01f);
    EXPECT_FLOAT_EQ(voice->panStereo(), 1.0f);
    EXPECT_FLOAT_EQ(voice->time(), 1.0f);
    // NaN compares false with both bounds, so an ordinary clamp would let it through. Pitch and
    // pan fall back to their neutral values, 1 and 0.
    voice->SetPitch(NAN);
    voice->SetPanStereo(NAN);
    EXPECT_FLOAT_EQ(voice->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(voice->panStereo(), 0.0f);
}

TEST_F(AudioSourceTest, PlayingCountSeesEveryBusyVoice) {
    auto* second = world.scene().CreateGameObject("Second")->AddComponent<AudioSource>();
    second->SetClip(oneSecond);
    second->PlayDelayed(5);
    voice->Play();
    EXPECT_EQ(audio->playingCount(), 2);
    // After 1.1 s the first voice has ended, while the second has 3.9 s of delay left and still
    // counts as busy.
    Steps(110);
    EXPECT_EQ(audio->playingCount(), 1);
}

// This world gets no Audio service. Setting the clip works without one; Play is the call that
// needs it. EXPECT_DEATH runs the statement in a child process, so the test run itself survives.
TEST(AudioSourceWithoutServiceDeathTest, PlayingEndsTheProcessNamingTheMissingService) {
    World world;
    const AudioClip clip = ClipOfSeconds("c", 0.1f);
    auto* voice = world.scene().CreateGameObject("Lonely")->AddComponent<AudioSource>();
    voice->SetClip(&clip);
    EXPECT_DEATH(voice->Play(), "no vornith::engine::Audio service");
}

TEST_F(AudioSourceDeviceTest, DelayedVoiceReachesTheDeviceOnTheFrameItsDelayEnds) {
    voice->PlayDelayed(0.1f);
    Steps(9);
    EXPECT_TRUE(calls.empty());
    // The delay is 10 steps. Checking after 9 and again after 11 leaves room for float rounding in
    // the summed time, yet still shows a single start from the clip's beginning.
    Steps(2);
    ASSERT_EQ(Names(), std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(calls[0].offset, 0.0f);
}

TEST_F(AudioSourceDeviceTest, EndedClipIsReleasedAndStopIsStopped) {
    voice->Play();
    SecondsUntilSilent();
    voice->Play();
    voice->Stop();
    EXPECT_EQ(Names(), (std::vector<std::string>{"start", "release", "start", "stop"}))
        << "a clip that ran out may still finish its buffered tail; Stop silences at once";
}

TEST_F(AudioSourceDeviceTest, SettingsReachTheDeviceWithMuteFoldedIn) {
    voice->SetTime(0.25f);
    voice->SetVolume(0.5f);
    voice->SetPanStereo(-1);
    voice->SetPitch(1.5f);
    voice->SetLoop(true);
    voice->Play();
    ASSERT_EQ(calls.size(), 1u);
    // The order is gain, pitch, pan, loop. The settings made before Play caused no device calls of
    // their own; they travel with the start.
    EXPECT_EQ(calls[0].params, (VoiceParams{0.5f, 1.5f, -1.0f, true}));
    EXPECT_FLOAT_EQ(calls[0].offset, 0.25f);
    // Changes to a playing voice reach the device within the call itself, with no world.Step() in
    // between.
    voice->SetMute(true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, "apply");
    EXPECT_FLOAT_EQ(calls[1].params.gain, 0.0f);
    EXPECT_TRUE(voice->isPlaying()) << "a muted voice keeps playing";
    voice->SetTime(0.5f);
    EXPECT_EQ(calls.back().what, "seek");
    audio->SetListenerVolume(0.25f);
    EXPECT_FLOAT_EQ(recorder->listenerGain, 0.25f);
}

TEST_F(AudioSourceDeviceTest, PauseAndResumeReachTheDevice) {
    voice->Play();
    voice->Pause();
    voice->UnPause();
    EXPECT_EQ(Names(), (std::vector<std::string>{"start", "pause", "resume"}));
}

TEST_F(AudioSourceDeviceTest, DestroyedVoiceIsSilenced) {
    voice->Play();
    // Destruction is checked after a step, and the voice ends with "stop", the call for silence at
    // once, not with "release".
    world.scene().Destroy(&voice->gameObject());
    world.Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(AudioSourceDeviceTest, PositionalVoiceIsPannedAndFadedAroundTheListener) {
    GameObject* listener = world.scene().CreateGameObject("Camera");
    audio->SetListener(listener);
    voice->spatialBlend = 1;
    voice->minDistance = 1;
    voice->maxDistance = 11;
    voice->SetLoop(true);
    struct Case {
        Vector3 where;
        float gain;
        float pan;
    };
    // The gains fit a linear fade between the two distances: at 6 it is (11 - 6) / (11 - 1) = 0.5,
    // at 3 it is 0.8, inside 1 it is full and past 11 it is zero. Pan follows direction, not
    // distance, so 0.5 to the left is already fully left.
    for (const Case c : {Case{{6, 0, 0}, 0.5f, 1.0f}, Case{{-0.5f, 0, 0}, 1.0f, -1.0f}, Case{{0, 0, 3}, 0.8f, 0.0f},
                         Case{{0, 0, 20}, 0.0f, 0.0f}}) {
        voice->transform().SetPosition(c.where);
        // Play on a busy voice would not start it again; stopping first makes the last logged call
        // a fresh "start" computed for the new position.
        voice->Stop();
        voice->Play();
        SCOPED_TRACE("at " + std::to_string(c.where.x) + "," + std::to_string(c.where.z));
        EXPECT_NEAR(calls.back().params.gain, c.gain, 1e-4f);
        EXPECT_NEAR(calls.back().params.pan, c.pan, 1e-4f);
    }
    voice->transform().SetPosition({-6, 0, 0});
    world.Step();
    EXPECT_EQ(calls.back().what, "apply") << "a moving voice follows its object";
    EXPECT_NEAR(calls.back().params.pan, -1.0f, 1e-4f);
}

// A clip whose samples are still rendering when its voice starts: the voice keeps its time, and the device hears it
// from there once the samples arrive.
TEST_F(AudioSourceDeviceTest, AVoiceWhoseClipArrivesLateJoinsInWhereItHasGotTo) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornith-late-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the recipe is on disk before it
    // is loaded.
    std::ofstream(dir / "sounds.json") << R"({"sounds": [{"name": "late", "loop": true, "length": 2,
        "layers": [{"wave": "sine", "duration": 2, "sustain": 1}]}]})";
    audio->LoadClips(dir, ClipRendering::Background);
    // The folder can go at once: the background work that follows does not need the file again.
    std::filesystem::remove_all(dir);
    voice->SetClip(audio->clips().Find("late"));
    voice->SetLoop(true);
    voice->Play();
    // The clip's length is known before its samples are, so the voice can already be moved within
    // it.
    voice->SetTime(0.5f);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_TRUE(calls.empty()) << "nothing to hear before the samples are taken, on a frame";
    // Waits up to 10 s of real time without stepping the world, so the voice's own time stays at
    // 0.5 s meanwhile.
    for (int i = 0; i < 1000 && audio->clipsReadyFraction() < 1.0f; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(audio->clipsReadyFraction(), 1.0f);
    world.Step();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().what, "start");
    // The tolerance is far below one frame, so the start has to use the position from before this
    // step, not 0.51.
    EXPECT_NEAR(calls.front().offset, 0.5f, 1e-4f);
}

}  // namespace
