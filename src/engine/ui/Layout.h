#pragma once

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

// Preferred size of a UI object in canvas units, given its current frame: its layout group's, else its
// text's measured size, else its current size; a LayoutElement's preferred sizes win per axis.
Vector2 PreferredSize(const RectTransform& rt, const RectFrame& frame);

// Runs size fitters and layout groups from this object down, parents before children. A group sizes a
// child from the child's preferred size where it controls that axis or the child fits itself.
void LayoutSubtree(RectTransform& root);

}  // namespace vornith::engine::ui
