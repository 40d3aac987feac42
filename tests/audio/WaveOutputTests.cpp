/*
 * Runs playback scenarios in a child process and measures the WAV file that OpenAL Soft's wave
 * driver writes. The fixture gives each test its own directory, driver config and output path;
 * Record runs the child and reads the file back. SoundingStretches and Onset turn samples into
 * times and channel energies, which the tests compare with the child's schedule. Recorded
 * scenarios run on the real clock, so onset bounds are widened by the longest frame gap the child
 * prints.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

extern char** environ;

using namespace vornith::engine;

namespace {

constexpr int kRate = 44100;

struct ChildRun {
    int exitCode = -1;
    std::string output;
};

// Runs the wave child for one scenario with OpenAL configured by the given driver list and config file.
ChildRun RunChild(const std::string& scenario, const std::string& drivers, const std::filesystem::path& config) {
    std::vector<std::string> env;
    // Inherited ALSOFT_ variables are dropped, so settings on the host cannot change the driver or
    // the mix.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.emplace_back(*e);
    env.push_back("ALSOFT_DRIVERS=" + drivers);
    if (!config.empty()) env.push_back("ALSOFT_CONF=" + config.string());
    std::vector<char*> envp;
    // The pointers are taken only once env is complete, because a later push_back could move the
    // strings and leave them dangling.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = VORNITH_WAVE_CHILD;
    std::vector<char*> argv = {program.data(), const_cast<char*>(scenario.c_str()), nullptr};

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end before reading; while it stays open, read would never
    // report the end of the output.
    close(pipeFds[1]);
    ChildRun run;
    char buffer[512];
    // Reading to the end comes before waitpid, so a child with much output cannot block on a full
    // pipe while the parent waits for it.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class WaveOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("vornith-wave-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        wav = dir / "out.wav";
        config = dir / "alsoft.conf";
        // Small mixing periods keep onsets close to when the engine started a voice.
        std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = "
                              << kRate << "\nperiod_size = 256\nperiods = 2\nhrtf = false\nstereo-encoding = panpot\n"
                              << "[wave]\nbformat = false\nfile = " << wav.string() << "\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Plays the scenario and reads back what the driver wrote; skips when OpenAL has no wave driver.
    std::optional<AudioClip> Record(const std::string& scenario) {
        last = RunChild(scenario, "wave", config);
        // Exit code 77 returns without a recorded failure; other problems fail an expectation
        // below, and RECORD_OR_SKIP tells the two apart by the exit code.
        if (last.exitCode == 77) return std::nullopt;
        EXPECT_EQ(last.exitCode, 0) << last.output;
        std::string error;
        auto clip = ReadWavFile(wav, "out", error);
        EXPECT_TRUE(clip) << error;
        if (clip) {
            EXPECT_EQ(clip->channels(), 2);
            EXPECT_EQ(clip->sampleRate(), kRate);
        }
        return clip;
    }

    // The child reports the longest time between two of its frames; a late frame starts a voice late.
    double LongestFrameGap() const {
        // 18 is the length of the searched text, so atof starts at the number: "longest frame gap
        // 0.0123" gives 0.0123. Without that text the result is 0 and no tolerance is widened.
        const size_t at = last.output.find("longest frame gap ");
        return at == std::string::npos ? 0.0 : std::atof(last.output.c_str() + at + 18);
    }

    std::filesystem::path dir, wav, config;
    ChildRun last;
};

// This is a macro because GTEST_SKIP and ASSERT_TRUE have to return from the test body itself.
#define RECORD_OR_SKIP(clip, scenario)                                                                             \
    const std::optional<AudioClip> clip = Record(scenario);                                                        \
    if (!clip && last.exitCode == 77) GTEST_SKIP() << "OpenAL Soft's wave driver is unavailable: " << last.output; \
    ASSERT_TRUE(clip)

struct Stretch {
    size_t begin = 0, end = 0;   // frames
    double left = 0, right = 0;  // energy
};

// Stretches of sound separated by at least 50 ms of quiet.
std::vector<Stretch> SoundingStretches(const AudioClip& clip) {
    const auto s = clip.samples();
    const size_t frames = clip.frames();
    constexpr int kLoud = 300;
    const size_t kGap = kRate / 20;
    std::vector<Stretch> out;
    // Starting with a full gap makes the first loud frame open a stretch. kGap is 44100 / 20 =
    // 2205 frames, so the brief dips of a 440 Hz sine around zero do not split a tone.
    size_t quiet = kGap;
    for (size_t f = 0; f < frames; ++f) {
        const int l = s[2 * f], r = s[2 * f + 1];
        if (std::abs(l) > kLoud || std::abs(r) > kLoud) {
            if (quiet >= kGap) out.push_back({f, f});
            quiet = 0;
            out.back().end = f + 1;
        } else if (quiet < kGap) {
            ++quiet;
        }
        // Energy also takes in quiet frames until the gap is full, whereas end stays just after
        // the last loud frame.
        if (!out.empty() && quiet < kGap) {
            out.back().left += static_cast<double>(l) * l;
            out.back().right += static_cast<double>(r) * r;
        }
    }
    return out;
}

// First frame where the channel gets loud, or -1.
long Onset(const AudioClip& clip, int channel) {
    const auto s = clip.samples();
    for (size_t f = 0; f < clip.frames(); ++f)
        if (std::abs(s[2 * f + static_cast<size_t>(channel)]) > 1000) return static_cast<long>(f);
    return -1;
}

TEST_F(WaveOutput, PanPlacesTheVoiceLeftCentreAndRight) {
    RECORD_OR_SKIP(clip, "pan");
    const std::vector<Stretch> stretches = SoundingStretches(*clip);
    ASSERT_EQ(stretches.size(), 4u) << "four tones, one after another";
    const Stretch &left = stretches[0], &centre = stretches[1], &right = stretches[2], &halfRight = stretches[3];
    EXPECT_GT(left.left, 50 * left.right) << "pan -1 is heard on the left only";
    EXPECT_NEAR(centre.left / centre.right, 1.0, 0.2) << "pan 0 is heard evenly";
    EXPECT_GT(right.right, 50 * right.left) << "pan +1 is heard on the right only";
    // Constant-power panning puts a sixth of the energy of pan 0.5 on the left.
    EXPECT_GT(halfRight.left, 0.05 * halfRight.right) << "pan 0.5 leans right but is still heard on the left";
    // The expected ratio is about 0.146 / 0.854 = 0.17, between the two bounds; an even split
    // would give 1.
    EXPECT_LT(halfRight.left, 0.4 * halfRight.right);
    for (const Stretch& s : stretches)
        EXPECT_NEAR(static_cast<double>(s.end - s.begin) / kRate, 0.22, 0.03) << "the whole tone, once";
    EXPECT_NEAR(static_cast<double>(centre.begin - left.begin) / kRate, 0.45, 0.03 + LongestFrameGap());
}

TEST_F(WaveOutput, DelayedVoiceStartsOnTimeAndFromItsOffset) {
    RECORD_OR_SKIP(clip, "delay");
    const long now = Onset(*clip, 0), later = Onset(*clip, 1);
    ASSERT_GE(now, 0) << "the reference tone on the left";
    ASSERT_GE(later, 0) << "the delayed tone on the right";
    const double delay = static_cast<double>(later - now) / kRate;
    // Frame-accurate: a voice starts on the first frame after its delay, so a late frame may add to it.
    EXPECT_GT(delay, 0.35 - 0.03);
    EXPECT_LT(delay, 0.35 + 0.03 + LongestFrameGap());
    const std::vector<Stretch> stretches = SoundingStretches(*clip);
    // The reference sounds from 0 to 0.22 s, the delayed tone from 0.35 to 0.57 s and the tail
    // from 0.8 to 0.85 s, so the silences between them exceed the 50 ms gap.
    ASSERT_EQ(stretches.size(), 3u);
    const Stretch& tail = stretches[2];
    EXPECT_NEAR(static_cast<double>(tail.end - tail.begin) / kRate, 0.05, 0.015) << "it started 50 ms before the end";
    EXPECT_NEAR(tail.left / tail.right, 1.0, 0.2);
}

TEST_F(WaveOutput, AClipRenderedInTheBackgroundIsHeardWithItsVoice) {
    RECORD_OR_SKIP(clip, "background");
    const long reference = Onset(*clip, 0), late = Onset(*clip, 1);
    ASSERT_GE(reference, 0) << "the tone made at once, on the left";
    ASSERT_GE(late, 0) << "the tone rendered on the worker, on the right";
    // It joins within a few frames of its voice, and plays the rest of its length.
    EXPECT_LT(static_cast<double>(late - reference) / kRate, 0.1 + LongestFrameGap());
    const std::vector<Stretch> stretches = SoundingStretches(*clip);
    ASSERT_EQ(stretches.size(), 1u) << "both tones at once";
    // The late voice must skip what it missed: joining 0.05 s late and still playing its full 0.22
    // s would stretch the sound to 0.27 s and fail.
    EXPECT_NEAR(static_cast<double>(stretches[0].end - stretches[0].begin) / kRate, 0.22, 0.03);
}

TEST_F(WaveOutput, WithoutADeviceTheClientRunsSilent) {
    // An unknown driver name makes opening the device fail, and the empty path leaves ALSOFT_CONF
    // unset. The child exits with 0 only if it got an inaudible device, counted one notice and saw
    // the tone end after 21 to 23 frames of 0.01 s.
    const ChildRun run = RunChild("nodevice", "no-such-driver", {});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("device null, 1 notice(s)"), std::string::npos) << run.output;
}

}  // namespace
