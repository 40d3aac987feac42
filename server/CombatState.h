#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/CombatWire.h"
#include "server/MatchMessages.h"

namespace vornith::server {

// A cast-bar spell between its START_CAST and its release.
struct PendingCast {
    int32_t Skill = 0;
    int32_t TargetID = -1;
    int64_t ReleaseTick = 0;
    // The aimed position and direction as END_CAST will carry them.
    std::string Position;
    std::string Direction;
};

// A shield that takes damage until it is used up or runs out.
struct Shield {
    int32_t Absorb = 0;
    int64_t Until = 0;
};

// What the server tracks of a hero in combat, beside the status it sends. Times are match ticks.
struct HeroCombat {
    // The speed and the mana pool the hero has without buffs, and its class's first spell.
    float BaseSpeed = 0.0f;
    int32_t ManaPool = 0;
    int32_t MainSpell = -1;
    // When each status ends, in the status text's order (the arcane charges are a count, not a time).
    std::array<int64_t, wire::StatusText::ARCANE_CHARGES> StatusUntil{};
    int32_t ArcaneCharges = 0;
    int64_t BlazingUntil = 0;
    // The speed Blazing Speed adds, as a fraction of the base speed.
    float BlazingBonus = 0.0f;
    // The buffs that let THUNDERBOLT and INCINERATE go off, until used.
    bool ThunderboltReady = false;
    bool IncinerateReady = false;
    Shield MagicBarrier;
    Shield IceBarrier;
    Shield HolyShield;
    // Slot cooldowns by skill, and the global cooldown, each as the tick it ends.
    std::map<int32_t, int64_t> CooldownUntil;
    int64_t GlobalCooldownUntil = 0;
    std::optional<PendingCast> Pending;
    // Releases of the class's first spell since the last activation grant.
    int32_t MainSpellReleases = 0;
    // A power bonus raises the hero's spell numbers until then.
    int64_t PoweredUntil = 0;
    int32_t Kills = 0;
    int32_t Deaths = 0;
    bool Dead = false;
    int64_t RespawnAt = 0;
    // The last STATUS_UPDATE sent, as a status and as its text, so that only changes go out between heartbeats.
    HeroStatus LastStatusSent;
    std::string LastStatus;
};

}  // namespace vornith::server
