/*
 * Applies the server's news about a hero's life (status, healing, death, respawn, chat bubbles)
 * and sends the local player's chat and respawn requests. The packet handlers read their fields,
 * look the hero up by id and leave an unknown hero alone. m_bRespawnRequested ties the respawn
 * steps together: sending a request sets it, and a denial, a status that shows the local hero
 * alive or hiding the menu clears it. The short methods at the end pass their call on to the match
 * events, the slots or the achievements.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "hero/Hero.h"
#include "match/Combat.h"
#include "match/Match.h"
#include "net/CombatWire.h"
#include "net/GameClient.h"

namespace vornith {

namespace {

namespace buffs = wire::BuffText;

// An index past the end reads as off, so a short or empty text means no buffs. With "010", index 1
// is on and index 5 is off.
bool BuffOn(const std::string& strBuffs, size_t iIndex) { return iIndex < strBuffs.size() && strBuffs[iIndex] == '1'; }

}  // namespace

void Combat::OnStatusUpdate(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.ClientID();
    const std::string& strStatus = kPacket.GetField(1);
    const std::string& strBuffs = kPacket.GetField(2);
    const int iHp = kPacket.GetInt(3);
    const int iHpMax = kPacket.GetInt(4);
    const int iMp = kPacket.GetInt(5);
    const float fMoveSpeed = kPacket.GetFloat(6);
    const int iRespawnSeconds = kPacket.GetInt(7);
    const int iMagicBarrier = kPacket.GetInt(8);
    Hero* hero = FindHero(iHeroID);
    if (!hero || m_kMatch.IsGameEnded()) return;
    // Goes in before the checks below, so that IsDead() is asked of the hero as this update left
    // it.
    hero->UpdateStatus(iHp, iHpMax, iMp, fMoveSpeed, strStatus);
    const bool bLocal = hero == m_kSession.ThePlayerHero();
    if (bLocal) {
        if (!hero->IsDead())
            m_bRespawnRequested = false;
        else if (m_kEvents.IsRespawnMenuShowing())
            m_kEvents.OnRespawnTimer(static_cast<float>(iRespawnSeconds));
    }
    // These lines only end effects that the server no longer reports; none of them starts one.
    if (iMagicBarrier <= 0) hero->RemoveMagicBarrier();
    if (!BuffOn(strBuffs, buffs::ICE_BARRIER)) hero->RemoveIceBarrier();
    if (!BuffOn(strBuffs, buffs::HOLY_SHIELD)) hero->RemoveHolyShield();
    if (!BuffOn(strBuffs, buffs::BLAZING_SPEED)) hero->BlazingSpeedExpired();
    // SetSkillActivated() takes no hero, so another hero's buffs must not get that far.
    if (!bLocal) return;
    SetSkillActivated(SkillTypes::THUNDERBOLT, BuffOn(strBuffs, buffs::THUNDERBOLT));
    SetSkillActivated(SkillTypes::INCINERATE, BuffOn(strBuffs, buffs::INCINERATE));
}

void Combat::OnRestoreHp(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.GetInt(1);
    const int iAmount = kPacket.GetInt(2);
    if (Hero* hero = FindHero(iHeroID)) hero->RestoreHp(iAmount);
}

void Combat::OnUserDied(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.GetInt(1);
    if (!m_kSession.IsConnected()) return;
    Hero* hero = FindHero(iHeroID);
    // A hero that already counts as dead is skipped, so a repeated message does not run Die() on
    // it again.
    if (!hero || hero->IsDead()) return;
    engine::Log("user died " + hero->Nickname);
    hero->Die();
}

void Combat::OnRespawn(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.ClientID();
    const bool bGranted = kPacket.GetInt(1) > 0;
    const int iSpawnIndex = kPacket.GetInt(2);
    const bool bOwn = m_kSession.IsOwnClient(iHeroID);
    if (bOwn && !bGranted) {
        engine::LogError("my respawn denied!");
        // The next status update brings the menu back to ask again.
        m_bRespawnRequested = false;
        return;
    }
    if (Hero* hero = FindHero(iHeroID)) {
        m_kMatch.SetStartPosition(*hero, iSpawnIndex);
        hero->Respawn();
    }
    // This also clears m_bRespawnRequested, so the next death can ask again.
    if (bOwn) HideRespawnMenu();
}

void Combat::OnChat(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.ClientID();
    const int iChatID = kPacket.GetInt(1);
    // The own bubble was shown when it was sent.
    if (m_kSession.IsOwnClient(iHeroID)) return;
    if (Hero* hero = m_kMatch.GetHero(iHeroID)) hero->Chat(iChatID);
}

void Combat::SendChat(int iChatID) {
    m_kEvents.OnQuickChatSent();
    GameClient* client = m_kSession.Client();
    if (!client) return;
    client->SendToServerInternal(
        MsgPacket(MsgPacket::MsgTypes::CHAT, std::to_string(client->ID()) + "_" + std::to_string(iChatID)));
}

// Sends at most one request until the flag is cleared. The flag is set only once there is a client
// to send with, so a call made without one can simply be repeated.
void Combat::SendRespawnRequest() {
    if (m_bRespawnRequested) return;
    GameClient* client = m_kSession.Client();
    if (!client) return;
    m_bRespawnRequested = true;
    client->SendToServer(MsgPacket(MsgPacket::MsgTypes::RESPAWN, std::to_string(client->ID())));
}

void Combat::ShowRespawnMenu() {
    // Once the menu has asked, this death's later status updates do not bring it back.
    if (m_kMatch.GetCurrentGameplay() == GameplayTypes::DUEL || m_bRespawnRequested) return;
    m_kEvents.OnShowRespawnMenu();
}

void Combat::HideRespawnMenu() {
    m_bRespawnRequested = false;
    m_kEvents.OnHideRespawnMenu();
}

void Combat::ResetCooldowns() {
    // The last slot is left out, and the global cooldown is hidden through slot 0 alone.
    for (int i = 0; i < SKILL_SLOT_COUNT - 1; ++i) m_kSlots[static_cast<size_t>(i)].ResetCooldown();
    m_kSlots[0].HideGlobalCd();
}

void Combat::ReportAchievement(const std::string& strKey) { m_kAchievements.AchievementCompleted(strKey); }

void Combat::ShowStatusIcon(std::string_view strIcon) {
    m_strStatusIcon = strIcon;
    m_kEvents.OnStatusIcon(strIcon);
}

void Combat::HideTarget() {
    // Without a local hero there is no target to drop, but the event below still goes out.
    if (Hero* player = m_kSession.ThePlayerHero()) player->m_pTarget.Reset();
    m_kEvents.OnHideTarget();
}

void Combat::ShakeCamera(float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd) {
    m_kEvents.OnCameraShake(fStrength, fDuration, fSmoothStart, fSmoothEnd);
}

}  // namespace vornith
