/*
 * Eases the menu camera towards a requested pose each frame, or leaves it alone while no pose is
 * set.
 */
#include "camera/OffgameCamera.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace vornith {

void OffgameCamera::Awake() { m_kRest = {transform().position(), transform().rotation()}; }

void OffgameCamera::SetTargetPose(engine::Vector3 kPosition, engine::Quaternion kRotation) {
    m_kPose = Pose{kPosition, kRotation};
}

void OffgameCamera::ReturnToRest() { m_kPose = m_kRest; }

void OffgameCamera::Update() {
    if (!m_kPose) return;
    const float dt = world().time().deltaTime;
    engine::Transform& self = transform();
    // The share applies to the remaining distance: a 0.05 s frame closes 0.2 of it, so the glide
    // slows near the pose.
    self.SetPosition(engine::Vector3::Lerp(self.position(), m_kPose->kPosition, MOVE_RATE * dt));
    self.SetRotation(engine::Quaternion::RotateTowards(self.rotation(), m_kPose->kRotation, TURN_RATE * dt));
}

}  // namespace vornith
