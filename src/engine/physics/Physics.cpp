/*
 * Checks the arguments of a query, then passes it to PhysicsWorld, which holds the colliders and
 * does the geometry. Raycasts hand over a unit direction, so distances come out in world units.
 * The constructor hooks Step into the frame's Physics phase and the destructor unhooks it, as the
 * hook captures this object. The layer matrix lives here as one mask per layer; PhysicsWorld reads
 * a row when it registers or syncs a collider, so a change reaches trigger pairs at the next sync.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace vornith::engine {

namespace {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Physics::Physics(World& world) : m_kWorld(world), m_pWorld(std::make_unique<PhysicsWorld>(*this)) {
    // PhysicsWorld is already built by now, so its constructor may keep the reference to this
    // object but must not read the matrix.
    m_kLayerCollisionMasks.fill(LayerMask::kEverything);
    m_iHookId = world.AddPhaseHook(FramePhase::Physics, [this] { Step(); });
}

Physics::~Physics() { m_kWorld.RemovePhaseHook(m_iHookId); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!LayerMask::IsValidLayer(layer1) || !LayerMask::IsValidLayer(layer2)) {
        LogError("Physics: IgnoreLayerCollision(" + std::to_string(layer1) + ", " + std::to_string(layer2) +
                 "): layers are 0..31");
        return;
    }
    // Both rows change together, so the matrix stays symmetric: ignoring layers 2 and 5 clears bit
    // 5 (value 32) in row 2 and bit 2 (value 4) in row 5.
    int& row1 = m_kLayerCollisionMasks[static_cast<size_t>(layer1)];
    int& row2 = m_kLayerCollisionMasks[static_cast<size_t>(layer2)];
    if (ignore) {
        row1 &= ~LayerMask::LayerBit(layer2);
        row2 &= ~LayerMask::LayerBit(layer1);
    } else {
        row1 |= LayerMask::LayerBit(layer2);
        row2 |= LayerMask::LayerBit(layer1);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // A layer outside 0..31 yields 0 here and so reads as ignored.
    return (GetLayerCollisionMask(layer1) & LayerMask::LayerBit(layer2)) == 0;
}

int Physics::GetLayerCollisionMask(int layer) const {
    return LayerMask::IsValidLayer(layer) ? m_kLayerCollisionMasks[static_cast<size_t>(layer)] : 0;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      bool includeTriggers) const {
    const Vector3 unit = direction.Normalized();
    // The form !(maxDistance > 0) refuses NaN along with zero and negatives; infinity passes.
    if (!IsFinite(origin) || unit == Vector3::zero() || !(maxDistance > 0)) return false;
    RaycastHit nearest;
    if (m_pWorld->Raycast(origin, unit, maxDistance, layerMask, includeTriggers, &nearest, nullptr) == 0) return false;
    // The caller's hit is written only on success, so after a miss it keeps what it held.
    hit = nearest;
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool includeTriggers) const {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            bool includeTriggers) const {
    std::vector<RaycastHit> results;
    RaycastAll(origin, direction, maxDistance, layerMask, results, includeTriggers);
    return results;
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                        std::vector<RaycastHit>& results, bool includeTriggers) const {
    // Cleared ahead of the checks, so refused input leaves an empty list and not the last call's
    // hits.
    results.clear();
    const Vector3 unit = direction.Normalized();
    if (!IsFinite(origin) || unit == Vector3::zero() || !(maxDistance > 0)) return 0;
    m_pWorld->Raycast(origin, unit, maxDistance, layerMask, includeTriggers, nullptr, &results);
    std::sort(results.begin(), results.end(),
              [](const RaycastHit& l, const RaycastHit& r) { return l.distance < r.distance; });
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool includeTriggers) const {
    std::vector<Collider*> results;
    OverlapSphere(center, radius, layerMask, results, includeTriggers);
    return results;
}

int Physics::OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<Collider*>& results,
                           bool includeTriggers) const {
    results.clear();
    if (!IsFinite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
    return m_pWorld->OverlapSphere(center, radius, layerMask, includeTriggers, results);
}

int Physics::OverlapCylinder(Vector3 base, float radius, float height, int layerMask, std::vector<FlatContact>& results,
                             bool includeTriggers) const {
    results.clear();
    // Height 0 is allowed and makes a flat disc at base.y, but the radius must be above 0.
    if (!IsFinite(base) || !(radius > 0) || !std::isfinite(radius) || !(height >= 0) || !std::isfinite(height))
        return 0;
    return m_pWorld->OverlapCylinder(base, radius, height, layerMask, includeTriggers, results);
}

// Sends no trigger callbacks: colliders it finds moved stay marked until the next Step tests their
// pairs.
void Physics::SyncTransforms() { m_pWorld->SyncAll(); }

void Physics::Step() { m_pWorld->Step(); }

size_t Physics::colliderCount() const { return m_pWorld->count(); }

}  // namespace vornith::engine
