/*
 * Turns SDL events into the engine's InputEvent values and hands them to the Input service. Mouse
 * and touch are reduced to a single pointer in drawable pixels; the translator remembers which
 * finger acts as that pointer and where the pointer last was, so that it can make up a release
 * when the real one will not be waited for. Events must go through Translate in the order they
 * arrive, because this memory decides which later ones count, and a result is meant for Deliver
 * only when Translate returned true.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

#include <cstring>

#include "engine/platform/Input.h"

namespace vornith::engine::sdl {

// Letters, digits, function keys and keypad 1 to 9 are mapped by their offset, which needs the
// matching KeyCode values to be consecutive: SDLK_c lies 2 past SDLK_a and becomes KeyCode::A + 2.
// A key without a counterpart gives None.
KeyCode KeyFromSdl(int32_t key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    // Keypad 0 is left to the switch because SDL numbers it after 9, not before 1.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        // The back key of a phone or tablet acts as Escape.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        default: return KeyCode::None;
    }
}

bool SdlInputTranslator::Translate(const SDL_Event& event, float pixelsPerPoint, Vector2 drawable, InputEvent& out) {
    const bool translated = TranslateOne(event, pixelsPerPoint, drawable, out);
    // The position is remembered for ReleaseFinger. The comparison needs the pointer kinds to
    // stand at the front of the enum, up to PointerUp; a scroll must not get in, since its
    // position holds wheel steps and not a place.
    if (translated && out.kind <= InputEvent::Kind::PointerUp) m_kLast = out.position;
    return translated;
}

// The output is reset first, so nothing carries over from the event before. On false it may be
// partly filled and is not to be used.
bool SdlInputTranslator::TranslateOne(const SDL_Event& event, float pixelsPerPoint, Vector2 drawable, InputEvent& out) {
    out = InputEvent{};
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL's mouse copies of touches would press twice; the finger events below carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || m_bFingerDown) return false;
            // SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is
            // 2. Other buttons are dropped.
            switch (event.button.button) {
                case SDL_BUTTON_LEFT: out.button = 0; break;
                case SDL_BUTTON_RIGHT: out.button = 1; break;
                case SDL_BUTTON_MIDDLE: out.button = 2; break;
                default: return false;
            }
            out.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            // Mouse events come in window units: (100, 50) at 2 pixels per point becomes (200,
            // 100).
            out.position =
                Vector2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * pixelsPerPoint;
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || m_bFingerDown) return false;
            out.kind = InputEvent::Kind::PointerMove;
            out.position =
                Vector2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * pixelsPerPoint;
            return true;
        case SDL_MOUSEWHEEL: {
            // SDL negates the wheel amounts when it marks the direction as flipped; the factor
            // turns them back, so a wheel step has the same sign under either setting.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.kind = InputEvent::Kind::Scroll;
            out.position = {static_cast<float>(event.wheel.x) * flip, static_cast<float>(event.wheel.y) * flip};
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates run from 0 to 1 across the window: 0.5 on a drawable 1920 pixels
            // wide becomes 960.
            out.position = {event.tfinger.x * drawable.x, event.tfinger.y * drawable.y};
            if (event.type == SDL_FINGERDOWN) {
                // The first finger down is the pointer until it lifts; more fingers are ignored.
                if (m_bFingerDown) return false;
                m_bFingerDown = true;
                // The id ties later motion and lift events to this finger. The button keeps the
                // default of InputEvent.
                m_iFinger = event.tfinger.fingerId;
                out.kind = InputEvent::Kind::PointerDown;
                return true;
            }
            // A second finger's motion or lift ends here, so it cannot move or release the
            // pointer. If it stays down after the first one lifts it is still ignored, until it is
            // put down anew.
            if (!m_bFingerDown || event.tfinger.fingerId != m_iFinger) return false;
            if (event.type == SDL_FINGERUP) {
                m_bFingerDown = false;
                out.kind = InputEvent::Kind::PointerUp;
            } else {
                out.kind = InputEvent::Kind::PointerMove;
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats of a held key are dropped, so one press gives one KeyDown.
            if (event.key.repeat) return false;
            out.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.key = KeyFromSdl(event.key.keysym.sym);
            return out.key != KeyCode::None;
        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::Text;
            static_assert(sizeof out.text == sizeof event.text.text);
            // The buffers have the same size, so the copy takes in the whole array; the last byte
            // is then forced to zero so that the text ends inside it. Empty text is not reported.
            std::memcpy(out.text, event.text.text, sizeof out.text);
            out.text[sizeof out.text - 1] = '\0';
            return out.text[0] != '\0';
        default: return false;
    }
}

// Ends a touch without waiting for its lift, at the last known pointer position. Later events of
// that finger are ignored until it goes down again. With no finger down it returns false and
// leaves the output untouched.
bool SdlInputTranslator::ReleaseFinger(InputEvent& out) {
    if (!m_bFingerDown) return false;
    m_bFingerDown = false;
    out = InputEvent{};
    out.kind = InputEvent::Kind::PointerUp;
    out.position = m_kLast;
    return true;
}

// Which fields are read depends on the kind; for Scroll the position carries the wheel amounts.
void Deliver(const InputEvent& event, Input& input) {
    switch (event.kind) {
        case InputEvent::Kind::PointerDown: input.InjectPointerDown(event.position, event.button); break;
        case InputEvent::Kind::PointerMove: input.InjectPointerMove(event.position); break;
        case InputEvent::Kind::PointerUp: input.InjectPointerUp(event.position, event.button); break;
        case InputEvent::Kind::Scroll: input.InjectScroll(event.position); break;
        case InputEvent::Kind::KeyDown: input.InjectKeyDown(event.key); break;
        case InputEvent::Kind::KeyUp: input.InjectKeyUp(event.key); break;
        case InputEvent::Kind::Text: input.InjectText(event.text); break;
    }
}

}  // namespace vornith::engine::sdl
