#pragma once

#include <optional>
#include <string_view>

namespace vornith {

// The desktop key layouts the player chooses on the main menu; stored by number under "KeybindsType".
enum class KeybindsTypes { Default = 0, Moba = 1, Numbers = 2 };

inline constexpr KeybindsTypes KEYBINDS_TYPES[] = {KeybindsTypes::Default, KeybindsTypes::Moba, KeybindsTypes::Numbers};

constexpr std::string_view KeybindsName(KeybindsTypes eType) {
    switch (eType) {
        case KeybindsTypes::Moba: return "Moba";
        case KeybindsTypes::Numbers: return "Numbers";
        default: return "Default";
    }
}

// One line of the controls help: the keys and what they do.
struct KeyRow {
    std::string_view Keys;
    std::string_view Action;
};

// A stored number that names no layout reads as none.
constexpr std::optional<KeybindsTypes> KeybindsFromNumber(int iValue) {
    for (KeybindsTypes eType : KEYBINDS_TYPES)
        if (static_cast<int>(eType) == iValue) return eType;
    return std::nullopt;
}

}  // namespace vornith
