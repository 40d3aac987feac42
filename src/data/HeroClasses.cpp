/*
 * Supplies the name tables of hero classes and teams, and turns plain numbers into checked class
 * values.
 */
#include "data/HeroClasses.h"

#include <array>

namespace vornith {

namespace {

constexpr std::array<EnumEntry<HeroClasses>, 7> kHeroClasses{{
    {HeroClasses::NO_CLASS, "NO_CLASS"},
    {HeroClasses::SHAMAN, "SHAMAN"},
    {HeroClasses::WIZARD, "WIZARD"},
    {HeroClasses::PRIEST, "PRIEST"},
    {HeroClasses::WARLOCK, "WARLOCK"},
    {HeroClasses::SORCERER, "SORCERER"},
    {HeroClasses::ALL_CLASSES, "ALL_CLASSES"},
}};

constexpr std::array<EnumEntry<PlayerTeams>, 3> kPlayerTeams{{
    {PlayerTeams::None, "None"},
    {PlayerTeams::Blue, "Blue"},
    {PlayerTeams::Red, "Red"},
}};

}  // namespace

std::span<const EnumEntry<HeroClasses>> EnumInfo<HeroClasses>::Entries() { return kHeroClasses; }
std::span<const EnumEntry<PlayerTeams>> EnumInfo<PlayerTeams>::Entries() { return kPlayerTeams; }

// A number that matches no class becomes NO_CLASS, so callers need no error path of their own.
HeroClasses HeroClassFromInt(int32_t iValue) {
    HeroClasses eClass = HeroClasses::NO_CLASS;
    return TryEnumFromNumber(iValue, eClass) ? eClass : HeroClasses::NO_CLASS;
}

// Relies on the numeric order of the enum: a playable class must be numbered between SHAMAN and
// SORCERER to be accepted.
bool IsPlayableClass(HeroClasses eClass) {
    return eClass >= HeroClasses::SHAMAN && eClass <= HeroClasses::SORCERER;
}

}  // namespace vornith
