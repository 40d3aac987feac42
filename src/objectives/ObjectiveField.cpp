/*
 * Finds the hero behind a collider by walking up the parent chain.
 */
#include "objectives/ObjectiveField.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "hero/Hero.h"

namespace vornith::objectives {

Hero* HeroOf(const engine::Collider& kCollider) {
    // Starting at the collider's own object lets the nearest Hero win when several are nested.
    for (const engine::GameObject* object = &kCollider.gameObject(); object; object = object->parent())
        if (Hero* hero = object->GetComponent<Hero>()) return hero;
    return nullptr;
}

}  // namespace vornith::objectives
