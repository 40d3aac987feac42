#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/FlatContact.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace vornith::engine {

class Collider;
class PhysicsWorld;

// Collision queries and triggers on a collision world (no dynamics). Once per frame, in FramePhase::Physics,
// it takes every enabled collider's pose from its transform and reports trigger contacts: OnTriggerEnter on
// the first step two colliders overlap (one of them a trigger), OnTriggerStay on every later step they still
// do, OnTriggerExit once when they part, or at once when either leaves the world (disabled, switched off,
// destroyed), then only to the side that stays.
//
// Queries see the poses of the last step, of a collider's enabling, or of SyncTransforms(): an object moved
// during Update is found where it stood at the start of the frame until then.
class Physics final : public Service {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(World& world);
    ~Physics() override;

    // Triggers on the two layers stop (or start again) meeting each other. Queries ignore this matrix.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // The layers that triggers on this layer meet (its row of the matrix); 0 for a layer outside 0..31.
    int GetLayerCollisionMask(int layer) const;

    // The nearest collider on layerMask along the ray within maxDistance. A collider the ray starts inside
    // is not hit. The direction need not be unit length; a zero direction hits nothing.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 bool includeTriggers = false) const;
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool includeTriggers = false) const;
    // Every collider the ray enters, nearest first. The second form reuses the caller's vector and returns the count.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       bool includeTriggers = false) const;
    int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, std::vector<RaycastHit>& results,
                   bool includeTriggers = false) const;

    // Exactly the colliders on layerMask that the ball touches. The second form reuses the caller's vector.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = LayerMask::kEverything,
                                         bool includeTriggers = false) const;
    int OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<Collider*>& results,
                      bool includeTriggers = false) const;

    // Every collider on layerMask that an upright cylinder overlaps, as walkers in the ground plane meet walls: a
    // circle of radius about base, standing from base.y up by height. Each shape counts by its footprint (its outline
    // seen from above as it stands, turned about the vertical axis) over its bounds' height. Reuses the vector.
    int OverlapCylinder(Vector3 base, float radius, float height, int layerMask, std::vector<FlatContact>& results,
                        bool includeTriggers = false) const;

    // Takes every enabled collider's pose from its transform now, for queries right after moving objects.
    void SyncTransforms();
    // The frame's physics work; World runs it in FramePhase::Physics.
    void Step();

    size_t colliderCount() const;

private:
    friend class Collider;
    friend class PhysicsWorld;

    World& m_kWorld;
    std::array<int, LayerMask::kLayerCount> m_kLayerCollisionMasks;
    std::unique_ptr<PhysicsWorld> m_pWorld;
    int m_iHookId = 0;
};

}  // namespace vornith::engine
