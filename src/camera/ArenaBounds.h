#pragma once

#include "engine/core/Math.h"

namespace vornith::engine {
class Transform;
}

namespace vornith {

// The box the camera may look from: the arena's "MaxDistance" node, whose local scale is the box's size.
struct ArenaBounds {
    engine::Vector3 m_kCenter;
    engine::Vector3 m_kRight = engine::Vector3::right();
    engine::Vector3 m_kForward = engine::Vector3::forward();
    engine::Vector3 m_kSize = engine::Vector3::one();

    static ArenaBounds FromTransform(const engine::Transform& kBox);

    // x stays between the box's sides; z between its front and back moved by fOffsetZ, since the camera sits that
    // far behind what it looks at. y is left alone.
    engine::Vector3 Clamp(engine::Vector3 kTarget, float fOffsetZ) const;
};

}  // namespace vornith
