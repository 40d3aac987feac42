#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace vornith {

class Session;

// Runs the connection's frame step right after the session controller's, before every other component.
class ConnectionStep : public engine::Component {
public:
    // kOwner is the controller's component that holds kSession; the step does nothing once it is gone.
    ConnectionStep(engine::Component& kOwner, Session& kSession);
    int UpdateOrder() const override { return engine::UpdateOrders::Connection; }
    void Update() override;

private:
    engine::Handle<engine::Component> m_pOwner;
    Session* m_pSession;
};

}  // namespace vornith
