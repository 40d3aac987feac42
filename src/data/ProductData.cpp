/*
 * Pairs the product rarities with their text names and hands the table out as a span through
 * EnumInfo.
 */
#include "data/ProductData.h"

#include <array>

namespace vornith {

namespace {

using R = ProductData::RarityTypes;

constexpr std::array<EnumEntry<R>, 4> kRarityTypes{{
    {R::Common, "Common"}, {R::Rare, "Rare"}, {R::Epic, "Epic"}, {R::Legendary, "Legendary"},
}};

}  // namespace

std::span<const EnumEntry<R>> EnumInfo<R>::Entries() { return kRarityTypes; }

}  // namespace vornith
