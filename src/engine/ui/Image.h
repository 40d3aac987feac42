#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIDrawList.h"

namespace vornith::engine::ui {

enum class ImageType { Simple, Filled };

// A coloured rectangle, optionally a named procedural sprite, rounded and bordered (panels), or
// partly filled (bars, cooldown sweeps).
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    // Canvas units.
    float cornerRadius = 0;
    float borderWidth = 0;
    Color borderColor = Color::clear();
    // Drawn in shades of grey (its tint still applies): a locked or unavailable thing.
    bool greyscale = false;

    float fillAmount() const { return m_fFillAmount; }
    // Clamped to 0..1; a value that is not a number empties the fill.
    void SetFillAmount(float amount);

private:
    float m_fFillAmount = 1;
};

}  // namespace vornith::engine::ui
