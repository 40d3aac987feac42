/*
 * Sets up slot chests and elite chests, whose ID, slot and kind are then fixed.
 */
#include "data/TimedChest.h"

#include <utility>

namespace vornith {

TimedChest::TimedChest(std::string strID, int32_t iRemainingTimeSeconds, int32_t iSlotIndex)
    : ID(std::move(strID)), RemainingTimeSeconds(iRemainingTimeSeconds), SlotIndex(iSlotIndex), IsEliteChest(false) {}

// The time of -1 does not read as locked, because IsLocked tests IsEliteChest first.
TimedChest::TimedChest(std::string strID)
    : ID(std::move(strID)), RemainingTimeSeconds(-1), SlotIndex(-1), IsEliteChest(true) {}

}  // namespace vornith
