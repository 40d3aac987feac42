#pragma once

#include <string>
#include <string_view>

#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "hero/CombatContext.h"
#include "match/Achievements.h"
#include "match/MatchEvents.h"
#include "match/RespawnMenu.h"
#include "net/MsgPacket.h"
#include "session/Session.h"

namespace vornith {

class Match;
class Hero;

// The fighting inside a match: casts asked of and answered by the server, the spells a release puts on the field,
// the hits this client reports and the ones the server broadcasts, statuses, healing, death and respawn. The server
// decides every number; this side shows them and reports what its own hero (and the bots it drives) touch. Part of
// the match subsystem, which owns it and hands it to every hero.
class Combat : public CombatContext {
public:
    Combat(engine::Component& kOwner, Session& kSession, GameData& kData, Match& kMatch, MatchEvents& kEvents);
    Combat(const Combat&) = delete;
    Combat& operator=(const Combat&) = delete;

    // Casting: the skill slots, the global cooldown and the cast messages.
    void OnStartCast(const MsgPacket& kPacket);
    void OnEndCast(const MsgPacket& kPacket);
    void OnStopCast(const MsgPacket& kPacket);
    const Skill* GetSkill(SkillTypes eType) const override;
    void SendStartCast(const Skill& kSkill, Hero* pTarget, bool bTargetRequired, const std::string& strSkillPos,
                       const std::string& strSkillDir, const std::string& strHeroPos) override;
    void SendStopCast() override;
    void SetWaitForMouseDown(bool bValue) override { WaitForMouseDown = bValue; }
    bool IsWaitForMouseDown() const override { return WaitForMouseDown; }
    void ClearWaitingForServer() override { WaitingForServer = false; }

    bool WaitForMouseDown = false;
    bool WaitingForServer = false;

    // Delivery and hits.
    void OnSkillHit(const MsgPacket& kPacket);
    void SpawnSkill(Hero& kCaster, const Skill& kSkill, engine::Vector3 kPosition, engine::Vector3 kDirection) override;
    void SendSkillHit(SkillTypes eSkill, Hero& kTarget, Hero& kCaster) override;
    void AddFrostNovaBurst(Hero& kOwner) override;
    void LaunchBolt(SkillTypes eSkill, Hero& kFrom, Hero& kTo) override;

    // Statuses, healing, death and respawn.
    void OnStatusUpdate(const MsgPacket& kPacket);
    void OnRestoreHp(const MsgPacket& kPacket);
    void OnUserDied(const MsgPacket& kPacket);
    void OnRespawn(const MsgPacket& kPacket);
    void OnChat(const MsgPacket& kPacket);
    void ReportAchievement(const std::string& strKey) override;
    // Never in a duel; a showing menu stays as it is.
    void ShowRespawnMenu() override;
    void HideRespawnMenu() override;
    // RESPAWN with the own client id.
    void SendRespawnRequest();
    Hero* FindHeroByID(int iHeroID) const override { return FindHero(iHeroID); }
    void ShowStatusIcon(std::string_view strIcon) override;
    void HideTarget() override;
    void ShakeCamera(float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd) override;
    void ShowDamageEffect() override { m_kEvents.OnDamageFlash(); }
    void UpdateManaBar(int iMp, int iMpMax) override { m_kEvents.OnManaBar(iMp, iMpMax); }
    void PlayerDied(PlayerTeams eTeam) override { m_kEvents.OnPlayerDied(eTeam); }
    void SendChat(int iChatID) override;
    // The slot of a skill that needs its buff to be used; only the local hero has slots.
    void SetSkillActivated(SkillTypes eSkill, bool bActivated);
    // The menu while the local hero is dead; built at its first showing.
    RespawnMenu* TheRespawnMenu() const { return m_pRespawnMenu.Get(); }
    const AchievementsRecorder& TheAchievements() const { return m_kAchievements; }
    // The status icon the HUD shows now, empty for none.
    const std::string& StatusIcon() const { return m_strStatusIcon; }

    AchievementsRecorder m_kAchievements;
    engine::Handle<RespawnMenu> m_pRespawnMenu;
    std::string m_strStatusIcon;

private:
    // The hero a packet's id names: the local hero for the own id, else the match's hero with that id, or none.
    Hero* FindHero(int iHeroID) const;

    engine::Component& m_kOwner;
    Session& m_kSession;
    GameData& m_kData;
    Match& m_kMatch;
    MatchEvents& m_kEvents;
};

}  // namespace vornith
