#pragma once

#include <cstdint>
#include <string>

#include "data/CurrencyTypes.h"

namespace vornith {

// One daily deal from the server's deal list; only IsPurchased changes after creation.
struct DailyDealData {
    std::string ID;
    std::string Slot;
    // Product name of the spell card offered.
    std::string DealProductID;
    int32_t DealCost = 0;
    CurrencyTypes DealCurrencyType = CurrencyTypes::Soft;
    int32_t DealQuantity = 0;
    bool IsPurchased = false;
};

}  // namespace vornith
