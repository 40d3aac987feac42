#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace vornith::engine {

// A sprite from the sprite atlas, drawn as a quad centred on the object.
class SpriteRenderer : public Component, public RenderListEntry {
public:
    explicit SpriteRenderer(std::string spriteName = {}, Color kColor = Color::white())
        : sprite(std::move(spriteName)), color(kColor) {}

    std::string sprite;
    Color color;
    // World-space width and height at scale one (the object's scale multiplies it).
    Vector2 size{1, 1};
    // On: always faces the camera. Off: lies in the object's local xy plane.
    bool billboard = true;
    // Adds light instead of covering what is behind (glows, flashes).
    bool additive = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vornith::engine
