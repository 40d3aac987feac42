#pragma once

#include <cstdint>

#include "engine/Math.h"

union SDL_Event;

namespace vornith::engine::sdl {

// One input happening, as the engine's input wants it: a single pointer (mouse or the first finger)
// in drawable pixels with y down, keys by name, typed text.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    Vector2 position;
    // Key names: "Escape" (the back key), "Return", "Backspace", "Delete", "Tab", "Left", "Right",
    // "Up", "Down", "Home", "End", "Space", "F1".."F12", letters "A".."Z", digits "0".."9"; empty for others.
    const char* key = "";
    bool repeat = false;
    char text[32] = {};  // UTF-8, for Kind::Text
};

// Turns SDL pointer, touch, key and text events into InputEvents. Keeps which finger is the pointer.
class SdlInputTranslator {
public:
    // pixelsPerPoint: drawable pixels per window coordinate; drawable: its size in pixels.
    // False when the event is not input (window events and the like) or is ignored.
    bool Translate(const SDL_Event& event, float pixelsPerPoint, Vector2 drawable, InputEvent& out);

    // A held pointer lifted where it last was (the window lost focus mid-press); false when not held.
    bool ReleasePointer(InputEvent& out);
    bool pointerHeld() const { return m_bHeld; }

private:
    bool TranslateOne(const SDL_Event& event, float pixelsPerPoint, Vector2 drawable, InputEvent& out);

    bool m_bHeld = false;
    bool m_bFingerIsPointer = false;
    int64_t m_iFinger = 0;
    Vector2 m_kLast;
};

}  // namespace vornith::engine::sdl
