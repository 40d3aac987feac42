#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith::engine {

class Physics;
class PhysicsWorld;
struct ColliderBody;
struct ColliderShape;

// A shape in the physics world, posed by its object's transform. While enabled on an active object it
// answers ray and overlap queries; a trigger also reports OnTriggerEnter/Stay/Exit to the components of
// both objects. Its object's layer decides which queries see it and which triggers it meets.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    // Offset from the object's origin, in the object's local (scaled) frame.
    Vector3 center{};

    // The shape once the object's world scale (absolute, per axis) is applied.
    virtual ColliderShape ScaledShape(Vector3 absScale) const = 0;

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    Physics* m_pPhysics = nullptr;  // set while in the world
    std::unique_ptr<ColliderBody> m_pBody;
    uint32_t m_iPhysicsId = 0;
};

}  // namespace vornith::engine
