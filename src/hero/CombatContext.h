#pragma once

#include <string>
#include <string_view>

#include "data/HeroClasses.h"
#include "data/Skill.h"
#include "engine/core/Math.h"
#include "net/WireEnums.h"

namespace vornith {

class Hero;

// What a hero's casting, statuses and hit reactions need from the match's combat subsystem: the cast and hit
// messages, the spells it spawns, and the screens and services that show the outcome. The combat subsystem
// implements it and hands it to every hero of the match.
class CombatContext {
public:
    // Casting.
    virtual const Skill* GetSkill(SkillTypes eType) const = 0;
    // START_CAST: positions and directions are "x$y$z" texts, "0" for no direction.
    virtual void SendStartCast(const Skill& kSkill, Hero* pTarget, bool bTargetRequired, const std::string& strSkillPos,
                               const std::string& strSkillDir, const std::string& strHeroPos) = 0;
    virtual void SendStopCast() = 0;
    // The next ground touch must be a fresh press before the local hero walks again.
    virtual void SetWaitForMouseDown(bool bValue) = 0;
    virtual bool IsWaitForMouseDown() const = 0;
    virtual void ClearWaitingForServer() = 0;
    // The ground point a skillshot was aimed at: where a Circle spell lands, what a DirectionalRadial one flies to.
    virtual engine::Vector3 GetSkillShotPosition() const = 0;

    // Delivery: what a released spell puts on the field, and the hits its caster's client reports.
    // kTarget is the release's target; kDirection the unit vector from the aimed point to the caster.
    virtual void SpawnSkill(Hero& kCaster, const Skill& kSkill, Hero* pTarget, engine::Vector3 kPosition,
                            engine::Vector3 kDirection) = 0;
    virtual void SendSkillHit(SkillTypes eSkill, Hero& kTarget, Hero& kCaster) = 0;
    // An ice barrier ends in a frost nova around its owner.
    virtual void AddFrostNovaBurst(Hero& kOwner) = 0;
    // The Incinerate and Thunderbolt bolts fly from the caster to the hit hero.
    virtual void LaunchBolt(SkillTypes eSkill, Hero& kFrom, Hero& kTo) = 0;

    // Statuses, damage, death and respawn.
    virtual void ReportAchievement(const std::string& strKey) = 0;
    virtual void ShowRespawnMenu() = 0;
    virtual void HideRespawnMenu() = 0;
    // Any hero of the match by id (the local hero for the own id), or none.
    virtual Hero* FindHeroByID(int iHeroID) const = 0;
    // The local hero's status icon on the HUD: the one of highest priority, empty for none.
    virtual void ShowStatusIcon(std::string_view strIcon) = 0;
    // The HUD target frame closes and the local hero targets nobody.
    virtual void HideTarget() = 0;
    // A hero was hurt: the match camera shakes by this much (a random shake of the given timing).
    virtual void ShakeCamera(float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd) = 0;
    // The local hero was hurt: the HUD flashes red.
    virtual void ShowDamageEffect() = 0;
    virtual void UpdateManaBar(int iMp, int iMpMax) = 0;
    // The local hero came back: slots 1 to 5 leave their cooldowns and the global cooldown ends.
    virtual void ResetCooldowns() = 0;
    // A death scores once per life for the side that did not lose the hero.
    virtual void PlayerDied(PlayerTeams eTeam) = 0;
    // CHAT: the local hero's quick chat; the HUD's bubble picker closes.
    virtual void SendChat(int iChatID) = 0;

protected:
    ~CombatContext() = default;
};

}  // namespace vornith
