#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vornith {

// A dialog's frame, a direct child of the interface root named strName: a full-screen dimmer that keeps taps from
// what lies under it, and the themed "Panel" of kSize at its centre, which pops in whenever the dialog is switched
// on. The dialog is built switched off.
engine::ui::Image& MakePopupFrame(engine::GameObject& kUIRoot, std::string strName, engine::Vector2 kSize);

// The dialog's title, "Panel/Title", across the top of the panel.
engine::ui::Text& MakePopupTitle(engine::ui::Image& kPanel, std::string strText);

}  // namespace vornith
