#include "session/GameUtils.h"

#include <string_view>

namespace vornith {

namespace {

// Digits, letters and ! ? : ; ( ) -. Every other byte, the blank and each byte of a multi-byte character
// included, is one the blank rule may remove.
bool IsKept(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '!' || c == '?' ||
           c == ':' || c == ';' || c == '(' || c == ')' || c == '-';
}

// Removes every run of one or more other characters that ends in a blank. Within one maximal run of
// other characters that is everything up to and including its last blank, unless that blank opens the run.
// One pass, so any length takes linear time.
std::string RemoveBlankRuns(std::string_view strText) {
    std::string out;
    out.reserve(strText.size());
    size_t at = 0;
    while (at < strText.size()) {
        if (IsKept(static_cast<unsigned char>(strText[at]))) {
            out.push_back(strText[at++]);
            continue;
        }
        size_t end = at;
        size_t lastBlank = std::string_view::npos;
        for (; end < strText.size() && !IsKept(static_cast<unsigned char>(strText[end])); ++end) {
            if (strText[end] == ' ') lastBlank = end;
        }
        const size_t keepFrom = (lastBlank != std::string_view::npos && lastBlank > at) ? lastBlank + 1 : at;
        out.append(strText.substr(keepFrom, end - keepFrom));
        at = end;
    }
    return out;
}

// Removes every occurrence of strPiece, left to right, as repeated find-and-erase would, in one pass.
void RemoveAll(std::string& strText, std::string_view strPiece) {
    const std::string_view text(strText);
    if (text.find(strPiece) == std::string_view::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found = text.find(strPiece); found != std::string_view::npos; found = text.find(strPiece, at)) {
        out.append(text.substr(at, found - at));
        at = found + strPiece.size();
    }
    out.append(text.substr(at));
    strText = std::move(out);
}

}  // namespace

std::string GameUtils::RemoveInvalidChars(const std::string& str, bool bChat, const std::string& strDefault) {
    std::string text = RemoveBlankRuns(str);
    if (!bChat) {
        for (const std::string_view piece : {")", "(", ":", ";", "*", "?", "!"}) RemoveAll(text, piece);
    }
    for (const std::string_view piece : {"^", "%", "+", "&", "=",        "}", "{", "[", "]",      "<",
                                         ">", "|", "_", "$", "\xC2\xA3", "/", "'", "*", "\"\\\"", "\"\""}) {
        RemoveAll(text, piece);
    }
    if (text.empty()) return RemoveBlankRuns(strDefault);
    return text;
}

}  // namespace vornith
