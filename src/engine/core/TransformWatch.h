#pragma once

#include <array>

#include "engine/core/Math.h"

namespace vornith::engine {

class Transform;

// Tells whether a transform's world pose may have moved since the last look, without working the pose out: it
// keeps the local pose of the transform and of each parent up the chain, with who those parents are, and compares.
// The world pose is a function of exactly these, so an unchanged chain is an unchanged pose. A chain deeper than it
// keeps always reads as changed.
class TransformWatch {
public:
    static constexpr int DEPTH = 6;

    // True on the first look, after Forget, and whenever the chain differs from the last look; then keeps it.
    bool Changed(const Transform& kTransform);
    void Forget() { m_iDepth = 0; }

private:
    struct Level {
        const Transform* m_pTransform = nullptr;
        Vector3 m_kPosition{};
        Quaternion m_kRotation{};
        Vector3 m_kScale{};
    };

    std::array<Level, DEPTH> m_kLevels{};
    int m_iDepth = 0;  // levels kept; 0 when nothing is
};

}  // namespace vornith::engine
