#pragma once

#include <algorithm>
#include <string_view>

namespace vornith::sessiontest {

// Shapes of the identities a client makes, checked character by character (<regex> draws false
// warnings from GCC 12 under the sanitizers).

inline bool IsDigits(std::string_view strText) {
    return !strText.empty() && std::all_of(strText.begin(), strText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A letter (any but w), then seven times a digit 0..8 and a letter.
inline bool IsUdidShape(std::string_view strText) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvxyz";
    if (strText.size() != 15) return false;
    for (size_t i = 0; i < strText.size(); ++i) {
        const char c = strText[i];
        const bool fits = i % 2 == 0 ? kLetters.find(c) != std::string_view::npos : c >= '0' && c <= '8';
        if (!fits) return false;
    }
    return true;
}

// One of A..H or Z, then five digits 1..8.
inline bool IsFriendTokenShape(std::string_view strText) {
    constexpr std::string_view kLetters = "ABCDEFGHZ";
    if (strText.size() != 6 || kLetters.find(strText[0]) == std::string_view::npos) return false;
    return std::all_of(strText.begin() + 1, strText.end(), [](char c) { return c >= '1' && c <= '8'; });
}

// "Guest-" and a whole number from 100 to 9998.
inline bool IsGuestNickname(std::string_view strText) {
    constexpr std::string_view kPrefix = "Guest-";
    if (!strText.starts_with(kPrefix)) return false;
    const std::string_view number = strText.substr(kPrefix.size());
    if (!IsDigits(number) || number.size() > 4 || number.front() == '0') return false;
    int value = 0;
    for (const char c : number) value = value * 10 + (c - '0');
    return value >= 100 && value <= 9998;
}

}  // namespace vornith::sessiontest
