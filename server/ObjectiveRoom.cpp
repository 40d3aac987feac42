/*
 * Looks up heroes, checks claims that one touched something and sends to the players, working
 * directly on the room's own hero list.
 */
#include "server/ObjectiveRoom.h"

#include <algorithm>
#include <cmath>

#include "server/Combat.h"

namespace vornith::server {

MatchHero* ObjectiveRoom::Find(int32_t iHeroID) const {
    for (MatchHero& hero : m_kHeroes) {
        if (hero.Entry.HeroID == iHeroID) return &hero;
    }
    return nullptr;
}

// Null means the claim is accepted, a text says why it is refused. The null check comes first
// because the others dereference the hero.
const char* ObjectiveRoom::CheckToucher(int32_t iSender, const MatchHero* pHero) const {
    if (!pHero) return "unknown hero";
    if (!Combat::IsAlive(*pHero)) return "hero is not alive";
    if (!m_kCombat.Controls(iSender, *pHero)) return "not the hero's client";
    return nullptr;
}

bool ObjectiveRoom::IsNear(const MatchHero& kHero, MapPoint kSpot) const {
    if (kHero.IsBot) return true;
    return kHero.HasPosition && std::hypot(kHero.X - kSpot.X, kHero.Z - kSpot.Z) <= m_kRules.ObjectiveReach;
}

// Whole ticks, rounded: 1.25 seconds give 25, and a negative time gives 0.
int64_t ObjectiveRoom::Ticks(double fSeconds) const {
    return static_cast<int64_t>(std::lround(std::clamp(fSeconds, 0.0, 1e6) * TICKS_PER_SECOND));
}

void ObjectiveRoom::SendToPlayers(const MsgPacket& kPacket) const {
    std::vector<int32_t> recipients;
    for (const MatchHero& hero : m_kHeroes) {
        if (!hero.IsBot && hero.Present) recipients.push_back(hero.Entry.HeroID);
    }
    m_kOutput.SendToEach(recipients, kPacket);
}

}  // namespace vornith::server
