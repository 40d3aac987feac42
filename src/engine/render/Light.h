#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith::engine {

enum class LightType { Directional, Ambient };

// A directional light shines along the object's forward axis; an ambient light lights everything
// evenly. The renderer uses the brightest directional light and the sum of the ambient ones
// (a cool default when there is none).
class Light : public Component {
public:
    explicit Light(LightType eType = LightType::Directional, Color kColor = Color::white(), float fIntensity = 1.0f)
        : type(eType), color(kColor), intensity(fIntensity) {}

    LightType type;
    Color color;
    float intensity;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vornith::engine
