/*
 * Converts between message text and values: decimals out, integers and floats in, and delimited
 * text into parts. Both parsers trim blanks, drop one leading plus and then demand that from_chars
 * uses up the whole rest, so trailing characters make them fail.
 */
#include "net/WireText.h"

#include <charconv>
#include <cmath>

namespace vornith {

namespace {

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A leading '+' is accepted, but not in front of another sign.
bool StripPlus(std::string_view& s) {
    // from_chars takes a minus but no plus, so the plus goes here; "+-5" is refused.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    return !s.empty();
}

}  // namespace

namespace wire {

std::string FormatDecimal(float fValue) {
    std::string out;
    AppendDecimal(out, fValue);
    return out;
}

void AppendDecimal(std::string& out, float fValue) {
    char buffer[64];
    // The longest float needs 43 characters (sign, 39 digits, point, two decimals), so the buffer
    // cannot run out.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), fValue, std::chars_format::fixed, 2);
    out.append(buffer, result.ptr);
}

bool ParseInt(std::string_view strText, int32_t& iValue) {
    std::string_view s = TrimSpaces(strText);
    if (!StripPlus(s)) return false;
    // Use iValue only after true: "12x" stores 12 and still returns false.
    const auto result = std::from_chars(s.data(), s.data() + s.size(), iValue);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

bool ParseFloat(std::string_view strText, float& fValue) {
    std::string_view s = TrimSpaces(strText);
    if (!StripPlus(s)) return false;
    float value = 0.0f;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    // "nan" and "inf" are not decimal numbers; letting them through would poison positions and bars.
    if (result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(value)) return false;
    fValue = value;
    return true;
}

std::vector<std::string_view> Split(std::string_view strText, char cDelim) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = strText.find(cDelim, start);
        // Empty parts are kept: "a,,b" gives three, and empty text gives one. The parts view
        // strText's characters, which must outlive them.
        if (at == std::string_view::npos) {
            parts.push_back(strText.substr(start));
            return parts;
        }
        parts.push_back(strText.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace wire

}  // namespace vornith
