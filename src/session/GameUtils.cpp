#include "session/GameUtils.h"

#include <string_view>

// GCC 12 reports a false "maybe uninitialized" inside <regex>'s std::function members when sanitizers
// instrument it; the library code is not ours to change.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif

namespace vornith {

namespace {

// One or more characters outside digits, letters and ! ? : ; ( ) -, followed by one blank.
std::string RemoveBlankRuns(const std::string& strText) {
    static const std::regex kInvalidBeforeBlank("[^0-9a-zA-Z!?:;()-]+ ");
    return std::regex_replace(strText, kInvalidBeforeBlank, "");
}

void RemoveAll(std::string& strText, std::string_view strPiece) {
    for (size_t at = strText.find(strPiece); at != std::string::npos; at = strText.find(strPiece, at)) {
        strText.erase(at, strPiece.size());
    }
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
