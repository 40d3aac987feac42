/*
 * Passes a component's requests on to its object, its scene and the routine service.
 * GameObject::Attach sets the object pointer, so transform() and world() must not be called from a
 * constructor; SetEnabled, SetWantsUpdate and StartRoutine check for it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace vornith::engine {

Transform& Component::transform() const { return m_pGameObject->transform(); }

World& Component::world() const { return m_pGameObject->world(); }

int Component::UpdateOrder() const { return UpdateOrders::Default; }

void Component::SetEnabled(bool bEnabled) {
    if (m_bEnabled == bEnabled) return;
    m_bEnabled = bEnabled;
    // With the object inactive only the flag changes; RefreshActiveInHierarchy hands the component
    // to the scene when the object comes on.
    if (!m_pGameObject || !m_pGameObject->activeInHierarchy()) return;
    if (bEnabled) m_pGameObject->scene().ActivateComponent(*this);
    else m_pGameObject->scene().OnComponentDisabled(*this);
}

// Reads the notified flag, not m_bEnabled, so it can lag behind SetEnabled.
bool Component::isActiveAndEnabled() const { return m_bEnableNotified; }

void Component::SetWantsUpdate(bool bWants) {
    if (m_bWantsUpdate == bWants) return;
    m_bWantsUpdate = bWants;
    // Leaving waits for the end of the frame, as a switched-off component's does.
    if (bWants && m_bEnableNotified && m_pGameObject) m_pGameObject->scene().ListForUpdate(*this);
}

bool Component::ReceiveMessage(std::string_view name) {
    bool received = false;
    // Every receiver under the name runs, duplicates too. None may register another on this
    // component, since a growing vector would invalidate the loop.
    for (auto& [key, receiver] : m_kMessageReceivers) {
        if (key == name) {
            receiver();
            received = true;
        }
    }
    return received;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_pGameObject) {
        LogError("StartRoutine: the component is not attached to an object yet");
        return {};
    }
    return world().GetService<Routines>().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (m_pRoutines) m_pRoutines->Stop(handle);
}

void Component::StopAllRoutines() {
    // A count above zero implies that StartRoutine has already set m_pRoutines.
    if (m_iRoutineCount > 0) m_pRoutines->StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const { return m_pRoutines && m_pRoutines->IsRunning(handle); }

}  // namespace vornith::engine
