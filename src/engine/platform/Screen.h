#pragma once

#include "engine/core/World.h"

namespace vornith::engine {

// Size of the drawable area in pixels. The backend keeps it current; headless runs keep the configured size.
class Screen : public Service {
public:
    int width = 1280;
    int height = 720;
    // Pixels per logical point (high-DPI displays report more than 1).
    float dpiScale = 1.0f;
    // Asked by the game, applied by the backend where the platform has it: keep the display awake, and the frames
    // per second to aim for (0: the backend's own pace).
    bool neverSleep = false;
    int targetFrameRate = 0;
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace vornith::engine
