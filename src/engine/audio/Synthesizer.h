#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace vornith::engine {

// Renders a recipe into a mono clip, peak-normalised to the recipe's peak. The same recipe always gives
// the same samples. A recipe that renders to silence is refused with a reason in error.
std::optional<AudioClip> Synthesize(const SoundRecipe& recipe, std::string& error);

// The mono samples Synthesize puts in its clip.
std::optional<std::vector<int16_t>> SynthesizeSamples(const SoundRecipe& recipe, std::string& error);

// The frames Synthesize fills for the recipe, without rendering it.
size_t RecipeFrames(const SoundRecipe& recipe);

}  // namespace vornith::engine
