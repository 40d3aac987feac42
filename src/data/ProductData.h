#pragma once

#include <cstdint>
#include <string>

#include "data/Color.h"
#include "net/EnumNames.h"

namespace vornith {

// One shop product, spell-card kind or chest product.
struct ProductData {
    enum class RarityTypes : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

    // Base name of the record; shop, chests and deals refer to products by ProductName().
    std::string Asset;
    int32_t ID = 0;
    std::string LocalizedName;
    std::string CardDescLocalized;
    std::string Icon;
    Color TitleTextColor;
    std::string ChestID;
    int32_t CostSoftCurrency = 0;
    int32_t CostHardCurrency = 0;
    int32_t InAppAmount = 0;
    int32_t BonusAmount = 0;
    bool IsPotion = false;
    bool IsGoldPack = false;
    bool IsSkill = false;
    bool IsChest = false;
    bool IsDailyDeal = false;
    RarityTypes Rarity = RarityTypes::Common;

    // The base name, followed by "xp" for the cards of a skill.
    std::string ProductName() const { return IsSkill ? Asset + "xp" : Asset; }
};

template <>
struct EnumInfo<ProductData::RarityTypes> {
    static std::span<const EnumEntry<ProductData::RarityTypes>> Entries();
};

}  // namespace vornith
