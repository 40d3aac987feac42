#pragma once

#include <cstdint>
#include <string_view>

namespace vornith::engine {

// Keys of a desktop keyboard. Escape is also what the phone's back key produces.
enum class KeyCode : uint8_t {
    None, Backspace, Tab, Return, Escape, Space, Delete,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, LeftArrow, RightArrow, Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
    Count
};

// Lower-case names: "escape", "a", "1", "space", "left shift", "up", "f1", "[1]" (keypad), "enter" (keypad).
std::string_view KeyName(KeyCode eKey);
// KeyCode::None for a name that is no key; letters in any case.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace vornith::engine
