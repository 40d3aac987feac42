#include "hero/Hero.h"

#include "engine/core/GameObject.h"

namespace vornith {

void Hero::InitializeThePlayer(HeroClasses eClass, int iUserID, const std::string& strNickname) {
    m_ePlayerTeam = PlayerTeams::None;
    PlayerType = PlayerTypes::Player;
    HeroClass = eClass;
    gameObject().SetName("TheHero");
    HeroID = iUserID;
    SetName(strNickname);
    m_bInitialized = true;
}

void Hero::PlayerDisconnected() {
    IsPlaying = false;
    m_bInitialized = false;
    HeroID = -1;
}

}  // namespace vornith
