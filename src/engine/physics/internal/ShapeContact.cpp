#include "engine/physics/internal/ShapeContact.h"

#include <algorithm>
#include <cmath>

namespace vornith::engine {

namespace {

// Far wider than the general search's own error (a ten-thousandth of the distance, and cores closer than a
// ten-thousandth count as one), so outside this band both answer alike.
constexpr float RELATIVE_BAND = 1e-3f;
constexpr float ABSOLUTE_BAND = 2e-4f;

// From a point in the shape's frame to the shape's core (the point, segment or box that its rounding grows).
float CoreDistance(const ColliderShape& kShape, Vector3 kPoint) {
    switch (kShape.kind) {
        case ColliderShape::Kind::Sphere: return kPoint.Magnitude();
        case ColliderShape::Kind::Capsule: {
            float* pAlong = kShape.axis == 0 ? &kPoint.x : (kShape.axis == 1 ? &kPoint.y : &kPoint.z);
            *pAlong -= std::clamp(*pAlong, -kShape.halfSegment, kShape.halfSegment);
            return kPoint.Magnitude();
        }
        case ColliderShape::Kind::Box: {
            const Vector3 kHalf = kShape.halfExtents;
            const Vector3 kOut{kPoint.x - std::clamp(kPoint.x, -kHalf.x, kHalf.x),
                               kPoint.y - std::clamp(kPoint.y, -kHalf.y, kHalf.y),
                               kPoint.z - std::clamp(kPoint.z, -kHalf.z, kHalf.z)};
            return kOut.Magnitude();
        }
    }
    return 0;
}

float Rounding(const ColliderShape& kShape) { return kShape.kind == ColliderShape::Kind::Box ? 0.0f : kShape.radius; }

}  // namespace

Contact QuickContact(const PosedShape& kA, const PosedShape& kB) {
    const bool bBallA = kA.m_kShape.kind == ColliderShape::Kind::Sphere;
    if (!bBallA && kB.m_kShape.kind != ColliderShape::Kind::Sphere) return Contact::Unsure;
    const PosedShape& kBall = bBallA ? kA : kB;
    const PosedShape& kOther = bBallA ? kB : kA;
    const Vector3 kCentre = kOther.m_kRotation.Inverse() * (kBall.m_kPosition - kOther.m_kPosition);
    const float fDistance = CoreDistance(kOther.m_kShape, kCentre);
    const float fReach = kBall.m_kShape.radius + Rounding(kOther.m_kShape);
    if (!std::isfinite(fDistance) || !std::isfinite(fReach)) return Contact::Unsure;
    const float fBand = RELATIVE_BAND * std::max(fDistance, fReach) + ABSOLUTE_BAND;
    if (fDistance > fReach + fBand) return Contact::Apart;
    if (fDistance < fReach - fBand) return Contact::Touching;
    return Contact::Unsure;
}

}  // namespace vornith::engine
