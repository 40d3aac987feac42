/*
 * Builds WAV files in memory, sound ones and deliberately broken ones, and checks what ReadWav
 * accepts and which error it gives for the rest. The second half loads clips from a temporary
 * folder holding JSON recipes and WAV files, and checks which source wins, what the report counts
 * and how names stay unique. It also covers the background path, where a clip exists with its
 * length first and gets its samples when TakeRendered is called after rendering. Recipes rendered
 * directly serve as the reference for those samples.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <thread>

#include <unistd.h>
#include <chrono>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/WavFile.h"

using namespace vornith::engine;

namespace {

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Shifting keeps
// this independent of the host's byte order.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and leaves out the string's terminator.
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults describe a valid mono PCM file, so a test changes just the field it is about. Six
// samples divide evenly into one, two or three channels, so the three-channel case is refused for
// its channel count and not for a broken frame. The values include both 16-bit extremes.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    bool extensible = false;
    std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};
};

// Writes the header fields as the spec gives them, even when they contradict each other, while the
// samples are stored as 16 bits whatever w.bits says. With the default spec the fmt chunk starts
// at byte 24, the data chunk at 48 and the samples at 56, for 68 bytes in all; the tests below
// that patch bytes rely on this layout.
std::vector<uint8_t> MakeWav(const WavSpec& w) {
    std::vector<uint8_t> fmt;
    const uint16_t block = static_cast<uint16_t>(w.channels * w.bits / 8);
    // In the extensible form this field is just a marker, and the real format moves into the
    // sub-format written further down.
    Put16(fmt, w.extensible ? 0xFFFE : w.format);
    Put16(fmt, w.channels);
    Put32(fmt, w.rate);
    Put32(fmt, w.rate * block);
    Put16(fmt, block);
    Put16(fmt, w.bits);
    if (w.extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of speaker mask and 16 of
        // sub-format.
        Put16(fmt, 22);
        Put16(fmt, w.bits);
        // Speaker mask: 3 is front left plus front right, 4 is front centre.
        Put32(fmt, w.channels == 2 ? 3 : 4);
        // The format's 2 bytes and the 14 below form the 16-byte sub-format identifier, which
        // brings the fmt chunk from 16 to 40 bytes.
        Put16(fmt, w.format);
        const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), tail, tail + 14);
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Holds the place of the size, which is filled in at the end once the total is known.
    Put32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "LIST");  // an unrelated chunk of odd size, padded, before the format
    Put32(out, 3);
    // Chunks start on even offsets, so a 3-byte body takes a fourth byte that its size does not
    // count. A reader that ignored the padding would look for the next tag one byte early.
    out.insert(out.end(), {'a', 'b', 'c', 0});
    PutTag(out, "fmt ");
    Put32(out, static_cast<uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(w.samples.size() * 2));
    for (int16_t s : w.samples) Put16(out, static_cast<uint16_t>(s));
    // The RIFF size leaves out its own tag and size field: 68 bytes in total give 60.
    const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(&out[4], &riff, 4);
    return out;
}

TEST(WavFile, ReadsMonoAndStereoPcm) {
    for (const bool extensible : {false, true}) {
        for (const uint16_t channels : {uint16_t{1}, uint16_t{2}}) {
            SCOPED_TRACE(std::to_string(channels) + (extensible ? " channels, extensible" : " channels"));
            WavSpec spec;
            spec.channels = channels;
            spec.extensible = extensible;
            std::string error;
            const auto clip = ReadWav(MakeWav(spec), "tone", error);
            ASSERT_TRUE(clip) << error;
            EXPECT_EQ(clip->name(), "tone");
            EXPECT_EQ(clip->channels(), channels);
            EXPECT_EQ(clip->sampleRate(), 22050);
            // The six samples make 6 mono frames or 3 stereo ones.
            EXPECT_EQ(clip->frames(), spec.samples.size() / channels);
            EXPECT_TRUE(std::equal(spec.samples.begin(), spec.samples.end(), clip->samples().begin()));
        }
    }
}

TEST(WavFile, RefusesWhatItCannotPlay) {
    // Starts from a valid spec for each case, so the one change made is the reason for the
    // refusal.
    const auto with = [](auto change) {
        WavSpec spec;
        change(spec);
        return MakeWav(spec);
    };
    const std::vector<uint8_t> good = MakeWav({});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"text", std::vector<uint8_t>(40, 'x'), "not a RIFF/WAVE"},
        {"8-bit", with([](WavSpec& s) {
             s.bits = 8;
             s.samples = {1, 2};
         }),
         "only 16-bit"},
        {"float", with([](WavSpec& s) { s.format = 3; }), "not PCM"},
        {"float, extensible", with([](WavSpec& s) {
             // The outer format field holds the extensible marker here, so the reader has to look
             // into the sub-format to find that this is not PCM.
             s.format = 3;
             s.extensible = true;
         }),
         "not PCM"},
        {"three channels", with([](WavSpec& s) { s.channels = 3; }), "only mono or stereo"},
        {"rate 0", with([](WavSpec& s) { s.rate = 0; }), "out of range"},
        {"odd stereo frames", with([](WavSpec& s) {
             s.channels = 2;
             // Three 16-bit samples are 6 bytes, one and a half stereo frames of 4 bytes.
             s.samples = {1, 2, 3};
         }),
         "whole frames"},
        {"no samples", with([](WavSpec& s) { s.samples = {}; }), "no samples"},
    };
    std::vector<uint8_t> badBlock = good;
    // 12 bytes of RIFF header, 12 of padded LIST chunk and 8 of chunk header lead to the fmt body
    // at 32; block align sits 12 bytes into it, at 44. A mono 16-bit file needs 2 there, not 4.
    badBlock[12 + 8 + 4 + 8 + 12] = 4;  // block align of the fmt chunk
    cases.push_back({"block align", badBlock, "block alignment"});
    std::vector<uint8_t> longData = good;
    // Counted back from the end: 12 bytes of samples, then the 4-byte size. Its low byte goes from
    // 12 to 255, far more than the file holds.
    longData[longData.size() - 12 - 4] = 0xFF;  // data size past the end
    cases.push_back({"data past the end", longData, "past the end"});
    // Cuts off the samples and the 8-byte data header, so the file ends cleanly after fmt.
    std::vector<uint8_t> noData(good.begin(), good.end() - 12 - 8);
    cases.push_back({"no data", noData, "no data chunk"});
    std::vector<uint8_t> noFmt = good;
    // Renames the fmt chunk at byte 24. An unknown chunk is skipped, so the missing format is what
    // gets reported.
    std::memcpy(&noFmt[12 + 12], "junk", 4);
    cases.push_back({"no fmt", noFmt, "no fmt chunk"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReadWav(c.bytes, "x", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(WavFile, EveryTruncationIsRefusedOrReadWithoutCrashing) {
    const std::vector<uint8_t> good = MakeWav({});
    // Even the longest prefix, one byte short, has to be refused: its data chunk promises 12 bytes
    // and 11 are left.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        const std::span<const uint8_t> prefix(good.data(), n);
        EXPECT_FALSE(ReadWav(prefix, "cut", error)) << "cut at " << n;
        EXPECT_FALSE(error.empty());
    }
}

class AudioClipsLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folder. Leftovers under the same name are removed before the folder is filled.
        dir =
            std::filesystem::temp_directory_path() / ("vornith-clips-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "sounds");
        // Two audible recipes and one whose gain of 0 renders to silence; the tests use "hush" to
        // see how a silent result is treated.
        Write(dir / "sounds.json", R"({"sounds": [
            {"name": "beep", "layers": [{"wave": "sine", "duration": 0.05}]},
            {"name": "boop", "layers": [{"wave": "square", "duration": 0.05}]},
            {"name": "hush", "layers": [{"gain": 0}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir;
    AudioClips clips;
};

TEST_F(AudioClipsLoad, FilesReplaceRecipesAndAddNewNames) {
    WavSpec stereo;
    stereo.channels = 2;
    Write(dir / "sounds" / "beep.wav", MakeWav(stereo));
    // The upper-case extension has to be recognised too.
    Write(dir / "sounds" / "extra.WAV", MakeWav({}));
    Write(dir / "sounds" / "boop.wav", std::string("not a wave file"));
    Write(dir / "sounds" / "bad name.wav", MakeWav({}));
    Write(dir / "sounds" / "notes.txt", std::string("ignored"));

    const ClipLoadReport report = clips.Load(dir / "sounds.json", dir / "sounds");
    // "hush" is missing because a recipe that renders to silence gives no clip when loaded
    // directly.
    EXPECT_EQ(clips.Names(), (std::vector<std::string>{"beep", "boop", "extra"}));
    EXPECT_EQ(clips.Find("beep")->channels(), 2) << "the file took the recipe's place";
    EXPECT_EQ(clips.Find("boop")->channels(), 1) << "an unreadable file leaves the recipe's clip";
    // The two files are beep.wav and extra.WAV. Of the recipes just boop counts as synthesised:
    // beep was replaced by its file and hush came out silent. The text file is passed over without
    // an error.
    EXPECT_EQ(report.files, 2);
    EXPECT_EQ(report.synthesised, 1);
    ASSERT_EQ(report.errors.size(), 3u) << "boop.wav, 'bad name.wav' and the silent recipe";
    EXPECT_EQ(clips.Find("Beep"), nullptr) << "names are exact";
}

TEST_F(AudioClipsLoad, MissingFilesAreErrorsNotCrashes) {
    const ClipLoadReport report = clips.Load(dir / "nothing.json", dir / "no-folder");
    EXPECT_EQ(clips.size(), 0u);
    // The one error is for the unreadable recipe file; a missing sounds folder is not an error.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("cannot read"), std::string::npos);
}

TEST_F(AudioClipsLoad, NamesStayUnique) {
    clips.Load(dir / "sounds.json", dir / "sounds");
    const ClipLoadReport again = clips.Load(dir / "sounds.json", dir / "sounds");
    // Both audible names are already taken, so the second load adds nothing, and adding a clip by
    // hand under a used name returns null.
    EXPECT_EQ(again.synthesised, 0);
    EXPECT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips.Add(AudioClip("beep", 8000, 1, {1})), nullptr);
}

// Waits, a bounded while, for the background renderer to finish.
bool WaitForRendering(const AudioClips& kClips) {
    // Gives up after about 10 s, so a stalled renderer fails the test instead of hanging it.
    for (int i = 0; i < 1000 && kClips.renderedFraction() < 1.0f; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return kClips.renderedFraction() >= 1.0f;
}

TEST_F(AudioClipsLoad, BackgroundClipsExistAtOnceAndGetTheSameSamplesLater) {
    // Loads the same recipes the direct way, as the reference for lengths and samples.
    AudioClips now;
    now.Load(dir / "sounds.json", dir / "no-folder");
    const ClipLoadReport report = clips.Load(dir / "sounds.json", dir / "no-folder", ClipRendering::Background);
    // All three are queued, the silent one included: its silence shows only after rendering.
    EXPECT_EQ(report.queued, 3);
    EXPECT_EQ(report.synthesised, 0);
    const AudioClip* beep = clips.Find("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FALSE(beep->hasSamples()) << "samples arrive on the main thread only, when taken";
    EXPECT_EQ(beep->frames(), now.Find("beep")->frames());
    EXPECT_FLOAT_EQ(beep->length(), now.Find("beep")->length());

    ASSERT_TRUE(WaitForRendering(clips));
    // Taking is what puts the samples into the clips. Each finished clip is handed over once, so a
    // second call returns nothing.
    std::vector<const AudioClip*> rendered = clips.TakeRendered();
    EXPECT_EQ(rendered, (std::vector<const AudioClip*>{beep, clips.Find("boop")})) << "the silent one stays silent";
    ASSERT_TRUE(beep->hasSamples());
    EXPECT_TRUE(std::equal(beep->samples().begin(), beep->samples().end(), now.Find("beep")->samples().begin(),
                           now.Find("beep")->samples().end()));
    EXPECT_FALSE(clips.Find("hush")->hasSamples());
    EXPECT_TRUE(clips.TakeRendered().empty());
}

TEST_F(AudioClipsLoad, LengthsOnlyClipsNeverRender) {
    const ClipLoadReport report = clips.Load(dir / "sounds.json", dir / "no-folder", ClipRendering::LengthsOnly);
    EXPECT_EQ(report.lengthsOnly, 3);
    // With nothing queued the fraction is already 1, so code that waits for rendering does not
    // wait here.
    EXPECT_EQ(clips.renderedFraction(), 1.0f);
    EXPECT_GT(clips.Find("beep")->frames(), 0u);
    EXPECT_FALSE(clips.Find("beep")->hasSamples());
    EXPECT_TRUE(clips.TakeRendered().empty());
}

}  // namespace
