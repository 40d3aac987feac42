#include "session/ConnectionStep.h"

#include "engine/core/World.h"
#include "session/GameManager.h"

namespace vornith {

ConnectionStep::ConnectionStep(GameManager& kOwner) : m_pOwner(&kOwner) {}

void ConnectionStep::Update() {
    GameManager* owner = m_pOwner.Get();
    if (GameClient* client = owner ? owner->Client() : nullptr) client->Update(world().time().deltaTime);
}

}  // namespace vornith
