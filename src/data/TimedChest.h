#pragma once

#include <cstdint>
#include <string>

namespace vornith {

// One chest the client knows about: a chest in a slot of the main menu, or an "elite" chest (shop or
// quest chest) that never sits in a slot. Shared by the slot table and the screens showing it.
class TimedChest {
public:
    // A chest in slot iSlotIndex; iRemainingTimeSeconds < 0 locked, > 0 unlocking, 0 ready.
    TimedChest(std::string strID, int32_t iRemainingTimeSeconds, int32_t iSlotIndex);
    // An elite chest.
    explicit TimedChest(std::string strID);

    const std::string ID;
    int32_t RemainingTimeSeconds;
    const int32_t SlotIndex;
    const bool IsEliteChest;
    bool IsQuestChest = false;

    bool IsLocked() const { return !IsEliteChest && RemainingTimeSeconds < 0; }
    bool IsReady() const { return !IsEliteChest && RemainingTimeSeconds == 0; }
    // An elite chest always counts as unlocking.
    bool IsUnlocking() const { return IsEliteChest || RemainingTimeSeconds > 0; }
};

}  // namespace vornith
