#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace vornith {

class GameManager;

// Runs the connection's frame step right after the session controller's, before every other component.
class ConnectionStep : public engine::Component {
public:
    explicit ConnectionStep(GameManager& kOwner);
    int UpdateOrder() const override { return engine::UpdateOrders::Connection; }
    void Update() override;

private:
    engine::Handle<GameManager> m_pOwner;
};

}  // namespace vornith
