/*
 * Keeps a camera position within the arena's box, whose centre, axes and size come from a scene
 * transform.
 */
#include "camera/ArenaBounds.h"

#include "engine/core/Transform.h"

namespace vornith {

ArenaBounds ArenaBounds::FromTransform(const engine::Transform& kBox) {
    return {kBox.position(), kBox.right(), kBox.forward(), kBox.localScale};
}

engine::Vector3 ArenaBounds::Clamp(engine::Vector3 kTarget, float fOffsetZ) const {
    const engine::Vector3 right = m_kCenter + m_kRight * (m_kSize.x * 0.5f);
    const engine::Vector3 left = m_kCenter + m_kRight * (m_kSize.x * -0.5f);
    // A turned box can have its right side at the smaller x, hence the min and max.
    kTarget.x = engine::Mathf::Clamp(kTarget.x, std::min(left.x, right.x), std::max(left.x, right.x));

    const engine::Vector3 front = m_kCenter + m_kForward * (m_kSize.z * 0.5f);
    const engine::Vector3 back = m_kCenter + m_kForward * (m_kSize.z * -0.5f);
    // Front 10, back -10 and offset -8 allow z from -18 to 2.
    if (fOffsetZ + front.z < kTarget.z) kTarget.z = fOffsetZ + front.z;
    if (fOffsetZ + back.z > kTarget.z) kTarget.z = fOffsetZ + back.z;
    return kTarget;
}

}  // namespace vornith
