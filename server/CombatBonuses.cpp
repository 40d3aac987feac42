/*
 * Heals a hero by a share of its maximum health, and powers up its spells for a time.
 */
#include <algorithm>
#include <cmath>

#include "server/Combat.h"

namespace vornith::server {

int32_t Combat::RestoreByBonus(MatchHero& hero, int32_t iPercent) {
    const double share = std::clamp(iPercent, 0, 100) / 100.0;
    return Heal(hero, static_cast<int32_t>(std::lround(hero.Status.HpMax * share)));
}

void Combat::PowerUp(MatchHero& hero, int64_t iUntilTick) {
    // A shorter power-up does not cut a longer one.
    hero.Combat.PoweredUntil = std::max(hero.Combat.PoweredUntil, iUntilTick);
}

}  // namespace vornith::server
