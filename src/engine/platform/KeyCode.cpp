/*
 * Maps key codes to names and back through one table indexed by the enum's value. KeyName reads it
 * directly, while KeyCodeFromName searches it, ignoring letter case.
 */
#include "engine/platform/KeyCode.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace vornith::engine {

namespace {

// A name's position is its key's value, so the order must follow the KeyCode enum. A new key needs
// its name inserted at the same place.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> KEY_NAMES = {
    "none", "backspace",  "tab",         "return",    "escape",     "space",    "delete",    "0",   "1",
    "2",    "3",          "4",           "5",         "6",          "7",        "8",         "9",   "a",
    "b",    "c",          "d",           "e",         "f",          "g",        "h",         "i",   "j",
    "k",    "l",          "m",           "n",         "o",          "p",        "q",         "r",   "s",
    "t",    "u",          "v",           "w",         "x",          "y",        "z",         "up",  "down",
    "left", "right",      "insert",      "home",      "end",        "page up",  "page down", "f1",  "f2",
    "f3",   "f4",         "f5",          "f6",        "f7",         "f8",       "f9",        "f10", "f11",
    "f12",  "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "[0]", "[1]",
    "[2]",  "[3]",        "[4]",         "[5]",       "[6]",        "[7]",      "[8]",       "[9]", "enter",
    "[+]",  "[-]",        "[*]",         "[/]",       "[.]",        "-",        "=",         ",",   ".",
    "/",    ";",          "'",           "[",         "]",          "\\",       "`"};
// With too few names the last entries would be empty, which this catches; too many do not compile.
// Swapped names go unnoticed.
static_assert(!KEY_NAMES.back().empty(), "one name per key");

// The casts matter: tolower is undefined for negative char values other than EOF.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// A value outside the table yields "none" instead of reading past its end.
std::string_view KeyName(KeyCode eKey) {
    const auto index = static_cast<size_t>(eKey);
    return index < KEY_NAMES.size() ? KEY_NAMES[index] : KEY_NAMES[0];
}

// Starts behind "none", so that word and an unknown name give the same answer, None, which
// InputScript reports as an error.
KeyCode KeyCodeFromName(std::string_view name) {
    for (size_t i = 1; i < KEY_NAMES.size(); ++i)
        if (EqualsIgnoringCase(KEY_NAMES[i], name)) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace vornith::engine
