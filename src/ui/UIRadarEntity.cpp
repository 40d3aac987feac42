/*
 * Turns an on-screen arrow towards one enemy. Init supplies the two heroes and an optional camera;
 * from then on Update destroys the arrow once the enemy is gone, hides it when it is not needed,
 * and otherwise rotates it by AngleTo. Heights are dropped throughout, so only ground directions
 * and distances count.
 */
#include "ui/UIRadarEntity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "hero/Hero.h"

namespace vornith {

namespace {

engine::Vector3 Flat(engine::Vector3 kVector) { return {kVector.x, 0.0f, kVector.z}; }

}  // namespace

void UIRadarEntity::Init(Hero& kTarget, Hero& kLocalHero, engine::GameObject* pCamera) {
    target = &kTarget;
    localHero = &kLocalHero;
    cameraRef = pCamera;
    initialized = true;
}

float UIRadarEntity::AngleTo(engine::Vector3 kForward, engine::Vector3 kFrom, engine::Vector3 kTo) {
    const engine::Vector3 forward = Flat(kForward).Normalized();
    const engine::Vector3 direction = Flat(kTo - kFrom).Normalized();
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float fCos = std::clamp(engine::Vector3::Dot(forward, direction), -1.0f, 1.0f);
    const float fAngle = std::acos(fCos) * engine::Mathf::Rad2Deg;
    // The cosine has no side, so the cross product supplies it: facing +z, a target towards +x
    // gives y = 1 and -90, one towards -x gives +90.
    return engine::Vector3::Cross(forward, direction).y < 0.0f ? fAngle : -fAngle;
}

void UIRadarEntity::Update() {
    // Before Init the target handle is empty, which the next check would take for a vanished
    // enemy.
    if (!initialized) return;
    const Hero* enemy = target.Get();
    if (!enemy) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    engine::ui::Image* arrow = img.Get();
    const Hero* local = localHero.Get();
    if (!arrow || !local) return;
    const engine::Vector3 from = local->transform().position();
    const engine::Vector3 to = enemy->transform().position();
    // A dead enemy's arrow waits for its revival rather than going away with it.
    const bool bHidden =
        enemy->IsDead() || enemy->IsInvisible() || engine::Vector3::Distance(Flat(from), Flat(to)) < MIN_DIST;
    arrow->gameObject().SetActive(!bHidden);
    if (bHidden) return;
    const engine::GameObject* camera = cameraRef.Get();
    const engine::GameObject* facing = local->HeroContainer.Get();
    const engine::Vector3 forward = camera   ? camera->transform().forward()
                                    : facing ? facing->transform().forward()
                                             : local->transform().forward();
    transform().localRotation = engine::Quaternion::Euler(0.0f, 0.0f, AngleTo(forward, from, to));
}

}  // namespace vornith
