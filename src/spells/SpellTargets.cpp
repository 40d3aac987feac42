/*
 * Decides which hero a collider stands for, whether a spell may touch that hero, and whether this
 * client reports the touch.
 */
#include "spells/SpellTargets.h"

#include "engine/physics/Collider.h"
#include "hero/Hero.h"

namespace vornith::SpellTargets {

Hero* HeroOf(const engine::Collider& kCollider) {
    for (const engine::GameObject* object = &kCollider.gameObject(); object; object = object->parent())
        if (Hero* hero = object->GetComponent<Hero>()) return hero;
    return nullptr;
}

bool CanHit(SkillTypes eSkill, const Hero& kCaster, const Hero& kHero) {
    if (&kHero == &kCaster || kHero.IsDead()) return false;
    // The caster and the dead are already out, so even BOLT_OF_LIGHT skips them.
    return eSkill == SkillTypes::BOLT_OF_LIGHT || Hero::IsEnemyOf(kCaster, kHero);
}

bool ReportsFor(const Hero& kCaster) { return kCaster.IsLocalHero() || kCaster.IsBot; }

}  // namespace vornith::SpellTargets
