#pragma once

#include <string>

#include "engine/core/Math.h"

namespace vornith::engine::ui {

// One frame of the pointer (a touch or the primary mouse button) and of typed text, as the event
// system consumes it. Positions are screen pixels, origin top-left, y down.
struct PointerState {
    Vector2 position;
    bool down = false;  // pressed during this frame
    bool held = false;  // pressed now
    bool up = false;    // released during this frame
    // UTF-8 text typed during this frame, and the editing keys pressed during it.
    std::string typedText;
    bool backspace = false;
    bool enter = false;
};

}  // namespace vornith::engine::ui
