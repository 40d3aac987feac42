#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace vornith {

// Writes ImgColor into its object's image every frame, so an animation can drive an image's colour through this one
// field.
class ImageColor : public engine::Component {
public:
    engine::Color ImgColor = engine::Color::white();

    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::ui::Image> m_pImage;
};

}  // namespace vornith
