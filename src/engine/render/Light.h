#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace vornith::engine {

enum class LightType { Directional, Ambient, Point };

// A directional light shines along the object's forward axis; an ambient light lights everything
// evenly; a point light shines from the object's position out to its range. The renderer uses the
// brightest directional light and the sum of the ambient ones (a cool default when there is none);
// it does not draw point lights yet.
class Light : public Component, public RenderListEntry {
public:
    explicit Light(LightType eType = LightType::Directional, Color kColor = Color::white(), float fIntensity = 1.0f)
        : type(eType), color(kColor), intensity(fIntensity) {}

    LightType type;
    Color color;
    float intensity;
    // How far a point light reaches, in world units.
    float range = 10.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vornith::engine
