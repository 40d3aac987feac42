/*
 * Builds the rich text of hero power descriptions in a single pass, so text put in for a
 * placeholder is not scanned again.
 */
#include "ui/HeroPowerText.h"

#include <charconv>

namespace vornith {

std::string FormatGeneralNumber(float fValue) {
    char buffer[32];
    // Seven digits with sign, point and exponent fit well within 32 characters, so the error code
    // is not checked.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), fValue, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

std::string FillHeroPowerDesc(std::string_view strDesc, const std::array<float, 3>& kValues, engine::Color kColor) {
    const std::string open = "<color=#" + kColor.ToHexRGBA() + ">";
    std::string text;
    text.reserve(strDesc.size());
    for (size_t i = 0; i < strDesc.size(); ++i) {
        const char next = i + 1 < strDesc.size() ? strDesc[i + 1] : '\0';
        // "$4" or a '$' at the very end is copied unchanged.
        if (strDesc[i] != '$' || next < '1' || next > '3') {
            text += strDesc[i];
            continue;
        }
        const float fValue = kValues[static_cast<size_t>(next - '1')];
        if (fValue > 0) text += open + FormatGeneralNumber(fValue) + "</color>";
        ++i;
    }
    return text;
}

}  // namespace vornith
