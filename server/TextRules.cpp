/*
 * Checks and cleans client text byte by byte, with no use of the locale. SequenceLength is the
 * single UTF-8 decoder here: validation, nickname cleaning and the ASCII conversion step through
 * their text by the length it returns. The identity, token and name checks look at single bytes
 * instead, so any character outside ASCII fails them.
 */
#include "server/TextRules.h"

#include <cstdint>

namespace vornith::server::text {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid sequence.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    size_t length = 0;
    uint32_t codePoint = 0;
    uint32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        codePoint = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        codePoint = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        codePoint = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and this test keeps the loop below
    // inside the view.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, under the two-byte minimum of 0x80, so it is refused as overlong; F4 90
    // 80 80 decodes to 0x110000 and is too large.
    if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    return length;
}

// C0 and C1 control characters and DEL.
bool IsControl(std::string_view sequence) {
    const auto b0 = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return b0 < 0x20 || b0 == 0x7F;
    // U+0080 to U+009F are encoded as C2 80 to C2 9F, so the second byte tells them from U+00A0
    // and above.
    return sequence.size() == 2 && b0 == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

bool IsSeparator(char c) { return c == '_' || c == '{' || c == '}' || c == '$'; }

}  // namespace

bool IsValidUtf8(std::string_view strText) {
    for (size_t i = 0; i < strText.size();) {
        const size_t length = SequenceLength(strText, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string CleanNickname(std::string_view strText) {
    // Past this check SequenceLength cannot return 0 for this text, so the loop below always moves
    // forward.
    if (!IsValidUtf8(strText)) return {};
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < strText.size() && chars < kMaxNicknameChars;) {
        const size_t length = SequenceLength(strText, i);
        const std::string_view sequence = strText.substr(i, length);
        i += length;
        if (IsControl(sequence) || (length == 1 && IsSeparator(sequence[0]))) continue;
        // Removed characters leave out empty, so in "_ Bob" the space still counts as leading and
        // the result is "Bob". Skipped characters do not use up the limit.
        if (out.empty() && sequence == " ") continue;
        out.append(sequence);
        ++chars;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool IsValidIdentity(std::string_view strText) {
    if (strText.empty() || strText.size() > kMaxIdentityBytes) return false;
    for (char c : strText) {
        // Bytes from 0x80 are negative where char is signed and fail the first test; where it is
        // unsigned they fail the second.
        if (c <= ' ' || c > '~' || IsSeparator(c)) return false;
    }
    return true;
}

bool IsPlainName(std::string_view strText) {
    if (strText.empty()) return false;
    for (char c : strText) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

bool IsValidFriendToken(std::string_view strText) {
    return strText.size() >= kMinFriendTokenBytes && strText.size() <= kMaxFriendTokenBytes && IsPlainName(strText);
}

std::string ToWireAscii(std::string_view strUtf8) {
    std::string out;
    out.reserve(strUtf8.size());
    for (size_t i = 0; i < strUtf8.size();) {
        const size_t length = SequenceLength(strUtf8, i);
        if (length == 1) {
            out.push_back(strUtf8[i]);
        } else {
            out.push_back('?');
        }
        // An invalid byte yields one '?' and a step of one, so the loop ends on any input.
        i += length == 0 ? 1 : length;
    }
    return out;
}

std::string ForLog(std::string_view strText) {
    constexpr size_t kMaxLogBytes = 80;
    // substr clamps the count, so a shorter text is copied whole.
    std::string out(strText.substr(0, kMaxLogBytes));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    if (strText.size() > kMaxLogBytes) out += "...";
    return out;
}

}  // namespace vornith::server::text
