#pragma once

#include <string>

#include "engine/core/World.h"

namespace vornith::engine {

struct BackendOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Vornith";
    bool vsync = true;
    // The game draws its sprites later, with LoadSprites, so the first frame comes at once.
    bool deferSprites = false;
};

// What the app needs of a platform backend (headless or desktop). Start registers the backend's
// BackendEvents and Render phase hooks on the world; Shutdown releases the platform.
class Backend : public Service {
public:
    // False (with a log line saying why) when the platform cannot start, e.g. no display.
    virtual bool Start(World& world, const BackendOptions& options) = 0;
    virtual void Shutdown() = 0;
    // Writes the last rendered frame as PNG; false when there is no picture (headless) or on error.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual const char* Name() const = 0;
    // Draws the game's sprites; until then they draw as a placeholder. Nothing to do without a picture.
    virtual void LoadSprites() {}
};

}  // namespace vornith::engine
