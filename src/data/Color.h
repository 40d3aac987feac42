#pragma once

#include <string>
#include <string_view>

namespace vornith {

// An RGBA colour with channels in 0..1; white unless authored otherwise.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // Accepts "#rrggbb" and "#rrggbbaa" (hex digits in either case); false otherwise.
    static bool TryParseHex(std::string_view strText, Color& kColor);
    // Eight hex digits RRGGBBAA without '#', as rich-text colour tags take them.
    std::string ToHexRGBA() const;

    bool operator==(const Color&) const = default;
};

}  // namespace vornith
