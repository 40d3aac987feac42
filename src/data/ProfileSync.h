#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/ProfileEvents.h"
#include "data/TimedChest.h"
#include "net/ProfileMessages.h"

namespace vornith {

class MsgPacket;

// The player profile: CLASS_CONFIRM and UPDATE_PLAYER_DATA applied to PlayerData, the current quests,
// the chest slots and the deals. What these messages change outside the profile goes to ProfileEvents.
class ProfileSync {
public:
    ProfileSync(GameData& kData, ProfileEvents& kEvents);
    ProfileSync(const ProfileSync&) = delete;
    ProfileSync& operator=(const ProfileSync&) = delete;

    // Handler of CLASS_CONFIRM.
    void OnClassDataReceived(const MsgPacket& kPacket);
    // Handler of UPDATE_PLAYER_DATA; ignores packets for other clients.
    void OnUpdatePlayerData(const MsgPacket& kPacket);

    // The profile values of CLASS_CONFIRM into PlayerData and the session values.
    void StoreClassConfirmValues(const ClassConfirmMessage& kMessage);
    // Level, experience, balances, class unlocks and games completed of UPDATE_PLAYER_DATA.
    void StorePlayerProgress(const PlayerDataMessage& kMessage);

    // Skill cards "type-level-cards" separated by '$'.
    void ParseSkillProducts(std::string_view strText);
    // Loadout entries "slot key:skill type" separated by '!'.
    void ParseEquippedSkills(std::string_view strText);
    // Deals "id:slot:product:cost:currency:quantity:purchased" separated by '$'; replaces all deals.
    void ParseDailyDeals(std::string_view strText);
    // Quests "id=progress=status" separated by '-'; the n-th entry fills quest slot n.
    void ParseQuests(std::string_view strText);
    // Chests "kind|seconds|slot" separated by '$', or "n" for none.
    void ParseTimedChests(std::string_view strText);
    // Eight lifetime statistics separated by '$'.
    void ParsePlayerStats(std::string_view strText);

    PlayerData& Player() { return m_kPlayer; }
    const PlayerData& Player() const { return m_kPlayer; }
    // A fresh profile for a new login.
    void ResetPlayer() { m_kPlayer = {}; }

    bool HasReceivedPlayerData() const { return playerDataReceived; }
    // A feat of the player's profile (a balance reached) goes out with the profile's own achievements.
    void AchievementCompleted(const std::string& strKey) { m_kEvents.AchievementCompleted(strKey); }
    // Slot index to chest; an absent or empty entry is an empty slot.
    std::map<int32_t, std::shared_ptr<TimedChest>>& GetTimedChestsInSlots() { return m_kTimedChestsInSlots; }

    // Name of the server instance, from CLASS_CONFIRM.
    std::string CurrentHost;
    // A paying player sees no interstitial advertisements.
    bool IS_PAYER = false;
    // 16 shows the what's-new popup once.
    int32_t VesionUpgradedNumber = 0;
    // Set by the first UPDATE_PLAYER_DATA of a login; a disconnect clears it.
    bool playerDataReceived = false;

private:
    GameData& m_kData;
    ProfileEvents& m_kEvents;
    PlayerData m_kPlayer;
    std::map<int32_t, std::shared_ptr<TimedChest>> m_kTimedChestsInSlots;
};

}  // namespace vornith
