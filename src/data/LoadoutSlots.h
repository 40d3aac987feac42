#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/HeroClasses.h"

namespace vornith {

// Loadout slot identifiers. Spell slots feed the match HUD (keys class x 100 + 0..4); talent slots start
// at 5000, the bound the loadout achievements tell apart.
inline constexpr std::array<int32_t, 5> SPELL_SLOT_IDS{0, 1, 2, 3, 4};
inline constexpr std::array<int32_t, 3> TALENT_SLOT_IDS{5000, 5001, 5002};
inline constexpr int32_t TALENT_SLOTS_START = 5000;

// The key of a slot in the loadout map and on the wire: slot identifier + 100 x class number.
inline constexpr int32_t SlotKey(int32_t iSlotID, HeroClasses eClass) {
    return iSlotID + 100 * static_cast<int32_t>(eClass);
}

// Configuration key of the player level that opens a slot: "sltreq" + identifier.
inline std::string SlotRequirementKey(int32_t iSlotID) { return "sltreq" + std::to_string(iSlotID); }

}  // namespace vornith
