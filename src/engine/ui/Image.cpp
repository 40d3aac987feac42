/*
 * Stores the fill amount, turning NaN into 0 before the clamp sees it.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace vornith::engine::ui {

void Image::SetFillAmount(float amount) { m_fFillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

}  // namespace vornith::engine::ui
