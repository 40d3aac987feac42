#pragma once

#include <cstdint>

#include "net/EnumNames.h"

namespace vornith {

// The player's currencies; UICurrency aliases it as UICurrency::CurrencyTypes.
enum class CurrencyTypes : int32_t {
    Soft = 0,
    Hard = 1,
    Exp = 2,
};

template <>
struct EnumInfo<CurrencyTypes> {
    static std::span<const EnumEntry<CurrencyTypes>> Entries();
};

}  // namespace vornith
