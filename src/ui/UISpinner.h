#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace vornith {

namespace engine::ui {
class Text;
}

// The waiting wheel: turns its object on real time, so it keeps turning while the match's time is slowed.
class UISpinner : public engine::Component {
public:
    // Degrees per second, clockwise on screen.
    float Speed = 300.0f;

    void Update() override;

    // A wheel 96 units wide with its waiting text to its right, centred in kParent; the text is "<name>/Text".
    static engine::ui::Text& Make(engine::GameObject& kParent, std::string strName, std::string strText);
};

}  // namespace vornith
