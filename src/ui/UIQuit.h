#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace vornith {

// The quit confirmation, a child of the main menu: the main menu's back key opens and closes it.
class UIQuit : public engine::Component {
public:
    void OnQuitClick();
    void OnCloseClick();
    bool IsShown() const { return gameObject().activeSelf(); }

    // Built hidden under kParent, as "QuitMenu".
    static UIQuit& Build(engine::GameObject& kParent);
};

}  // namespace vornith
