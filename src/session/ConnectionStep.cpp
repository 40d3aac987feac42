/*
 * Advances the session's client by the frame's delta time.
 */
#include "session/ConnectionStep.h"

#include "engine/core/World.h"
#include "session/Session.h"

namespace vornith {

ConnectionStep::ConnectionStep(engine::Component& kOwner, Session& kSession)
    : m_pOwner(&kOwner), m_pSession(&kSession) {}

void ConnectionStep::Update() {
    // The raw session pointer may be followed only while its owner exists.
    if (!m_pOwner) return;
    if (GameClient* client = m_pSession->Client()) client->Update(world().time().deltaTime);
}

}  // namespace vornith
