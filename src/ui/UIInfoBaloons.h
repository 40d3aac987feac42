#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace vornith {

// The main menu's three information balloons (level, gold, gems). The info buttons ask for one; each frame a
// fresh press anywhere hides them, then the first one asked for shows, restarting its animation.
class UIInfoBaloons : public engine::Component {
public:
    engine::Handle<engine::GameObject> InfoBaloon_PlayerLevel;
    engine::Handle<engine::GameObject> InfoBaloon_Gold;
    engine::Handle<engine::GameObject> InfoBaloon_Gems;
    bool showInfoPlayer = false;
    bool showInfoGold = false;
    bool showInfoGems = false;

    void Update() override;
    void HideAll();

    // Built on the interface root, over the screens; always active, its balloons hidden.
    static UIInfoBaloons& Build(engine::GameObject& kUIRoot);
};

}  // namespace vornith
