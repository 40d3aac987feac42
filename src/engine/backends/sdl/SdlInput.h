#pragma once

#include <cstdint>

#include "engine/platform/KeyCode.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace vornith::engine {
class Input;
}

namespace vornith::engine::sdl {

// One input happening as the engine's Input takes it: one pointer (the mouse, or the first finger
// down) in drawable pixels with y down, mouse buttons 0 primary / 1 secondary / 2 middle, keys, text.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Scroll, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    Vector2 position;  // pointer events; the wheel's steps for Scroll
    int button = 0;
    KeyCode key = KeyCode::None;
    char text[32] = {};  // UTF-8, for Text
};

// Turns SDL pointer, touch, wheel, key and text events into InputEvents, keeping which finger is the pointer.
class SdlInputTranslator {
public:
    // pixelsPerPoint: drawable pixels per window coordinate; drawable: its size in pixels.
    // False when the event is no input or is ignored (a second finger, a key repeat, an unknown key).
    bool Translate(const SDL_Event& event, float pixelsPerPoint, Vector2 drawable, InputEvent& out);
    // A touch held when the window lost focus, lifted where it last was; false when none is held.
    bool ReleaseFinger(InputEvent& out);

private:
    bool TranslateOne(const SDL_Event& event, float pixelsPerPoint, Vector2 drawable, InputEvent& out);

    bool m_bFingerDown = false;
    int64_t m_iFinger = 0;
    Vector2 m_kLast;
};

KeyCode KeyFromSdl(int32_t sdlKeycode);

// The one place translated input enters the engine.
void Deliver(const InputEvent& event, Input& input);

}  // namespace vornith::engine::sdl
