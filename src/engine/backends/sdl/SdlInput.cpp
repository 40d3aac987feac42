#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

#include <cstring>

namespace vornith::engine::sdl {

namespace {

const char* KeyName(SDL_Keycode key) {
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kFunctions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    if (key >= SDLK_a && key <= SDLK_z) return kLetters[key - SDLK_a];
    if (key >= SDLK_0 && key <= SDLK_9) return kDigits[key - SDLK_0];
    if (key >= SDLK_F1 && key <= SDLK_F12) return kFunctions[key - SDLK_F1];
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Return";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_DELETE: return "Delete";
        case SDLK_TAB: return "Tab";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_HOME: return "Home";
        case SDLK_END: return "End";
        case SDLK_SPACE: return "Space";
        default: return "";
    }
}

}  // namespace

bool SdlInputTranslator::Translate(const SDL_Event& event, float pixelsPerPoint, Vector2 drawable, InputEvent& out) {
    const bool translated = TranslateOne(event, pixelsPerPoint, drawable, out);
    if (translated && out.kind <= InputEvent::Kind::PointerUp) m_kLast = out.position;
    return translated;
}

bool SdlInputTranslator::TranslateOne(const SDL_Event& event, float pixelsPerPoint, Vector2 drawable, InputEvent& out) {
    out = InputEvent{};
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch arrives by itself below; SDL's mouse copies of it would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || m_bFingerIsPointer) return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down == m_bHeld) return false;
            m_bHeld = down;
            out.kind = down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            out.position = Vector2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * pixelsPerPoint;
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || m_bFingerIsPointer) return false;
            out.kind = InputEvent::Kind::PointerMove;
            out.position = Vector2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * pixelsPerPoint;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 at{event.tfinger.x * drawable.x, event.tfinger.y * drawable.y};
            if (event.type == SDL_FINGERDOWN) {
                // The first finger down is the pointer until it lifts; more fingers are ignored.
                if (m_bHeld) return false;
                m_bHeld = true;
                m_bFingerIsPointer = true;
                m_iFinger = event.tfinger.fingerId;
                out.kind = InputEvent::Kind::PointerDown;
            } else {
                if (!m_bFingerIsPointer || event.tfinger.fingerId != m_iFinger) return false;
                if (event.type == SDL_FINGERUP) {
                    m_bHeld = false;
                    m_bFingerIsPointer = false;
                    out.kind = InputEvent::Kind::PointerUp;
                } else {
                    out.kind = InputEvent::Kind::PointerMove;
                }
            }
            out.position = at;
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.key = KeyName(event.key.keysym.sym);
            out.repeat = event.key.repeat != 0;
            return out.key[0] != '\0';
        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::Text;
            std::strncpy(out.text, event.text.text, sizeof out.text - 1);
            return out.text[0] != '\0';
        default: return false;
    }
}

bool SdlInputTranslator::ReleasePointer(InputEvent& out) {
    if (!m_bHeld) return false;
    m_bHeld = false;
    m_bFingerIsPointer = false;
    out = InputEvent{};
    out.kind = InputEvent::Kind::PointerUp;
    out.position = m_kLast;
    return true;
}

}  // namespace vornith::engine::sdl
