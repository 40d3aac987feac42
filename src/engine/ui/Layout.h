#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

// Preferred size of a UI object in canvas units, given its current frame: its layout group's, else its
// text's measured size, else its current size; a LayoutElement's preferred sizes win per axis.
Vector2 PreferredSize(const RectTransform& rt, const RectFrame& frame);

// Whether the object has a preferred size of its own along an axis (a layout group, a text, or a
// LayoutElement's preferred size); a plain rectangle has none.
bool HasPreferredSize(const RectTransform& rt, Axis axis);

// Runs size fitters and layout groups from this object down, parents before children. A fitter only
// sizes an axis along which its object has a preferred size.
void LayoutSubtree(RectTransform& root);

}  // namespace vornith::engine::ui
