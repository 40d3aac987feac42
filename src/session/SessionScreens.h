#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace vornith {

class Session;

// The screens the session controller shows itself: version rejection and ban.
// Built hidden, over every other screen.
struct SessionScreens {
    engine::Handle<engine::GameObject> ClientRejectMenu;
    engine::Handle<engine::GameObject> ClientBannedMenu;
    // Shows the device identity on the ban screen, so the player can quote it.
    engine::Handle<engine::ui::Text> UserIdBannedText;

    // kOwner is the controller's component that holds kSession.
    static SessionScreens Build(engine::Scene& kScene, engine::Component& kOwner, Session& kSession);
};

}  // namespace vornith
