#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace vornith {

class Hero;
class UISkillSlot;

// What the six skill slots share: the global cooldown, the request in flight and the skillshot being aimed.
struct SkillSlotShared {
    // Length and remaining time of the running global cooldown, in seconds.
    float GLOBAL_CD = 5.0f;
    float GLOBAL_CD_TIMER = 0.0f;
    // A cast was requested and the server has not answered yet.
    bool WaitingForServer = false;
    // A released skillshot re-runs its slot press with this set.
    bool SkillshotReady = false;
    // A slot's skillshot is being aimed: this one.
    bool WaitForSkillshotInput = false;
    UISkillSlot* m_pSkillshot = nullptr;
    // Where the current skillshot is aimed.
    engine::Vector3 m_kSkillshotPoint;
};

// What a skill slot needs from the match around it. The match's combat subsystem implements it.
class SkillSlotContext {
public:
    virtual SkillSlotShared& SlotShared() = 0;
    // The local player's hero, or none.
    virtual Hero* LocalHero() const = 0;
    // Every hero of the match other than the local one.
    virtual std::vector<Hero*> GetOtherHeroes() const = 0;
    // The connection's round-trip time in ms.
    virtual float GetRTT() const = 0;
    // The server's global cooldown ("gcd"), in seconds.
    virtual float GetGlobalCooldown() const = 0;
    virtual bool AreInputsEnabled() const = 0;
    // The next ground touch must be a fresh press before the local hero walks again.
    virtual void SetWaitForMouseDown(bool bValue) = 0;
    // Starts aiming the slot's skillshot; the aim's release presses the slot again with SkillshotReady set.
    virtual void WaitForSkillshot(UISkillSlot& kSlot) = 0;
    // Automatic targeting chose kTarget: the HUD shows it.
    virtual void ShowAutoTarget(Hero& kTarget) = 0;

protected:
    ~SkillSlotContext() = default;
};

}  // namespace vornith
