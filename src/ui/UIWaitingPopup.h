#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace vornith {

class ScreenManager;

// The message popup: one line of feedback ("Coming soon!", "purchasing...") over everything, optionally with the
// waiting wheel; it switches itself off 1.5 s after it was shown. A tap reaches the screen manager, which closes
// it when the caller allowed that.
class UIWaitingPopup : public engine::Component {
public:
    static constexpr float AUTO_HIDE_SECONDS = 1.5f;

    engine::Handle<engine::GameObject> Wheel;
    engine::Handle<engine::ui::Text> Text;

    static UIWaitingPopup& Build(engine::GameObject& kUIRoot, ScreenManager& kScreens);
};

}  // namespace vornith
