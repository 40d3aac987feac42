#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/GameManagerData.h"
#include "data/HeroClasses.h"
#include "data/TimedChest.h"
#include "net/ProfileMessages.h"

namespace vornith {

class MsgPacket;

// The profile part of the session controller: CLASS_CONFIRM and UPDATE_PLAYER_DATA applied to
// PlayerData, the current quests, the chest slots and the deals. What these messages change outside
// the profile (nickname, hero, screens, preferences, friends, achievements) goes through the protected
// hooks, which do nothing here; the session controller overrides them.
class GameManagerProfile : public GameManagerData {
public:
    using GameManagerData::GameManagerData;

    // Handler of CLASS_CONFIRM.
    void OnClassDataReceived(const MsgPacket& kPacket);
    // Handler of UPDATE_PLAYER_DATA; ignores packets for other clients.
    void OnUpdatePlayerData(const MsgPacket& kPacket);

    // The profile values of CLASS_CONFIRM into PlayerData and the class-wide session values.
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

    bool HasReceivedPlayerData() const { return playerDataReceived; }
    // Slot index to chest; an absent or empty entry is an empty slot.
    std::map<int32_t, std::shared_ptr<TimedChest>>& GetTimedChestsInSlots() { return m_kTimedChestsInSlots; }

    // Name of the server instance, from CLASS_CONFIRM.
    inline static std::string CurrentHost;
    // A paying player sees no interstitial advertisements.
    inline static bool IS_PAYER = false;
    // 16 shows the what's-new popup once.
    int32_t VesionUpgradedNumber = 0;

protected:
    // Whether a client identifier is this connection's.
    virtual bool IsOwnClient(int32_t /*iClientID*/) const { return false; }

    // CLASS_CONFIRM, in the order the handler calls them.
    // Before any value is stored: friend match requests, PANG clock, start-up allowance.
    virtual void OnClassConfirmStarted() {}
    virtual void SetNickname(const std::string& /*strNickname*/) {}
    virtual void UpdateQuestsTimerText() {}
    // Only called with a token the server assigned (neither empty nor "n").
    virtual void SetFriendToken(const std::string& /*strToken*/) {}
    virtual void SelectClass(HeroClasses /*eClass*/) {}
    // Preferences, hero initialisation and sign-in, before the lists are parsed.
    virtual void OnClassConfirmed(const ClassConfirmMessage& /*kMessage*/) {}
    // After the lists: users-online timer and the show-menu sequence.
    virtual void OnClassConfirmFinished() {}

    // UPDATE_PLAYER_DATA, in the order the handler calls them.
    virtual void SetPlayerRating(int32_t /*iRating*/) {}
    // After every chest list, also a malformed one.
    virtual void RefreshTimedChests() {}
    virtual void ParseFriends(const std::string& /*strFriends*/) {}
    virtual void RefreshCurrencyDisplays() {}
    virtual void AchievementCompleted(const std::string& /*strKey*/) {}
    // Main menu user data and the hero's skill slots.
    virtual void OnPlayerDataApplied() {}

    bool playerDataReceived = false;
    std::map<int32_t, std::shared_ptr<TimedChest>> m_kTimedChestsInSlots;
};

}  // namespace vornith
