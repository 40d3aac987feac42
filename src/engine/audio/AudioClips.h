#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vornith::engine {

struct ClipLoadReport {
    int synthesised = 0;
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
    // is no error.
    ClipLoadReport Load(const std::filesystem::path& recipesFile, const std::filesystem::path& soundsDir);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::unique_ptr<AudioClip>, NameHash, std::equal_to<>> m_kClips;
};

}  // namespace vornith::engine
