#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace vornith::engine {

// Text in the 3-D scene (labels over objects), in DejaVu Sans, centred on the object.
class Text3D : public Component, public RenderListEntry {
public:
    explicit Text3D(std::string kText = {}, Color kColor = Color::white()) : text(std::move(kText)), color(kColor) {}

    std::string text;
    Color color;
    // World height of one line at scale one.
    float size = 0.5f;
    bool bold = false;
    // On: turned towards the camera every frame. Off: lies in the object's local xy plane, reading along +x.
    bool faceCamera = true;
    // A dark edge so the text reads on any background.
    bool shadow = true;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vornith::engine
