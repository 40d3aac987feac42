#pragma once

#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "match/KeybindsTypes.h"

namespace vornith::engine {
class Scene;
}

namespace vornith {

// The small panel that lists the desktop controls during a match, one row per key, in a corner over the arena and
// under the session's own screens.
class UIHelpPanel : public engine::Component {
public:
    static constexpr std::string_view NAME = "HelpPanel";

    // Built hidden, on a canvas of its own, listing kRows.
    static UIHelpPanel* Build(engine::Scene& kScene, std::span<const KeyRow> kRows);

    void Toggle() { SetShown(!IsShown()); }
    void SetShown(bool bShown) { gameObject().SetActive(bShown); }
    bool IsShown() const { return gameObject().activeSelf(); }
};

}  // namespace vornith
