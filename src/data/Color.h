#pragma once

#include "engine/core/Math.h"

namespace vornith {

// Authored colours are the engine's colours; white unless authored otherwise.
using Color = engine::Color;

}  // namespace vornith
