#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace vornith {

// Marks a popup that counts as an overlay: while one is open, menus and panels leave the back key to it.
class UIOverlay : public engine::Component {};

// Whether an overlay popup among the interface root's children is open.
bool IsAnyOverlayOpen(const engine::GameObject& kUIRoot);

}  // namespace vornith
