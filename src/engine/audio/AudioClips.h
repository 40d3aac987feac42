#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRenderer.h"

namespace vornith::engine {

// When the samples of recipes are made: at once; on a worker thread while the game goes on (the clips exist at
// once by name and length, and get their samples as they are done); or never, for a run that hears nothing.
enum class ClipRendering { Now, Background, LengthsOnly };

struct ClipLoadReport {
    int synthesised = 0;
    int queued = 0;       // left to the background renderer
    int lengthsOnly = 0;  // known by their length, never rendered
    int files = 0;
    std::vector<std::string> errors;  // also logged
    double milliseconds = 0;
};

// Every clip of the game by name (exact, case-sensitive). Clips are never removed, so the pointers handed
// out stay valid for the registry's life.
class AudioClips {
public:
    // nullptr (and an error in the log) when the name is taken.
    const AudioClip* Add(AudioClip clip);
    const AudioClip* Find(std::string_view name) const;
    size_t size() const { return m_kClips.size(); }
    std::vector<std::string> Names() const;  // sorted

    // Synthesises the recipes of recipesFile and reads soundsDir/NAME.wav files. A file named like a recipe
    // takes its place; a file that cannot be read leaves the recipe's clip in place. A missing soundsDir
    // is no error. Files are always read at once.
    ClipLoadReport Load(const std::filesystem::path& recipesFile, const std::filesystem::path& soundsDir,
                        ClipRendering eRendering = ClipRendering::Now);

    // Gives the clips whose background samples arrived since the last call their samples, and returns them.
    // A recipe that failed to render stays a silent clip, with its error logged. Main thread.
    std::vector<const AudioClip*> TakeRendered();
    // Share of the background rendering done, 0..1; 1 when nothing waits for it. Any thread.
    float renderedFraction() const;

private:
    AudioClip* AddOwned(AudioClip clip);

    struct RenderBatch {
        std::unique_ptr<ClipRenderer> renderer;
        std::vector<AudioClip*> targets;  // in the renderer's order
        size_t taken = 0;
    };

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::unique_ptr<AudioClip>, NameHash, std::equal_to<>> m_kClips;
    // Last: each renderer's worker stops before the clips it fills go.
    std::vector<RenderBatch> m_kBatches;
};

}  // namespace vornith::engine
