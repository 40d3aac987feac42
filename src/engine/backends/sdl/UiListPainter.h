#pragma once

#include <vector>

#include "engine/backends/sdl/TextLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIDrawList.h"

namespace vornith::engine::sdl {

class UiRenderer;

// Rich-text runs as spans to draw: sizes times scale, untagged runs in baseColor, tagged ones in
// their colour times tint.
void RunsToSpans(const std::vector<ui::TextRun>& runs, Color baseColor, Color tint, float scale,
                 std::vector<TextSpan>& out);

// Draws the UI's draw list, back to front, through the UI renderer.
class UiListPainter {
public:
    void Paint(const ui::UIDrawList& list, UiRenderer& ui);

private:
    void Image(const ui::UIDrawItem& item, UiRenderer& ui);
    void Text(const ui::UIDrawItem& item, UiRenderer& ui);
    // Largest scale (at most 1) at which the text fits its rectangle, down to the item's minimum size.
    float BestFit(const ui::UIDrawItem& item, UiRenderer& ui);

    std::vector<TextSpan> m_kSpans;
};

}  // namespace vornith::engine::sdl
