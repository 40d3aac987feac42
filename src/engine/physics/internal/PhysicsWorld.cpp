/*
 * Mirrors the registered colliders into a Bullet collision world and uses it to find trigger pairs
 * and answer queries. Sync carries a collider's pose, shape and layer filter into its body and
 * broadphase proxy; queries read those stored values, so their geometry is as old as the last
 * sync. Step syncs all colliders, sweeps their bounds for candidate pairs, lets ConsiderPair test
 * them and has the trigger handlers run last. Queries walk the broadphase trees for candidates and
 * then test each one more closely. The moved flag links Sync to Step: it tells which pairs need a
 * new test.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/ColliderBody.h"
#include "engine/physics/internal/ShapeContact.h"

namespace vornith::engine {

namespace {

// A moved proxy's tree box reaches this many half-sizes ahead of it, so a flying collider is refiled in the tree every
// few steps rather than every step. The tree then answers more than overlaps: every query tests the exact bounds or
// shapes of what it finds.
constexpr btScalar TREE_LOOKAHEAD = 8;

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet stores the collision object in the proxy when the object is added, and Register put the
// collider in that object's user pointer, so this works only for proxies of registered colliders.
Collider& ColliderOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return *static_cast<Collider*>(object->getUserPointer());
}

// A query meets only colliders on its layers, and triggers only when it asks for them.
bool Answers(const Collider& collider, int layerMask, bool includeTriggers) {
    return (layerMask & LayerMask::LayerBit(collider.gameObject().layer)) != 0 &&
           (includeTriggers || !collider.isTrigger);
}

// emplace destroys the shape the object points at, so the new pointer must be set before anything
// uses the object. The bounds in the broadphase stay out of date until Sync updates them or
// Register adds the object.
void BuildShape(ColliderBody& body, const ColliderShape& shape) {
    btCollisionShape* built = nullptr;
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere: built = &body.storage.emplace<btSphereShape>(shape.radius); break;
        case ColliderShape::Kind::Box: {
            auto& box = body.storage.emplace<btBoxShape>(ToBullet(shape.halfExtents));
            // No rounding margin: corners stay sharp, so near misses on a corner stay misses.
            box.setMargin(0);
            built = &box;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            // Bullet's capsule height is the distance between the cap centres, without the caps:
            // halfSegment 0.5 gives 1, whatever the radius.
            const float segment = shape.halfSegment * 2.0f;
            if (shape.axis == 0)
                built = &body.storage.emplace<btCapsuleShapeX>(shape.radius, segment);
            else if (shape.axis == 2)
                built = &body.storage.emplace<btCapsuleShapeZ>(shape.radius, segment);
            else
                built = &body.storage.emplace<btCapsuleShape>(shape.radius, segment);
            break;
        }
    }
    body.object.setCollisionShape(built);
}

// Takes the collider's pose from its transform; false when nothing changed since the last time.
bool TakePose(Collider& collider, ColliderBody& body) {
    const Transform& transform = collider.transform();
    const bool bChainMoved = body.m_kWatch.Changed(transform);
    // With an unmoved transform chain the last scale still holds, so comparing the centre and the
    // shape at that scale is enough to catch edited fields. A chain that changed but ended at the
    // same pose and shape is caught further down and also counts as no change.
    if (!bChainMoved && body.posed && collider.center == body.m_kCenter &&
        collider.ScaledShape(body.m_kAbsScale) == body.shape)
        return false;
    const Quaternion rotation = transform.rotation().Normalized();
    const Vector3 scale = transform.lossyScale();
    const Vector3 position =
        collider.center == Vector3::zero() ? transform.position() : transform.TransformPoint(collider.center);
    body.m_kCenter = collider.center;
    body.m_kAbsScale = Abs(scale);
    const ColliderShape shape = collider.ScaledShape(body.m_kAbsScale);

    const bool shapeChanged = !body.posed || shape != body.shape;
    if (!shapeChanged && position == body.position && rotation == body.rotation) return false;
    if (shapeChanged) BuildShape(body, shape);
    body.shape = shape;
    body.position = position;
    body.rotation = rotation;
    body.posed = true;
    body.object.setWorldTransform(
        btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position)));
    return true;
}

struct TouchProbe final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Closest-point tests also report pairs a little apart, with a positive distance.
        if (point.getDistance() <= 0) touching = true;
        return 0;
    }
};

}  // namespace

// The dispatcher reads the configuration while it is being built, and the world points at the
// other parts until it is destroyed, so the configuration must be declared first and the world
// last.
PhysicsWorld::PhysicsWorld(Physics& owner)
    : m_kOwner(owner),
      m_kDispatcher(&m_kConfiguration),
      m_kBroadphase(&m_kPairCache),
      m_kWorld(&m_kDispatcher, &m_kBroadphase, &m_kConfiguration) {
    // Nothing reads broadphase pairs, so a moved proxy need not look for new ones.
    m_kBroadphase.m_deferedcollide = true;
    m_kBroadphase.m_prediction = TREE_LOOKAHEAD;
}

// The bodies belong to the colliders, which may outlive this world, so their objects are taken out
// while it still stands and the back pointers are cleared.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : m_kColliders) {
        m_kWorld.removeCollisionObject(&collider->m_pBody->object);
        collider->m_pPhysics = nullptr;
    }
}

void PhysicsWorld::Register(Collider& collider) {
    if (!collider.m_pBody) {
        collider.m_pBody = std::make_unique<ColliderBody>();
        collider.m_pBody->object.setUserPointer(&collider);
        collider.m_pBody->object.setActivationState(DISABLE_DEACTIVATION);
    }
    // Given on the first registration; Unregister leaves it, so a collider switched off and on
    // again keeps its place in the id order that sorts overlap results.
    if (collider.m_iPhysicsId == 0) collider.m_iPhysicsId = m_iNextId++;
    ColliderBody& body = *collider.m_pBody;
    // Makes TakePose build the shape even when the transform has not changed, and
    // addCollisionObject below needs that shape for its bounds. moved is raised because Unregister
    // dropped what was known about the collider's pairs.
    body.posed = false;
    body.moved = true;
    body.index = m_kColliders.size();
    m_kColliders.push_back(&collider);
    m_kSweep.Add(collider);
    TakePose(collider, body);
    const int layer = collider.gameObject().layer;
    m_kWorld.addCollisionObject(&body.object, LayerMask::LayerBit(layer), m_kOwner.GetLayerCollisionMask(layer));
}

void PhysicsWorld::Unregister(Collider& collider, bool notify) {
    ColliderBody& body = *collider.m_pBody;
    m_kWorld.removeCollisionObject(&body.object);
    // Fills the gap with the last collider, so nothing shifts: of five colliders, taking out index
    // 1 moves the one at 4 to 1 and corrects its index. The order of the list is therefore not
    // stable. Removing the last one just assigns it to itself first.
    Collider* last = m_kColliders.back();
    m_kColliders[body.index] = last;
    last->m_pBody->index = body.index;
    m_kColliders.pop_back();
    m_kSweep.Remove(collider);
    // Comes last because exit handlers run inside this call and may register or unregister
    // colliders; by then the list, the sweep and the Bullet world agree.
    m_kTriggers.Remove(collider, notify);
}

void PhysicsWorld::Sync(Collider& collider) {
    ColliderBody& body = *collider.m_pBody;
    if (TakePose(collider, body)) {
        m_kWorld.updateSingleAabb(&body.object);
        body.moved = true;
    }
    const int layer = collider.gameObject().layer;
    // Outside 0..31 the group and mask below both come out 0, so the filters reject the collider.
    // The flag keeps the warning to once per body.
    if (!LayerMask::IsValidLayer(layer) && !body.warnedLayer) {
        body.warnedLayer = true;
        LogWarning("Physics: \"" + collider.gameObject().name() + "\" is on layer " + std::to_string(layer) +
                   ", outside 0..31; its collider meets nothing");
    }
    btBroadphaseProxy* proxy = body.object.getBroadphaseHandle();
    const int group = LayerMask::LayerBit(layer);
    const int mask = m_kOwner.GetLayerCollisionMask(layer);
    // A pair the old filter held back was not tested, so the trigger set would wrongly answer that
    // it does not touch; raising moved forces a real test.
    if (proxy->m_collisionFilterGroup != group || proxy->m_collisionFilterMask != mask) body.moved = true;
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
}

void PhysicsWorld::SyncAll() {
    for (Collider* collider : m_kColliders) Sync(*collider);
}

void PhysicsWorld::Step() {
    SyncAll();
    // Keeps the bounding-volume trees balanced, as the broadphase's own pair search would.
    for (btDbvt& tree : m_kBroadphase.m_sets) tree.optimizeIncremental(1 + tree.m_leaves / 10);
    for (Collider* collider : m_kColliders) {
        ColliderBody& body = *collider->m_pBody;
        // While both sides were solid their pair was not tested, so a collider that turns into a
        // trigger needs a real test and not the last step's answer.
        if (body.wasTrigger != collider->isTrigger) body.moved = true;
        body.wasTrigger = collider->isTrigger;
    }
    m_kTriggers.BeginStep();
    m_kSweep.Run(
        [](Collider& collider, TriggerSweep::Entry& entry) {
            const btBroadphaseProxy* proxy = collider.m_pBody->object.getBroadphaseHandle();
            for (int axis = 0; axis < 3; ++axis) {
                entry.m_fMin[axis] = proxy->m_aabbMin[axis];
                entry.m_fMax[axis] = proxy->m_aabbMax[axis];
            }
            entry.m_iId = collider.m_iPhysicsId;
            entry.m_bTrigger = collider.isTrigger;
        },
        [this](Collider& trigger, Collider& other) { ConsiderPair(trigger, other); });
    // Before the handlers run: what they move or register is tested afresh next step.
    for (Collider* collider : m_kColliders) collider->m_pBody->moved = false;
    // Handlers may switch colliders on or off, which changes m_kColliders, so they run only after
    // the loops over that list are done.
    m_kTriggers.EndStep();
}

void PhysicsWorld::ConsiderPair(Collider& trigger, Collider& other) {
    if (&other.gameObject() == &trigger.gameObject()) return;
    const btBroadphaseProxy* self = trigger.m_pBody->object.getBroadphaseHandle();
    const btBroadphaseProxy* proxy = other.m_pBody->object.getBroadphaseHandle();
    // Each side's group must be in the other's mask. These are the values Sync copied from the
    // layer matrix, so an ignored layer pair ends here, and one that touched until now gets its
    // exit in EndStep.
    if ((self->m_collisionFilterGroup & proxy->m_collisionFilterMask) == 0 ||
        (proxy->m_collisionFilterGroup & self->m_collisionFilterMask) == 0)
        return;
    // Two colliders that kept their poses since the last step touch as they did then.
    const bool bSettled = !trigger.m_pBody->moved && !other.m_pBody->moved;
    // A settled pair that touches still has to be added each step: one left out counts as parted
    // and gets OnTriggerExit.
    if (bSettled ? m_kTriggers.Touched(trigger.m_iPhysicsId, other.m_iPhysicsId)
                 : Touching(*trigger.m_pBody, *other.m_pBody))
        m_kTriggers.Add(trigger, trigger.m_iPhysicsId, other, other.m_iPhysicsId);
}

bool PhysicsWorld::Touching(ColliderBody& a, ColliderBody& b) {
    switch (QuickContact({a.shape, a.position, a.rotation}, {b.shape, b.position, b.rotation})) {
        case Contact::Apart: return false;
        case Contact::Touching: return true;
        case Contact::Unsure: break;
    }
    return Touching(a.object, b.object);
}

bool PhysicsWorld::Touching(btCollisionObject& a, btCollisionObject& b) {
    // Every shape here is a core (point, segment or box) grown by its margin, so the distance between the
    // cores against the sum of the margins answers exactly, with no penetration depth to compute.
    const auto* shapeA = static_cast<const btConvexShape*>(a.getCollisionShape());
    // The casts hold because BuildShape makes only convex shapes; a concave one would need another
    // path.
    const auto* shapeB = static_cast<const btConvexShape*>(b.getCollisionShape());
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    // A box has margin 0 and a capsule's margin is its radius, so a capsule core 0.3 away from a
    // box touches it at radius 0.5 (0.3 <= 0.5) but not at 0.2.
    if (btGjkEpaSolver2::Distance(shapeA, a.getWorldTransform(), shapeB, b.getWorldTransform(), guess, result))
        return result.distance <= shapeA->getMargin() + shapeB->getMargin();
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    // The distance search gave up on a degenerate case; the full contact test decides.
    TouchProbe probe;
    m_kWorld.contactPairTest(&a, &b, probe);
    return probe.touching;
}

int PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool includeTriggers,
                          RaycastHit* nearest, std::vector<RaycastHit>* results) {
    struct RayQuery final : btBroadphaseRayCallback {
        Vector3 origin, direction;
        float maxDistance;
        int layerMask;
        bool includeTriggers;
        RaycastHit* nearest;
        std::vector<RaycastHit>* results;
        int hits = 0;
        bool process(const btBroadphaseProxy* proxy) override {
            Collider& collider = ColliderOf(proxy);
            if (!Answers(collider, layerMask, includeTriggers)) return true;
            const ColliderBody& body = *collider.m_pBody;
            // Moving the ray into the shape's frame keeps lengths, so the distance found there
            // also holds in the world and only the normal has to be turned back.
            const Quaternion toLocal = body.rotation.Inverse();
            // The limit closes in after each hit: with a hit at 4, an entry at 6 is refused, so
            // *nearest can be overwritten without comparing. The hits > 0 test matters, as an
            // unfilled hit has distance 0 and would refuse everything. When results are collected
            // the limit stays at maxDistance.
            const float limit = (nearest && hits > 0) ? nearest->distance : maxDistance;
            float distance = 0;
            Vector3 normal{};
            if (!body.shape.Raycast(toLocal * (origin - body.position), toLocal * direction, limit, distance, normal))
                return true;
            const RaycastHit hit{&collider, origin + direction * distance, body.rotation * normal, distance};
            if (results)
                results->push_back(hit);
            else
                *nearest = hit;
            ++hits;
            return true;
        }
    };
    RayQuery query;
    query.origin = origin;
    query.direction = direction;
    query.maxDistance = maxDistance;
    query.layerMask = layerMask;
    query.includeTriggers = includeTriggers;
    query.nearest = nearest;
    query.results = results;
    const btVector3 dir = ToBullet(direction);
    for (int i = 0; i < 3; ++i) {
        // Bullet's box test multiplies by the inverse direction and picks the near faces by its
        // signs; a zero component gets a huge number in place of a division by zero.
        query.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
        query.m_signs[i] = query.m_rayDirectionInverse[i] < 0;
    }
    query.m_lambda_max = maxDistance;
    const btVector3 from = ToBullet(origin);
    // maxDistance may be infinite, and infinity times a zero component is NaN, so the end point is
    // held to 1e6 units along the ray.
    const btVector3 to = from + dir * std::min(maxDistance, 1e6f);
    m_kBroadphase.rayTest(from, to, query);
    return query.hits;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, bool includeTriggers,
                                std::vector<Collider*>& results) {
    // The ball is made twice: as a Bullet object for the fallback in Touching and as a
    // ColliderShape for QuickContact. The probe is not added to the world, so queries cannot find
    // it.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    ColliderShape ball;
    ball.radius = radius;

    struct Overlaps final : btBroadphaseAabbCallback {
        PhysicsWorld& world;
        btCollisionObject& probe;
        const PosedShape& posed;
        int layerMask;
        bool includeTriggers;
        std::vector<Collider*>& results;
        Overlaps(PhysicsWorld& w, btCollisionObject& p, const PosedShape& b, int mask, bool triggers,
                 std::vector<Collider*>& out)
            : world(w), probe(p), posed(b), layerMask(mask), includeTriggers(triggers), results(out) {}
        bool process(const btBroadphaseProxy* proxy) override {
            Collider& collider = ColliderOf(proxy);
            if (!Answers(collider, layerMask, includeTriggers)) return true;
            ColliderBody& body = *collider.m_pBody;
            const Contact contact = QuickContact(posed, {body.shape, body.position, body.rotation});
            if (contact == Contact::Touching || (contact == Contact::Unsure && world.Touching(probe, body.object)))
                results.push_back(&collider);
            return true;
        }
    };
    const size_t first = results.size();
    const PosedShape posed{ball, center, Quaternion::identity()};
    Overlaps overlaps(*this, probe, posed, layerMask, includeTriggers, results);
    btVector3 aabbMin, aabbMax;
    sphere.getAabb(probe.getWorldTransform(), aabbMin, aabbMax);
    QueryBox(aabbMin, aabbMax, overlaps);
    // Tree order depends on history; creation order does not.
    std::sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
              [](const Collider* l, const Collider* r) { return l->m_iPhysicsId < r->m_iPhysicsId; });
    return static_cast<int>(results.size() - first);
}

// The broadphase keeps its proxies in more than one tree, so all are walked. Calls share
// m_kQueryStack, so a callback must not start another QueryBox. Tree boxes are enlarged, so a leaf
// may lie outside the box asked for and the callback has to make the final test.
void PhysicsWorld::QueryBox(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    struct Leaves final : btDbvt::ICollide {
        btBroadphaseAabbCallback& callback;
        explicit Leaves(btBroadphaseAabbCallback& c) : callback(c) {}
        void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
    };
    Leaves leaves(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (btDbvt& tree : m_kBroadphase.m_sets) tree.collideTVNoStackAlloc(tree.m_root, bounds, m_kQueryStack, leaves);
}

int PhysicsWorld::OverlapCylinder(Vector3 base, float radius, float height, int layerMask, bool includeTriggers,
                                  std::vector<FlatContact>& results) {
    struct Overlaps final : btBroadphaseAabbCallback {
        Vector3 base;
        float radius = 0;
        int layerMask = 0;
        bool includeTriggers = false;
        btVector3 boundsMin, boundsMax;
        std::vector<FlatContact>* results = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            // The flat distance does not look at heights: the collider's own bounds, not its tree box, must reach
            // into the cylinder's.
            if (!TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, boundsMin, boundsMax)) return true;
            Collider& collider = ColliderOf(proxy);
            if (!Answers(collider, layerMask, includeTriggers)) return true;
            const ColliderBody& body = *collider.m_pBody;
            Vector3 normal{};
            const float distance = body.shape.FlatDistance(body.rotation.Inverse() * (base - body.position), normal);
            // Just meeting the rim is no contact. The depth is how far to move along the normal to
            // get clear: radius 0.5 at distance 0.2 gives 0.3, and with the cylinder's centre
            // inside the shape, distance -0.1 gives 0.6.
            if (distance >= radius) return true;
            Vector3 level = body.rotation * normal;
            level.y = 0;
            results->push_back({&collider, level.Normalized(), radius - distance});
            return true;
        }
    };
    Overlaps overlaps;
    overlaps.base = base;
    overlaps.radius = radius;
    overlaps.layerMask = layerMask;
    overlaps.includeTriggers = includeTriggers;
    overlaps.results = &results;
    overlaps.boundsMin = btVector3(base.x - radius, base.y, base.z - radius);
    overlaps.boundsMax = btVector3(base.x + radius, base.y + height, base.z + radius);
    QueryBox(overlaps.boundsMin, overlaps.boundsMax, overlaps);
    // Tree order depends on history; creation order does not.
    std::sort(results.begin(), results.end(), [](const FlatContact& l, const FlatContact& r) {
        return l.collider->m_iPhysicsId < r.collider->m_iPhysicsId;
    });
    // Counts the whole vector, as the sort above orders all of it, so it must come in empty;
    // Physics clears it first.
    return static_cast<int>(results.size());
}

}  // namespace vornith::engine
