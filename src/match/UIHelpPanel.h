#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace vornith::engine {
class Scene;
}

namespace vornith {

// The small panel that lists the desktop controls during a match, one row per key, in a corner over the arena and
// under the session's own screens.
class UIHelpPanel : public engine::Component {
public:
    static constexpr std::string_view NAME = "HelpPanel";

    // Built hidden, on a canvas of its own.
    static UIHelpPanel* Build(engine::Scene& kScene);

    void Toggle() { SetShown(!IsShown()); }
    void SetShown(bool bShown) { gameObject().SetActive(bShown); }
    bool IsShown() const { return gameObject().activeSelf(); }
};

}  // namespace vornith
