#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vornith {

// Names of an enumeration's values as messages, authored content and logs spell them.
template <typename E>
struct EnumEntry {
    E Value;
    std::string_view Name;
};

// Specialised next to each enumeration: static std::span<const EnumEntry<E>> Entries().
template <typename E>
struct EnumInfo;

// The value's name, or empty for a value outside the enumeration.
template <typename E>
std::string_view EnumName(E eValue) {
    for (const auto& entry : EnumInfo<E>::Entries()) {
        if (entry.Value == eValue) return entry.Name;
    }
    return {};
}

// The name, or the number for a value outside the enumeration (logs show what arrived).
template <typename E>
std::string EnumText(E eValue) {
    const std::string_view name = EnumName(eValue);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<int64_t>(eValue));
}

// The same text without an allocation: a number is written into kDigits, which the text then points into.
template <typename E>
std::string_view EnumText(E eValue, std::array<char, 24>& kDigits) {
    const std::string_view name = EnumName(eValue);
    if (!name.empty()) return name;
    const auto result = std::to_chars(kDigits.data(), kDigits.data() + kDigits.size(), static_cast<int64_t>(eValue));
    return std::string_view(kDigits.data(), static_cast<size_t>(result.ptr - kDigits.data()));
}

template <typename E>
bool TryParseEnum(std::string_view strName, E& eValue) {
    for (const auto& entry : EnumInfo<E>::Entries()) {
        if (entry.Name == strName) {
            eValue = entry.Value;
            return true;
        }
    }
    return false;
}

template <typename E>
bool TryEnumFromNumber(int64_t iNumber, E& eValue) {
    for (const auto& entry : EnumInfo<E>::Entries()) {
        if (static_cast<int64_t>(entry.Value) == iNumber) {
            eValue = entry.Value;
            return true;
        }
    }
    return false;
}

}  // namespace vornith
