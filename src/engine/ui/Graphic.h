#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith::engine::ui {

class RectTransform;

// Something a UI object draws (one per object). With raycastTarget it also catches the pointer,
// whatever its alpha, so an invisible image can serve as a touch area.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace vornith::engine::ui
