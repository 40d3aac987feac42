/*
 * Holds an object's local pose and offers world-space views of it. The local fields are the only
 * stored state, so a write to one shows in the next world-space read, for children too. Parents
 * are reached through the owning object rather than kept here.
 */
#pragma once

#include "engine/core/Math.h"

namespace vornith::engine {

class GameObject;

// Position, rotation and scale of a scene object, relative to its parent's transform.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_kOwner(owner) {}

    GameObject& gameObject() const { return m_kOwner; }
    Transform* parent() const;

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    // Multiplying on the right turns the object about its own axes, whereas Translate moves it
    // along the world's.
    void Rotate(Vector3 eulerDeg) { localRotation = localRotation * Quaternion::Euler(eulerDeg); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    // Builds and inverts the whole chain's matrix on each call.
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint3x4(world); }
    // Applies rotation only, so the vector keeps its length whatever the scale.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

private:
    GameObject& m_kOwner;
};

}  // namespace vornith::engine
