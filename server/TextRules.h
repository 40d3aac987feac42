#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Checks and cleaning for every text that a client puts into a stored record or that goes back out in a field.
namespace vornith::server::text {

inline constexpr size_t kMaxNicknameChars = 24;
inline constexpr size_t kMaxIdentityBytes = 64;
inline constexpr size_t kMinFriendTokenBytes = 4;
inline constexpr size_t kMaxFriendTokenBytes = 16;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view strText);

// A nickname as it is stored: separators ('_', '{', '}', '$') and control characters removed, spaces at either end
// trimmed, cut to kMaxNicknameChars code points. Empty when the text is not UTF-8 or nothing usable is left.
std::string CleanNickname(std::string_view strText);

// A device identity: 1 to kMaxIdentityBytes printable ASCII characters other than space, '_', '{', '}' and '$'.
bool IsValidIdentity(std::string_view strText);

// A friend token: kMinFriendTokenBytes to kMaxFriendTokenBytes ASCII letters and digits.
bool IsValidFriendToken(std::string_view strText);

// A content identifier that is safe inside every nested list: one or more ASCII letters and digits.
bool IsPlainName(std::string_view strText);

// Server-to-client frames are ASCII: every code point above 127 becomes one '?'. Expects valid UTF-8.
std::string ToWireAscii(std::string_view strUtf8);

// Client text for a log line: control characters become '?', and long texts are cut.
std::string ForLog(std::string_view strText);

}  // namespace vornith::server::text
