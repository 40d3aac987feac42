#pragma once

#include <cstdint>
#include <string>

#include "data/HeroClasses.h"
#include "net/ProfileMessages.h"

namespace vornith {

// What the profile messages change outside the profile (nickname, hero, screens, preferences, friends,
// achievements). The session controller implements it; each call comes in the order the handler makes it.
class ProfileEvents {
public:
    // Whether a client identifier is this connection's.
    virtual bool IsOwnClient(int32_t iClientID) const = 0;

    // CLASS_CONFIRM. Before any value is stored: friend match requests, PANG clock, start-up allowance.
    virtual void OnClassConfirmStarted() = 0;
    virtual void SetNickname(const std::string& strNickname) = 0;
    virtual void UpdateQuestsTimerText() = 0;
    // Only called with a token the server assigned (neither empty nor "n").
    virtual void SetFriendToken(const std::string& strToken) = 0;
    virtual void SelectClass(HeroClasses eClass) = 0;
    // Preferences, hero initialisation and sign-in, before the lists are parsed.
    virtual void OnClassConfirmed(const ClassConfirmMessage& kMessage) = 0;
    // After the lists: users-online timer and the show-menu sequence.
    virtual void OnClassConfirmFinished() = 0;

    // UPDATE_PLAYER_DATA.
    virtual void SetPlayerRating(int32_t iRating) = 0;
    // After every chest list, also a malformed one.
    virtual void RefreshTimedChests() = 0;
    virtual void ParseFriends(const std::string& strFriends) = 0;
    virtual void RefreshCurrencyDisplays() = 0;
    virtual void AchievementCompleted(const std::string& strKey) = 0;
    // Main menu user data and the hero's skill slots.
    virtual void OnPlayerDataApplied() = 0;

protected:
    ~ProfileEvents() = default;
};

}  // namespace vornith
