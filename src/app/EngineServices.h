#pragma once

#include "app/AppOptions.h"
#include "engine/core/World.h"
#include "engine/platform/Backend.h"

namespace vornith::app {

// Creates every engine service of the client; nothing else in the program adds one. The order is the order of
// the frame phases their hooks run in (World.h), since hooks of one phase run in creation order. The backend
// is the desktop window unless the options ask for a headless run or the build has no window; it is returned
// not yet started.
engine::Backend& CreateEngineServices(engine::World& world, const AppOptions& options);

}  // namespace vornith::app
