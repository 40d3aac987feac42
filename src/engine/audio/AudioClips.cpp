#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"
#include "engine/audio/WavFile.h"

namespace vornith::engine {

namespace {

// NAME.wav files of the folder whose NAME is a valid clip name, by name.
std::map<std::string, std::filesystem::path> FindWavFiles(const std::filesystem::path& dir, ClipLoadReport& report) {
    std::map<std::string, std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path& path = entry.path();
        std::string ext = path.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext != ".wav" || !entry.is_regular_file(ec)) continue;
        const std::string name = path.stem().string();
        if (!IsValidSoundName(name)) {
            report.errors.push_back(path.string() + ": a clip name is letters, digits, '_' or '-'");
            continue;
        }
        files.emplace(name, path);
    }
    if (ec) report.errors.push_back("cannot list " + dir.string() + ": " + ec.message());
    return files;
}

}  // namespace

const AudioClip* AudioClips::Add(AudioClip clip) {
    if (m_kClips.contains(clip.name())) {
        LogError("AudioClips: a clip named " + clip.name() + " exists already");
        return nullptr;
    }
    auto owned = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip* raw = owned.get();
    m_kClips.emplace(raw->name(), std::move(owned));
    return raw;
}

const AudioClip* AudioClips::Find(std::string_view name) const {
    const auto it = m_kClips.find(name);
    return it == m_kClips.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioClips::Names() const {
    std::vector<std::string> names;
    names.reserve(m_kClips.size());
    for (const auto& [name, clip] : m_kClips) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

ClipLoadReport AudioClips::Load(const std::filesystem::path& recipesFile, const std::filesystem::path& soundsDir) {
    const auto started = std::chrono::steady_clock::now();
    ClipLoadReport report;
    std::map<std::string, std::filesystem::path> files = FindWavFiles(soundsDir, report);

    const auto addClip = [&](AudioClip clip, int& counter) {
        if (Find(clip.name())) {
            report.errors.push_back(clip.name() + ": a clip of that name exists already");
            return;
        }
        Add(std::move(clip));
        ++counter;
    };
    const auto readFile = [&](const std::string& name, const std::filesystem::path& path) {
        std::string error;
        if (auto clip = ReadWavFile(path, name, error)) {
            addClip(std::move(*clip), report.files);
            return true;
        }
        report.errors.push_back(error);
        return false;
    };

    std::ifstream in(recipesFile, std::ios::binary);
    if (!in) {
        report.errors.push_back("cannot read " + recipesFile.string());
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        RecipeParseResult parsed = ParseSoundRecipes(text.str());
        for (std::string& error : parsed.errors) report.errors.push_back(recipesFile.string() + ": " + error);
        for (const SoundRecipe& recipe : parsed.recipes) {
            if (const auto file = files.find(recipe.name); file != files.end()) {
                const bool bRead = readFile(recipe.name, file->second);
                files.erase(file);
                if (bRead) continue;
            }
            std::string error;
            if (auto clip = Synthesize(recipe, error))
                addClip(std::move(*clip), report.synthesised);
            else
                report.errors.push_back(error);
        }
    }
    for (const auto& [name, path] : files) readFile(name, path);

    report.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    for (const std::string& error : report.errors) LogError("Audio: " + error);
    Log("Audio: " + std::to_string(report.synthesised) + " clips synthesised, " + std::to_string(report.files) +
        " read from files, in " + std::to_string(static_cast<int>(report.milliseconds)) + " ms");
    return report;
}

}  // namespace vornith::engine
