#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "hero/CombatContext.h"
#include "match/Achievements.h"
#include "match/MatchEvents.h"
#include "net/MsgPacket.h"
#include "session/Session.h"
#include "spells/SkillSlotContext.h"
#include "spells/SpellField.h"
#include "spells/UISkillSlot.h"

namespace vornith {

class Match;
class Hero;

// The fighting inside a match: casts asked of and answered by the server, the spells a release puts on the field,
// the hits this client reports and the ones the server broadcasts, statuses, healing, death and respawn. The server
// decides every number; this side shows them and reports what its own hero (and the bots it drives) touch. Part of
// the match subsystem, which owns it and hands it to every hero.
class Combat : public CombatContext, public SkillSlotContext, public SpellField {
public:
    Combat(engine::Component& kOwner, Session& kSession, GameData& kData, Match& kMatch, MatchEvents& kEvents);
    Combat(const Combat&) = delete;
    Combat& operator=(const Combat&) = delete;

    // Casting: the skill slots, the global cooldown and the cast messages.
    static constexpr int SKILL_SLOT_COUNT = 6;
    void OnStartCast(const MsgPacket& kPacket);
    void OnEndCast(const MsgPacket& kPacket);
    void OnStopCast(const MsgPacket& kPacket);
    const Skill* GetSkill(SkillTypes eType) const override;
    void SendStartCast(const Skill& kSkill, Hero* pTarget, bool bTargetRequired, const std::string& strSkillPos,
                       const std::string& strSkillDir, const std::string& strHeroPos) override;
    void SendStopCast() override;
    void SetWaitForMouseDown(bool bValue) override { WaitForMouseDown = bValue; }
    bool IsWaitForMouseDown() const override { return WaitForMouseDown; }
    void ClearWaitingForServer() override { m_kSlotShared.WaitingForServer = false; }
    engine::Vector3 GetSkillShotPosition() const override { return m_kSlotShared.m_kSkillshotPoint; }

    // The match has started: the local hero's slots are filled; the cleared stage ends the global cooldown and
    // any aim.
    void OnMatchStarted(const PlayerData& kPlayer);
    void OnStageCleared();
    // Slots 1 to 5 take the loadout of the local hero's class; the sixth keeps what it holds.
    void SetupClassSkillsSlots(const PlayerData& kPlayer);
    // iIndex 0 to 5 is SkillSlot_1 to SkillSlot_6.
    UISkillSlot& SkillSlot(int iIndex) { return m_kSlots[static_cast<size_t>(iIndex)]; }
    // The first slot holding the skill; none when no slot does.
    UISkillSlot* GetSkillSlot(SkillTypes eType) const;
    // The buff that opens an INCINERATE or THUNDERBOLT slot came on (true) or ran out (false).
    void SetSkillActivated(SkillTypes eType, bool bActivated);
    // A hit made the server restart a skill's cooldown of fSeconds.
    void TriggerSkillCooldown(SkillTypes eType, float fSeconds);

    // SkillSlotContext.
    SkillSlotShared& SlotShared() override { return m_kSlotShared; }
    Hero* LocalHero() const override;
    std::vector<Hero*> GetOtherHeroes() const override;
    float GetRTT() const override;
    float GetGlobalCooldown() const override;
    bool AreInputsEnabled() const override;
    void WaitForSkillshot(UISkillSlot& kSlot) override;
    void ShowAutoTarget(Hero& kTarget) override;

    bool WaitForMouseDown = false;
    SkillSlotShared m_kSlotShared;
    std::array<UISkillSlot, SKILL_SLOT_COUNT> m_kSlots;
    std::map<SkillTypes, UISkillSlot*> m_kSkillSlots;

    // Delivery and hits.
    void OnSkillHit(const MsgPacket& kPacket);
    void SpawnSkill(Hero& kCaster, const Skill& kSkill, Hero* pTarget, engine::Vector3 kPosition,
                    engine::Vector3 kDirection) override;
    // SKILL_HIT, queued. With a bot-controller client in the match, only that client reports the bots' hits.
    void SendSkillHit(SkillTypes eSkill, Hero& kTarget, Hero& kCaster) override;
    void AddFrostNovaBurst(Hero& kOwner) override;
    void LaunchBolt(SkillTypes eSkill, Hero& kFrom, Hero& kTo) override;
    // SpellField.
    float RandomRange(float fMin, float fMax) override;
    bool IsObstacle(const engine::Collider& kCollider) const override;

    // Statuses, healing, death and respawn.
    void OnStatusUpdate(const MsgPacket& kPacket);
    void OnRestoreHp(const MsgPacket& kPacket);
    void OnUserDied(const MsgPacket& kPacket);
    void OnRespawn(const MsgPacket& kPacket);
    void OnChat(const MsgPacket& kPacket);
    void ReportAchievement(const std::string& strKey) override;
    // Never in a duel, nor once this death's respawn was asked for; a showing menu stays as it is.
    void ShowRespawnMenu() override;
    void HideRespawnMenu() override;
    // RESPAWN with the own client id, once per death: later calls wait for the answer or the next life.
    void SendRespawnRequest();
    bool RespawnRequested() const { return m_bRespawnRequested; }
    Hero* FindHeroByID(int iHeroID) const override { return FindHero(iHeroID); }
    void ShowStatusIcon(std::string_view strIcon) override;
    void HideTarget() override;
    void ShakeCamera(float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd) override;
    void ShowDamageEffect() override { m_kEvents.OnDamageFlash(); }
    void UpdateManaBar(int iMp, int iMpMax) override { m_kEvents.OnManaBar(iMp, iMpMax); }
    void ResetCooldowns() override;
    void PlayerDied(PlayerTeams eTeam) override { m_kEvents.OnPlayerDied(eTeam); }
    void SendChat(int iChatID) override;
    const AchievementsRecorder& TheAchievements() const { return m_kAchievements; }
    // The status icon the HUD shows now, empty for none.
    const std::string& StatusIcon() const { return m_strStatusIcon; }

    AchievementsRecorder m_kAchievements;
    bool m_bRespawnRequested = false;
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
