/*
 * Takes a hero through death, respawn and leaving, and refills mana. Kill marks the hero dead and
 * sets RespawnAt; after that a player comes back by asking through OnRespawn, while bots and duels
 * are served by RespawnDue, and both paths end in Revive. The Dead flag and RespawnAt in the
 * hero's combat state carry this from call to call.
 */
#include <algorithm>

#include "server/Combat.h"

namespace vornith::server {

const char* Combat::OnRespawn(int32_t iSender, int64_t iTick) {
    MatchHero* hero = Find(iSender);
    if (!hero || hero->IsBot || !hero->Present) return "not a player of this room";
    if (!hero->Combat.Dead) return "not dead";
    if (m_eMode == GameplayTypes::DUEL) return "a duel respawns its heroes itself";
    if (iTick < hero->Combat.RespawnAt) {
        m_kOutput.SendTo(iSender, MatchMessages::Respawn(iSender, false, 0));
        return "too early to respawn";
    }
    Revive(*hero, iTick);
    return nullptr;
}

void Combat::OnLeft(int32_t iHeroID) {
    MatchHero* hero = Find(iHeroID);
    if (!hero) return;
    if (hero->Combat.Pending) {
        hero->Combat.Pending.reset();
        SendToPlayers(MatchMessages::StopCast(iHeroID), iHeroID);
    }
    std::erase_if(m_kPeriodic, [iHeroID](const Periodic& p) { return p.CasterID == iHeroID || p.TargetID == iHeroID; });
    // With its releases gone, hits reported later for this caster find nothing to match.
    std::erase_if(m_kReleases, [iHeroID](const Release& r) { return r.CasterID == iHeroID; });
}

void Combat::Kill(MatchHero& dead, int32_t iKillerID, int64_t iTick) {
    HeroCombat& c = dead.Combat;
    // A hero already dead is not killed again, so neither the death nor the kill is counted twice.
    if (c.Dead) return;
    CancelCast(dead);
    c.Dead = true;
    ++c.Deaths;
    dead.Status.Hp = 0;
    // Dying by one's own spell, or by a hero that can no longer be found, earns nobody a kill.
    if (MatchHero* killer = Find(iKillerID); killer && killer != &dead) ++killer->Combat.Kills;
    c.StatusUntil = {};
    c.ArcaneCharges = 0;
    c.BlazingUntil = 0;
    c.MagicBarrier = Shield{};
    c.IceBarrier = Shield{};
    c.HolyShield = Shield{};
    c.RespawnAt = iTick + Ticks(m_kMode.RespawnSeconds);
    SendToPlayers(MatchMessages::UserDied(dead.Entry.HeroID));
    m_kDeaths.push_back(dead.Entry.HeroID);
}

// In a duel this also runs for a hero still alive, so it clears the statuses and the pending cast
// itself instead of counting on Kill.
void Combat::Revive(MatchHero& hero, int64_t iTick) {
    HeroCombat& c = hero.Combat;
    const int32_t id = hero.Entry.HeroID;
    c.Dead = false;
    c.StatusUntil = {};
    c.ArcaneCharges = 0;
    c.Pending.reset();
    hero.Status.Hp = hero.Status.HpMax;
    hero.Status.Mana = c.ManaPool;
    std::erase_if(m_kPeriodic, [id](const Periodic& p) { return p.TargetID == id; });
    SendToPlayers(MatchMessages::Respawn(id, true, hero.Entry.SpawnIndex));
    Publish(hero, iTick, true);
}

void Combat::RespawnDue(int64_t iTick) {
    const auto due = [iTick](const MatchHero& h) { return h.Present && h.Combat.Dead && iTick >= h.Combat.RespawnAt; };
    if (m_eMode == GameplayTypes::DUEL) {
        // A duel goes on with a new round: both heroes come back at their start points, nobody asks.
        if (std::none_of(m_kHeroes.begin(), m_kHeroes.end(), due)) return;
        for (MatchHero& hero : m_kHeroes) {
            if (hero.Present) Revive(hero, iTick);
        }
        return;
    }
    // No client asks for a bot.
    for (MatchHero& hero : m_kHeroes) {
        if (hero.IsBot && due(hero)) Revive(hero, iTick);
    }
}

void Combat::RegenerateMana() {
    // A missing key or a text value gives 0 and so no regeneration. A fraction is dropped: 2.7
    // adds 2.
    const auto regen = static_cast<int32_t>(std::clamp(m_kContent.Config().Number("mpreg"), 0.0, 1e6));
    for (MatchHero& hero : m_kHeroes) {
        if (IsAlive(hero)) hero.Status.Mana = std::min(hero.Status.Mana + regen, hero.Combat.ManaPool);
    }
}

}  // namespace vornith::server
