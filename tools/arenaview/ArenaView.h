#pragma once

#include <filesystem>
#include <optional>

#include "app/AppOptions.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace vornith::tools {

// The spot of ArenaRuins the pictures are taken around: the blue spawn band, clear of obstacles.
constexpr engine::Vector3 CENTER{-3, 0, -10};
// The camera keeps its in-game offset from what it looks at.
constexpr engine::Vector3 CAMERA_OFFSET{0, 14, -10};

// Opens a window of the options' size on the game's scene data (with its effects and sounds), shows ArenaRuins and
// puts the in-game camera above CENTER. The content folder it read, or nothing after saying what went wrong.
std::optional<std::filesystem::path> OpenArenaView(engine::World& kWorld, const app::AppOptions& kOptions);

}  // namespace vornith::tools
