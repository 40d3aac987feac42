/*
 * Turns the object a little each frame; in back-and-forth mode Update then checks the angle and
 * flips the sign that RotationStep uses.
 */
#include "ui/RotateAuto.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace vornith {

void RotateAuto::RotationStep(float fStep) {
    engine::Transform& t = transform();
    const float degrees = speed * static_cast<float>(m_iRotationDir) * fStep;
    // Moves to the pivot's place, turns there, and steps back along the newly turned offset, so
    // the pivot itself stays put.
    t.SetPosition(t.position() + t.rotation() * Pivot);
    if (RotateX) t.Rotate({degrees, 0, 0});
    if (RotateY) t.Rotate({0, degrees, 0});
    if (RotateZ) t.Rotate({0, 0, degrees});
    t.SetPosition(t.position() - t.rotation() * Pivot);
}

float RotateAuto::FirstAxisAngle() const {
    const engine::Vector3 angles = transform().localRotation.EulerAngles();
    if (RotateX) return angles.x;
    if (RotateY) return angles.y;
    if (RotateZ) return angles.z;
    return 0.0f;
}

void RotateAuto::Update() {
    const float step = world().time().deltaTime;
    if (type == RotationType::Loop) {
        RotationStep(step);
        return;
    }
    if (ABAngles.size() < 2) return;
    RotationStep(step);
    const float angle = FirstAxisAngle();
    // With angles {30, 330} the swing passes through 0: 31 or 329 flips the direction, 10 or 350
    // does not.
    if ((angle < 180.0f && angle > ABAngles[0]) || (angle > 180.0f && angle < ABAngles[1]))
        m_iRotationDir = -m_iRotationDir;
}

}  // namespace vornith
