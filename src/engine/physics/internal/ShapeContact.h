#pragma once

// Engine-internal: whether two posed shapes touch, answered directly where a ball is one of them.

#include "engine/core/Math.h"
#include "engine/physics/internal/ColliderShape.h"

namespace vornith::engine {

struct PosedShape {
    const ColliderShape& m_kShape;
    Vector3 m_kPosition;
    Quaternion m_kRotation;  // unit length
};

enum class Contact { Apart, Touching, Unsure };

// A ball against a ball, a capsule or a box, from the exact distance between them. Unsure for any other pair, and
// whenever the distance lies so near the sum of the round parts that the general search, with its own tolerance,
// must decide as it always did.
Contact QuickContact(const PosedShape& kA, const PosedShape& kB);

}  // namespace vornith::engine
