/*
 * Runs the client's side of the login exchange and holds the answers about the player's hero. A
 * start packet for this connection leads to the configuration being parsed and the class being
 * sent. The confirmation callbacks then restart the startup timing, fill the hero and launch a
 * routine that waits for the player data before the menu steps. The hero's class is the shared
 * state: selection, sending and confirmation write it, and the getters read it.
 */
#include "data/EnumNames.h"
#include "data/PlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "session/GameManager.h"
#include "session/LocalPreferences.h"

namespace vornith {

using engine::Log;

namespace {

// Maps the two markers that name no single class to WIZARD, so NO_CLASS becomes WIZARD while a
// concrete class passes through unchanged.
HeroClasses PlayableOrWizard(HeroClasses eClass) {
    return eClass == HeroClasses::ALL_CLASSES || eClass == HeroClasses::NO_CLASS ? HeroClasses::WIZARD : eClass;
}

}  // namespace

void GameManager::OnPlayerInitialize(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    const std::string& strConfig = kPacket.GetField(1);
    const Hero* hero = ThePlayer.Get();
    // A packet for another client, or a repeat once the hero is initialized, must not send the
    // class again.
    if (iClientID != m_pClient->ID() || (hero && hero->IsInitialized())) return;
    ParseGenericConfig(strConfig);
    Log("OnPlayerInitialize");
    SendClass();
    // A bot session leaves the stored UDID as it was.
    if (!ENABLE_BOT_SESSION) Prefs::Set(Preferences(), Prefs::UDID, UDID);
}

void GameManager::SelectClass(HeroClasses eClass) {
    eClass = PlayableOrWizard(eClass);
    Log("SelectClass " + std::string(EnumName(eClass)));
    if (Hero* hero = ThePlayer.Get()) hero->HeroClass = eClass;
    Prefs::Set(Preferences(), Prefs::LastSelectedClass, EnumName(eClass));
}

void GameManager::SendClass() {
    Hero* hero = ThePlayer.Get();
    const HeroClasses eClass = PlayableOrWizard(hero->HeroClass);
    // Written back so the hero holds the same class the server is told.
    hero->HeroClass = eClass;
    const std::string strClass(EnumName(eClass));
    Log("sending my class ... " + strClass);
    // Six fields joined by underscores, in this order: client ID, version, UDID, nickname, class
    // name, friend token.
    const std::string payload = std::to_string(m_pClient->ID()) + "_" + std::to_string(GameClient::CLIENT_VERSION) + "_" +
                                UDID + "_" + Nickname() + "_" + strClass + "_" + FRIEND_TOKEN;
    m_pClient->SendToServer(MsgPacket(MsgPacket::MsgTypes::CLASS_SELECT, payload));
}

void GameManager::SendNicknameChanged() {
    if (!IsConnected()) return;
    const Hero* hero = ThePlayer.Get();
    m_pClient->SendToServerInternal(MsgPacket(MsgPacket::MsgTypes::NICKNAME_CHANGE,
                                              std::to_string(m_pClient->ID()) + "_" + (hero ? hero->Nickname : "")));
}

bool GameManager::IsOwnClient(int32_t iClientID) const { return m_pClient && iClientID == m_pClient->ID(); }

void GameManager::OnClassConfirmStarted() {
    m_pClient->ReceivedPang();
    GameClient::TimeTakenForStartup = 0.0f;
}

void GameManager::SetFriendToken(const std::string& strToken) { FRIEND_TOKEN = strToken; }

void GameManager::OnClassConfirmed(const ClassConfirmMessage& kMessage) {
    engine::Preferences& prefs = Preferences();
    Prefs::Set(prefs, Prefs::isFirstSession, 1);
    Prefs::Set(prefs, Prefs::FirstLogin, 0);
    if (Hero* hero = ThePlayer.Get()) {
        // The nickname comes from this controller; only the class and client ID come from the
        // message.
        hero->InitializeThePlayer(PlayableOrWizard(kMessage.HeroClass), kMessage.ClientID, m_strCurrentNickname);
    }
}

void GameManager::OnClassConfirmFinished() {
    // Dated one full timeout back, so the time elapsed since it already equals the timeout.
    requestUsersOnlineTimer = world().time().time - USERS_ONLINE_REQUEST_TIMEOUT;
    // Stopping the earlier wait first keeps a repeated confirmation from leaving two routines
    // running.
    StopRoutine(m_pShowMenu);
    m_pShowMenu = StartRoutine(ShowMenuAfterPlayerDataReceived());
}

void GameManager::SetPlayerRating(int32_t iRating) {
    if (Hero* hero = ThePlayer.Get()) hero->PlayerRating = iRating;
}

HeroClasses GameManager::GetPlayerHeroClass() const {
    const Hero* hero = ThePlayer.Get();
    // NO_CLASS stands for a missing hero here; the WIZARD fallback is not applied.
    return hero ? hero->HeroClass : HeroClasses::NO_CLASS;
}

int32_t GameManager::GetPlayerRating() const {
    const Hero* hero = ThePlayer.Get();
    return hero ? hero->PlayerRating : 0;
}

engine::Routine GameManager::ShowMenuAfterPlayerDataReceived() {
    Log("ShowMenuAfterPlayerDataReceived");
    while (!playerDataReceived) {
        Log("waiting player data....");
        co_await engine::NextFrame();
    }
    Log("Show menu -> UIMain");
    if (VesionUpgradedNumber == 16) {
        Log("whats new!");
        // Reset before the pause, so a later run skips this branch unless the number is set again.
        VesionUpgradedNumber = -1;
        co_await engine::WaitForSeconds(2.0f);
    }
    while (ThePlayer && ThePlayer->IsPlaying) co_await engine::NextFrame();
    // The hero is tested again because it may have gone during the waits.
    if (ThePlayer && ThePlayer->Nickname.find("Guest-") != std::string::npos && Screens.ChangeNickname)
        Screens.ChangeNickname->gameObject().SetActive(true);
}

}  // namespace vornith
