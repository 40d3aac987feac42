/*
 * Works out world poses by walking up the parent chain on each call. Setters go the other way,
 * converting a world value into the parent's frame and storing only the local one. A root has no
 * parent, so its local and world values are the same.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace vornith::engine {

Transform* Transform::parent() const {
    GameObject* p = m_kOwner.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    // localPosition is already in the parent's frame, so the walk starts there: x 3 under an
    // unrotated root at x 10 with scale 2 gives 16.
    return p ? p->TransformPoint(localPosition) : localPosition;
}

// Through each level's scale, rotation and offset in turn: what the chain of matrices does to a point, without
// building them.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 point = local;
    for (const Transform* level = this; level; level = level->parent())
        point = level->localPosition + level->localRotation * Vector3::Scale(level->localScale, point);
    return point;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Quaternion world = localRotation;
    for (const Transform* level = parent(); level; level = level->parent()) world = level->localRotation * world;
    return world;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = p ? p->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    Vector3 world = localScale;
    // Multiplies per axis and ignores the rotations between levels.
    for (const Transform* level = parent(); level; level = level->parent())
        world = Vector3::Scale(level->localScale, world);
    return world;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    const Vector3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (dir.SqrMagnitude() > Mathf::Epsilon) SetRotation(Quaternion::LookRotation(dir, up));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

}  // namespace vornith::engine
