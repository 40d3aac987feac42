#include "engine/physics/Collider.h"

#include "engine/physics/internal/ColliderBody.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/core/Scene.h"

namespace vornith::engine {

Collider::Collider() = default;

Collider::~Collider() {
    // The scene switches every component off before deleting it; this only guards other paths.
    if (m_pPhysics) m_pPhysics->m_pWorld->Unregister(*this, false);
}

void Collider::OnEnable() {
    m_pPhysics = &world().GetService<Physics>();
    m_pPhysics->m_pWorld->Register(*this);
}

void Collider::OnDisable() {
    if (!m_pPhysics) return;
    Physics* physics = m_pPhysics;
    m_pPhysics = nullptr;
    // While the scene tears itself down nobody is told: the other side may already be half gone.
    physics->m_pWorld->Unregister(*this, !gameObject().scene().tearingDown());
}

}  // namespace vornith::engine
