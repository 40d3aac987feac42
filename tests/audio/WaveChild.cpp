// Plays one scenario through the engine's OpenAL Soft device and exits; the parent test reads what the
// wave driver wrote. Exit 0: played; 2: bad arguments or an engine fault; 77: no OpenAL output opened.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"
#include "engine/backends/openal/OpenALDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTone = R"({"sounds": [{"name": "tone", "peak": 0.5, "layers": [
    {"wave": "sine", "freq": 440, "duration": 0.2, "attack": 0.002, "sustain": 1, "release": 0.02}]}]})";

const AudioClip* AddTone(Audio& audio, const char* szName = "tone") {
    RecipeParseResult parsed = ParseSoundRecipes(kTone);
    std::string error;
    if (!parsed.recipes.empty()) parsed.recipes[0].name = szName;
    auto clip = parsed.recipes.empty() ? std::nullopt : Synthesize(parsed.recipes[0], error);
    return clip ? audio.clips().Add(std::move(*clip)) : nullptr;
}

AudioSource* AddVoice(World& world, const AudioClip* clip, float pan) {
    auto* voice = world.scene().CreateGameObject("Voice")->AddComponent<AudioSource>();
    voice->SetClip(clip);
    voice->SetPanStereo(pan);
    return voice;
}

// Steps frames on the real clock until every voice is done (plus a little, so the driver writes the
// tails), or 10 s pass. Returns the longest gap between two frames, in seconds.
double RunUntilQuiet(World& world, const std::vector<AudioSource*>& voices) {
    const auto started = Clock::now();
    Clock::time_point quietSince{};
    auto last = Clock::now();
    double longestGap = 0;
    while (Clock::now() - started < std::chrono::seconds(10)) {
        world.Step();
        const auto now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
        bool bBusy = false;
        for (const AudioSource* v : voices) bBusy = bBusy || v->isPlaying();
        if (bBusy)
            quietSince = {};
        else if (quietSince == Clock::time_point{})
            quietSince = now;
        else if (now - quietSince > std::chrono::milliseconds(250))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longestGap;
}

int PlayThroughOpenAL(const char* scenario) {
    std::string error;
    auto device = OpenOpenALDevice(8, error);
    if (!device) {
        std::printf("unavailable: %s\n", error.c_str());
        return 77;
    }
    World world;
    Audio& audio = world.AddService<Audio>(world, std::move(device));
    const AudioClip* tone = AddTone(audio, std::strcmp(scenario, "background") == 0 ? "reference" : "tone");
    if (!tone) return 2;
    std::vector<AudioSource*> voices;
    if (std::strcmp(scenario, "background") == 0) {
        // The tone's recipe renders on the worker while its voice already plays, on the right.
        char dirName[] = "/tmp/vornith-wave-recipes-XXXXXX";
        if (!mkdtemp(dirName)) return 2;
        const std::filesystem::path dir = dirName;
        std::ofstream(dir / "sounds.json") << kTone;
        const ClipLoadReport report = audio.LoadClips(dir);
        std::filesystem::remove_all(dir);
        const AudioClip* late = audio.clips().Find("tone");
        if (report.queued != 1 || !late || late->hasSamples()) return 2;
        voices.push_back(AddVoice(world, tone, -1));
        voices.push_back(AddVoice(world, late, 1));
        world.Step();
        voices[0]->Play();
        voices[1]->Play();
    } else if (std::strcmp(scenario, "pan") == 0) {
        // Left, centre, right and half right, one after another.
        const float pans[] = {-1, 0, 1, 0.5f};
        for (int i = 0; i < 4; ++i) {
            voices.push_back(AddVoice(world, tone, pans[i]));
            voices.back()->PlayDelayed(0.15f + 0.45f * static_cast<float>(i));
        }
    } else {
        // A reference on the left now, the delayed voice on the right, and later the last 50 ms of the
        // tone in the centre.
        voices.push_back(AddVoice(world, tone, -1));
        voices.push_back(AddVoice(world, tone, 1));
        voices.push_back(AddVoice(world, tone, 0));
        world.Step();
        voices[0]->Play();
        voices[1]->PlayDelayed(0.35f);
        voices[2]->SetTime(tone->length() - 0.05f);
        voices[2]->PlayDelayed(0.8f);
    }
    const double longestGap = RunUntilQuiet(world, voices);
    std::printf("longest frame gap %.4f\n", longestGap);
    return 0;
}

// With no output the client still runs: a null device, one log line, voices that keep their time.
int RunWithoutDevice() {
    int unavailableLines = 0;
    const int listener = AddLogListener([&](LogLevel, std::string_view text) {
        if (text.find("Audio device unavailable") != std::string_view::npos &&
            text.find("running silent") != std::string_view::npos)
            ++unavailableLines;
    });
    auto device = CreateAudioDevice();
    RemoveLogListener(listener);
    std::printf("device %s, %d notice(s)\n", device->Name(), unavailableLines);
    if (device->IsAudible() || unavailableLines != 1) return 2;
    World world;
    world.time().UseManualClock(0.01f);
    Audio& audio = world.AddService<Audio>(world, std::move(device));
    AudioSource* voice = AddVoice(world, AddTone(audio), 0);
    voice->Play();
    int frames = 0;
    while (voice->isPlaying() && frames < 1000) {
        world.Step();
        ++frames;
    }
    std::printf("played for %d frames\n", frames);
    return frames >= 21 && frames <= 23 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s pan|delay|background|nodevice\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "nodevice") == 0) return RunWithoutDevice();
    if (std::strcmp(argv[1], "pan") == 0 || std::strcmp(argv[1], "delay") == 0 ||
        std::strcmp(argv[1], "background") == 0)
        return PlayThroughOpenAL(argv[1]);
    std::fprintf(stderr, "unknown scenario %s\n", argv[1]);
    return 2;
}
