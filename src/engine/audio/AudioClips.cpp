/*
 * Keeps the clips by name and fills the registry from a recipe file and a folder of WAV files.
 * Load lets a readable file win over the recipe of the same name, then renders the remaining
 * recipes at once, queues them for a worker, or registers their length only. Queued clips exist
 * immediately; TakeRendered later moves the worker's samples into them, matching results to clips
 * by their index in the batch.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesizer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace vornith::engine {

namespace {

// NAME.wav files of the folder whose NAME is a valid clip name, by name.
std::map<std::string, std::filesystem::path> FindWavFiles(const std::filesystem::path& dir, ClipLoadReport& report) {
    std::map<std::string, std::filesystem::path> files;
    std::error_code ec;
    // A missing folder gives an empty map and no error in the report.
    if (!std::filesystem::is_directory(dir, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path& path = entry.path();
        std::string ext = path.extension().string();
        // Lower-casing makes NAME.WAV count too. The unsigned char parameter matters because
        // tolower is undefined for negative values.
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ext != ".wav" || !entry.is_regular_file(ec)) continue;
        const std::string name = path.stem().string();
        if (!IsValidSoundName(name)) {
            report.errors.push_back(path.string() + ": a clip name is letters, digits, '_' or '-'");
            continue;
        }
        // Files that differ only in the case of their extension share a name; emplace keeps the
        // first one listed.
        files.emplace(name, path);
    }
    if (ec) report.errors.push_back("cannot list " + dir.string() + ": " + ec.message());
    return files;
}

}  // namespace

const AudioClip* AudioClips::Add(AudioClip clip) { return AddOwned(std::move(clip)); }

AudioClip* AudioClips::AddOwned(AudioClip clip) {
    if (m_kClips.contains(clip.name())) {
        LogError("AudioClips: a clip named " + clip.name() + " exists already");
        return nullptr;
    }
    // The clip gets its own heap object, so its address survives a rehash of the map. Batches and
    // voices hold that address.
    auto owned = std::make_unique<AudioClip>(std::move(clip));
    AudioClip* raw = owned.get();
    m_kClips.emplace(raw->name(), std::move(owned));
    return raw;
}

const AudioClip* AudioClips::Find(std::string_view name) const {
    // The transparent hash and comparison let a string_view be looked up without building a
    // std::string.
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

ClipLoadReport AudioClips::Load(const std::filesystem::path& recipesFile, const std::filesystem::path& soundsDir,
                                ClipRendering eRendering) {
    const auto started = std::chrono::steady_clock::now();
    ClipLoadReport report;
    std::map<std::string, std::filesystem::path> files = FindWavFiles(soundsDir, report);

    // Checks the name before AddOwned does, so that a clash lands in the report and the counter
    // covers only clips really added.
    const auto addClip = [&](AudioClip clip, int& counter) -> AudioClip* {
        if (Find(clip.name())) {
            report.errors.push_back(clip.name() + ": a clip of that name exists already");
            return nullptr;
        }
        ++counter;
        return AddOwned(std::move(clip));
    };
    // True means the file could be read, even if addClip then refused the name; false lets the
    // caller fall back to the recipe.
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
        RenderBatch batch;
        std::vector<SoundRecipe> later;
        for (SoundRecipe& recipe : parsed.recipes) {
            if (const auto file = files.find(recipe.name); file != files.end()) {
                const bool bRead = readFile(recipe.name, file->second);
                // Erased whether or not it could be read, so the loop over leftover files does not
                // try it again and report the same error twice.
                files.erase(file);
                if (bRead) continue;
            }
            if (eRendering == ClipRendering::Now) {
                std::string error;
                if (auto clip = Synthesize(recipe, error))
                    addClip(std::move(*clip), report.synthesised);
                else
                    report.errors.push_back(error);
                continue;
            }
            const size_t frames = RecipeFrames(recipe);
            // A clip without frames could never be played, so it is reported instead of
            // registered.
            if (frames == 0) {
                report.errors.push_back("sound '" + recipe.name + "' has no length");
                continue;
            }
            const bool bLater = eRendering == ClipRendering::Background;
            // Registered as mono, so FillSamples will later expect exactly this many samples.
            AudioClip* clip = addClip(AudioClip(recipe.name, recipe.sampleRate, 1, frames),
                                      bLater ? report.queued : report.lengthsOnly);
            if (!bLater || !clip) continue;
            // The two lists grow together: the recipe at index 3 of the renderer fills targets[3].
            // A recipe whose clip was refused enters neither. The recipe is moved only here, after
            // its last use in the loop.
            batch.targets.push_back(clip);
            later.push_back(std::move(recipe));
        }
        if (!later.empty()) {
            // Constructing the renderer starts its worker, so this waits until the list is
            // complete.
            batch.renderer = std::make_unique<ClipRenderer>(std::move(later));
            m_kBatches.push_back(std::move(batch));
        }
    }
    // What is left has no recipe of its own name and becomes a clip by itself.
    for (const auto& [name, path] : files) readFile(name, path);

    report.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    for (const std::string& error : report.errors) LogError("Audio: " + error);
    Log("Audio: " + std::to_string(report.synthesised) + " clips synthesised, " + std::to_string(report.queued) +
        " left to render in the background, " + std::to_string(report.lengthsOnly) + " silent by length, " +
        std::to_string(report.files) + " read from files, in " + std::to_string(static_cast<int>(report.milliseconds)) +
        " ms");
    return report;
}

std::vector<const AudioClip*> AudioClips::TakeRendered() {
    std::vector<const AudioClip*> filled;
    for (RenderBatch& batch : m_kBatches) {
        // A batch that has delivered everything is skipped, but stays in the list so that
        // renderedFraction still counts it.
        if (batch.taken == batch.targets.size()) continue;
        for (ClipRenderer::Rendered& rendered : batch.renderer->TakeRendered()) {
            // Failed renders count as taken too; otherwise the batch would be polled for ever.
            ++batch.taken;
            AudioClip& clip = *batch.targets[rendered.index];
            if (!rendered.error.empty())
                LogError("Audio: " + rendered.error);
            else if (clip.FillSamples(std::move(rendered.samples)))
                filled.push_back(&clip);
            else
                LogError("Audio: the rendered samples of " + clip.name() + " do not fit its length");
        }
    }
    return filled;
}

// Weighs batches by their number of recipes: 10 of 10 done and 10 of 30 done give 20 / 40 = 0.5.
// It counts what the workers finished, so it can reach 1 before TakeRendered has handed the last
// samples to their clips.
float AudioClips::renderedFraction() const {
    size_t total = 0, done = 0;
    for (const RenderBatch& batch : m_kBatches) {
        total += batch.renderer->total();
        done += batch.renderer->done();
    }
    return total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
}

}  // namespace vornith::engine
