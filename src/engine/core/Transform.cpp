#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace vornith::engine {

Transform* Transform::parent() const {
    GameObject* p = m_kOwner.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation = p ? p->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    const Vector3 dir = worldTarget - position();
    if (dir.SqrMagnitude() > Mathf::Epsilon) SetRotation(Quaternion::LookRotation(dir, up));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

}  // namespace vornith::engine
