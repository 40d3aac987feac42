/*
 * Looks for an active UIOverlay among the root's direct children; deeper ones go unnoticed.
 */
#include "ui/UIOverlays.h"

namespace vornith {

bool IsAnyOverlayOpen(const engine::GameObject& kUIRoot) {
    for (const engine::GameObject* child : kUIRoot.children())
        if (child->activeSelf() && child->GetComponent<UIOverlay>()) return true;
    return false;
}

}  // namespace vornith
