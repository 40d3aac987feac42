/*
 * Pairs each of the three currencies with its text name and hands the table out through the
 * EnumInfo specialisation.
 */
#include "data/CurrencyTypes.h"

#include <array>

namespace vornith {

namespace {

constexpr std::array<EnumEntry<CurrencyTypes>, 3> kCurrencyTypes{{
    {CurrencyTypes::Soft, "Soft"},
    {CurrencyTypes::Hard, "Hard"},
    {CurrencyTypes::Exp, "Exp"},
}};

}  // namespace

std::span<const EnumEntry<CurrencyTypes>> EnumInfo<CurrencyTypes>::Entries() { return kCurrencyTypes; }

}  // namespace vornith
