#pragma once

// Engine-internal: the collision world behind Physics. Only physics sources include this.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/FlatContact.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/PhysicsTriggers.h"
#include "engine/physics/internal/TriggerSweep.h"

namespace vornith::engine {

class Collider;
class Physics;
struct ColliderBody;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Physics& owner);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider& collider);
    // With notify, the colliders it was touching through a trigger get OnTriggerExit now.
    void Unregister(Collider& collider, bool notify);

    void SyncAll();
    void Step();

    // Nearest hit (results null) or all hits appended to results; returns the number of hits.
    int Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool includeTriggers,
                RaycastHit* nearest, std::vector<RaycastHit>* results);
    int OverlapSphere(Vector3 center, float radius, int layerMask, bool includeTriggers,
                      std::vector<Collider*>& results);

    int OverlapCylinder(Vector3 base, float radius, float height, int layerMask, bool includeTriggers,
                        std::vector<FlatContact>& results);

    size_t count() const { return m_kColliders.size(); }

private:
    void Sync(Collider& collider);
    // Exact test, not bounding boxes: the two shapes touch or intersect.
    bool Touching(ColliderBody& a, ColliderBody& b);
    bool Touching(btCollisionObject& a, btCollisionObject& b);
    // One pair whose bounds overlap, trigger a trigger (the one with the lower id of two): kept when the two meet.
    void ConsiderPair(Collider& trigger, Collider& other);
    // Every proxy whose bounds meet the box, through a search stack kept between queries: the broadphase's own
    // test makes a new one on the heap whenever the tree runs deep.
    void QueryBox(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback);

    Physics& m_kOwner;
    btDefaultCollisionConfiguration m_kConfiguration;
    btCollisionDispatcher m_kDispatcher;
    // Trigger pairs are found per step by the sweep, so the broadphase keeps no pairs; it answers the queries.
    btNullPairCache m_kPairCache;
    btDbvtBroadphase m_kBroadphase;
    btCollisionWorld m_kWorld;
    std::vector<Collider*> m_kColliders;
    TriggerPairs m_kTriggers;
    TriggerSweep m_kSweep;
    btNodeStack m_kQueryStack;
    uint32_t m_iNextId = 1;
};

}  // namespace vornith::engine
