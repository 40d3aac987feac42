/*
 * Converts colours between hex text and float channels. Parsing needs a leading '#', while writing
 * produces eight digits without one.
 */
#include "data/Color.h"

#include <cmath>

namespace vornith {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Rounds before clamping, so 0.5 becomes 127.5, then 128, written as "80"; channels outside 0 to 1
// end at "00" or "FF".
void AppendByte(std::string& out, float fChannel) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const int value = static_cast<int>(std::lround(fChannel * 255.0f));
    const int clamped = value < 0 ? 0 : (value > 255 ? 255 : value);
    out.push_back(kDigits[clamped >> 4]);
    out.push_back(kDigits[clamped & 15]);
}

}  // namespace

bool Color::TryParseHex(std::string_view strText, Color& kColor) {
    // Only these lengths hold whole digit pairs after the '#', which keeps the i + 1 read below in
    // range.
    if (strText.size() != 7 && strText.size() != 9) return false;
    if (strText.front() != '#') return false;
    // Alpha starts at 1, so a six-digit colour is opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1, channel = 0; i < strText.size(); i += 2, ++channel) {
        const int high = HexDigit(strText[i]);
        const int low = HexDigit(strText[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    kColor = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string Color::ToHexRGBA() const {
    std::string out;
    AppendByte(out, r);
    AppendByte(out, g);
    AppendByte(out, b);
    AppendByte(out, a);
    return out;
}

}  // namespace vornith
