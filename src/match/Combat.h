#pragma once

#include <string>

#include "data/GameData.h"
#include "engine/core/Component.h"
#include "hero/CombatContext.h"
#include "match/MatchEvents.h"
#include "net/MsgPacket.h"
#include "session/Session.h"
#include "spells/SpellField.h"

namespace vornith {

class Match;
class Hero;

// The fighting inside a match: casts asked of and answered by the server, the spells a release puts on the field,
// the hits this client reports and the ones the server broadcasts, statuses, healing, death and respawn. The server
// decides every number; this side shows them and reports what its own hero (and the bots it drives) touch. Part of
// the match subsystem, which owns it and hands it to every hero.
class Combat : public CombatContext, public SpellField {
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
    void SpawnSkill(Hero& kCaster, const Skill& kSkill, Hero* pTarget, engine::Vector3 kPosition,
                    engine::Vector3 kDirection) override;
    // SKILL_HIT, queued. With a bot-controller client in the match, only that client reports the bots' hits.
    void SendSkillHit(SkillTypes eSkill, Hero& kTarget, Hero& kCaster) override;
    void AddFrostNovaBurst(Hero& kOwner) override;
    void LaunchBolt(SkillTypes eSkill, Hero& kFrom, Hero& kTo) override;
    // The slot of eSkill starts its cooldown of fSeconds (from the server).
    void TriggerSkillCooldown(SkillTypes eSkill, float fSeconds);
    // SpellField.
    Hero* LocalHero() const override;
    float GetRTT() const override;
    float RandomRange(float fMin, float fMax) override;
    bool IsObstacle(const engine::Collider& kCollider) const override;

    // Statuses, healing, death and respawn.
    void OnStatusUpdate(const MsgPacket& kPacket);
    void OnRestoreHp(const MsgPacket& kPacket);
    void OnUserDied(const MsgPacket& kPacket);
    void OnRespawn(const MsgPacket& kPacket);
    void ReportAchievement(const std::string& strKey) override;
    void ShowRespawnMenu() override;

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
