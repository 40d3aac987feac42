#pragma once

#include <string>

#include "data/HeroClasses.h"
#include "engine/core/Component.h"

namespace vornith {

// Every wizard on the field: the local player's hero, remote players and bots.
// The local hero's object lives for the whole session and is re-initialised at each login.
class Hero : public engine::Component {
public:
    using HeroClasses = vornith::HeroClasses;
    using PlayerTeams = vornith::PlayerTeams;
    enum class PlayerTypes : int32_t { Player = 0, Enemy = 1, FriendlyPlayer = 2 };

    int HeroID = 0;
    std::string Nickname;
    HeroClasses HeroClass = HeroClasses::NO_CLASS;
    PlayerTypes PlayerType = PlayerTypes::Player;
    bool IsPlaying = false;
    bool m_bInitialized = false;
    PlayerTeams m_ePlayerTeam = PlayerTeams::None;
    int PlayerLevel = 1;
    int PlayerRating = 0;

    bool IsInitialized() const { return m_bInitialized; }
    void SetName(const std::string& strName) { Nickname = strName; }
    // The local hero after login.
    void InitializeThePlayer(HeroClasses eClass, int iUserID, const std::string& strNickname);
    // The owner's connection ended: no longer playing, not initialised, no id.
    void PlayerDisconnected();
};

}  // namespace vornith
