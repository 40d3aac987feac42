/*
 * Moves the camera towards the hero's position plus a fixed offset, clamped to the arena box when
 * the subject supplies one.
 */
#include "camera/GameCamera.h"

#include "camera/ArenaBounds.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace vornith {

void GameCamera::Follow() {
    const engine::Transform* hero = m_pSubject->FollowedHero();
    if (!hero) return;
    engine::Vector3 target = hero->position() + engine::Vector3{Offset_X, Offset_Y, Offset_Z};
    if (const engine::Transform* box = m_pSubject->ArenaBox())
        target = ArenaBounds::FromTransform(*box).Clamp(target, Offset_Z);

    engine::Transform& self = transform();
    if (snapInstantly) {
        self.SetPosition(target);
    } else {
        self.SetPosition(engine::Vector3::Lerp(self.position(), target, world().time().deltaTime * CamSpeed));
    }
    // The flag is cleared only after a step was made; without a hero the early return keeps the
    // snap pending.
    snapInstantly = false;
}

void GameCamera::SnapInstant() {
    snapInstantly = true;
    Follow();
}

}  // namespace vornith
