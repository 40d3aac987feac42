#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace vornith {

// Marks a registered screen: a full-screen menu or a panel opened over the current menu.
class UIObject : public engine::Component {
public:
    bool IsPanel = false;
    // A menu's heavy part (its 3-D backdrop), switched off once a panel has finished opening over the menu.
    engine::Handle<engine::GameObject> PartToBeDisabledOnPanelShown;
};

}  // namespace vornith
