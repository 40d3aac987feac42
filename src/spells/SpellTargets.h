#pragma once

#include "net/WireEnums.h"

namespace vornith {

namespace engine {
class Collider;
}  // namespace engine

class Hero;

// Who a spell on the field can touch, and whose touches this client reports.
namespace SpellTargets {

// The hero a collider belongs to: on its object or the nearest of its parents; none for walls, ground and spells.
Hero* HeroOf(const engine::Collider& kCollider);
// A living hero other than the caster, on the other side (BOLT_OF_LIGHT touches both sides).
bool CanHit(SkillTypes eSkill, const Hero& kCaster, const Hero& kHero);
// The client whose hero cast reports, and a bot's spell is reported by the client that shows it (the bot
// controller's rule is applied when the report goes out); a remote player's spell is reported by its own client.
bool ReportsFor(const Hero& kCaster);

}  // namespace SpellTargets

}  // namespace vornith
