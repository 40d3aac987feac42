#pragma once

#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace vornith::engine {

// Renders a recipe into a mono clip, peak-normalised to the recipe's peak. The same recipe always gives
// the same samples. A recipe that renders to silence is refused with a reason in error.
std::optional<AudioClip> Synthesize(const SoundRecipe& recipe, std::string& error);

}  // namespace vornith::engine
