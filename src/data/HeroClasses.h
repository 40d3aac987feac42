#pragma once

#include <cstdint>

#include "data/EnumNames.h"

namespace vornith {

// Hero classes and teams as they travel in messages; Hero aliases them as Hero::HeroClasses and
// Hero::PlayerTeams.
enum class HeroClasses : int32_t {
    NO_CLASS = -1,
    SHAMAN = 0,
    WIZARD = 1,
    PRIEST = 2,
    WARLOCK = 3,
    SORCERER = 4,
    ALL_CLASSES = 99,
};

enum class PlayerTeams : int32_t {
    None = -1,
    Blue = 44,
    Red = 66,
};

template <>
struct EnumInfo<HeroClasses> {
    static std::span<const EnumEntry<HeroClasses>> Entries();
};

template <>
struct EnumInfo<PlayerTeams> {
    static std::span<const EnumEntry<PlayerTeams>> Entries();
};

// A class number from the wire; numbers outside the enumeration give NO_CLASS.
HeroClasses HeroClassFromInt(int32_t iValue);
// The five classes a player can play, SHAMAN..SORCERER.
bool IsPlayableClass(HeroClasses eClass);

}  // namespace vornith
