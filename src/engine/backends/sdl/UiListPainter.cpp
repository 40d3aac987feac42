/*
 * Walks the UI draw list in order and turns each item into UiRenderer calls. Paint sets the clip,
 * notes how many vertices exist, hands the item to Image or Text, then rotates whatever was added.
 * Text converts rich-text runs into spans, first searching for a smaller scale when the item asks
 * for best fit. The span vector is a shared scratch buffer that each conversion overwrites.
 */
#include "engine/backends/sdl/UiListPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/UiRenderer.h"

namespace vornith::engine::sdl {

namespace {

FontFace FaceOf(const ui::TextRun& run) {
    if (run.bold) return run.italic ? FontFace::BoldItalic : FontFace::Bold;
    return run.italic ? FontFace::Italic : FontFace::Regular;
}

// The numbers follow the radial origin order that ImageFillMode defines: top, right, bottom, left.
int RadialOrigin(ui::FillOrigin origin) {
    switch (origin) {
        case ui::FillOrigin::Top: return 0;
        case ui::FillOrigin::Right: return 1;
        case ui::FillOrigin::Bottom: return 2;
        case ui::FillOrigin::Left: return 3;
    }
    return 0;
}

TextHAlign Horizontal(ui::TextAnchor a) {
    switch (a) {
        case ui::TextAnchor::UpperCenter:
        case ui::TextAnchor::MiddleCenter:
        case ui::TextAnchor::LowerCenter: return TextHAlign::Center;
        case ui::TextAnchor::UpperRight:
        case ui::TextAnchor::MiddleRight:
        case ui::TextAnchor::LowerRight: return TextHAlign::Right;
        default: return TextHAlign::Left;
    }
}

TextVAlign Vertical(ui::TextAnchor a) {
    switch (a) {
        case ui::TextAnchor::MiddleLeft:
        case ui::TextAnchor::MiddleCenter:
        case ui::TextAnchor::MiddleRight: return TextVAlign::Middle;
        case ui::TextAnchor::LowerLeft:
        case ui::TextAnchor::LowerCenter:
        case ui::TextAnchor::LowerRight: return TextVAlign::Bottom;
        default: return TextVAlign::Top;
    }
}

}  // namespace

// Sizes are rounded to whole pixels and kept at 1 or more: 15 at scale 0.5 becomes 8. Spans only
// view their text, so its storage must outlive their use.
void RunsToSpans(const std::vector<ui::TextRun>& runs, Color baseColor, Color tint, float scale,
                 std::vector<TextSpan>& out) {
    out.clear();
    for (const ui::TextRun& run : runs)
        out.push_back({run.text, run.hasColor ? run.color * tint : baseColor, FaceOf(run),
                       std::max(1, static_cast<int>(std::lround(run.fontSize * scale)))});
}

void UiListPainter::Paint(const ui::UIDrawList& list, UiRenderer& ui) {
    for (const ui::UIDrawItem& item : list.items) {
        // Set for each item, so the previous item's clip does not carry over.
        ui.SetClip(item.clipped ? item.clip : Rect{});
        const size_t mark = ui.Mark();
        if (item.kind == ui::UIDrawKind::Image)
            Image(item, ui);
        else
            Text(item, ui);
        // Must follow the item's drawing, as it turns the vertices added since mark, border and
        // caret included.
        ui.RotateSince(mark, item.pivot, item.rotation);
    }
    ui.ClearClip();
}

void UiListPainter::Image(const ui::UIDrawItem& item, UiRenderer& ui) {
    const bool radial = item.filled && item.fillMethod == ui::FillMethod::Radial360;
    // Without a sprite, a plain rectangle covers straight fills and keeps rounded corners. A
    // radial fill needs the triangle fan of DrawImage, so it goes on with the "white" sprite
    // instead.
    if (item.sprite.empty() && !radial) {
        ui.DrawRect(item.FillRect(), item.color, item.cornerRadius, item.borderWidth, item.borderColor);
        return;
    }
    ImageFillMode fill;
    if (item.filled) {
        fill.amount = item.fillAmount;
        fill.clockwise = item.fillClockwise;
        switch (item.fillMethod) {
            case ui::FillMethod::Horizontal:
                fill.method = ImageFill::Horizontal;
                fill.origin = item.fillOrigin == ui::FillOrigin::Right ? 1 : 0;
                break;
            case ui::FillMethod::Vertical:
                fill.method = ImageFill::Vertical;
                fill.origin = item.fillOrigin == ui::FillOrigin::Top ? 1 : 0;
                break;
            case ui::FillMethod::Radial360:
                fill.method = ImageFill::Radial;
                fill.origin = RadialOrigin(item.fillOrigin);
                break;
        }
    }
    ui.DrawImage(item.rect, item.sprite.empty() ? std::string_view("white") : item.sprite, item.color, fill,
                 item.greyscale);
    // Drawn after the image so it lies on top, and round the whole rectangle even when the fill is
    // partial.
    if (item.borderWidth > 0 && item.borderColor.a > 0)
        ui.DrawRect(item.rect, Color::clear(), item.cornerRadius, item.borderWidth, item.borderColor);
}

// Needs item.runs to be set, which Text checks first. Each trial lays the text out in full, with
// half a pixel of slack. When wrapping, only the height is tested.
float UiListPainter::BestFit(const ui::UIDrawItem& item, UiRenderer& ui) {
    float largest = 0;
    for (const ui::TextRun& run : *item.runs) largest = std::max(largest, run.fontSize * item.fontScale);
    if (largest <= 0) return 1.0f;
    const auto fits = [&](float scale) {
        RunsToSpans(*item.runs, item.color, item.tint, item.fontScale * scale, m_kSpans);
        const Vector2 size = ui.MeasureText(m_kSpans, item.wrap ? item.rect.width : 0.0f, item.lineSpacing);
        return size.y <= item.rect.height + 0.5f && (item.wrap || size.x <= item.rect.width + 0.5f);
    };
    if (fits(1.0f)) return 1.0f;
    // Whole pixel sizes between the smallest allowed and the wanted one.
    int lo = std::max(1, static_cast<int>(std::floor(item.bestFitMinSize))), hi = static_cast<int>(std::floor(largest));
    if (lo >= hi) return static_cast<float>(lo) / largest;
    // Rounding mid up makes lo = mid always progress. From 10 to 20 with 16 the largest that fits,
    // the trials are 15, 18, 16, 17 and the result is 16 / 20 = 0.8. If no trial fits, lo stays at
    // the minimum.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(static_cast<float>(mid) / largest))
            lo = mid;
        else
            hi = mid - 1;
    }
    return static_cast<float>(lo) / largest;
}

void UiListPainter::Text(const ui::UIDrawItem& item, UiRenderer& ui) {
    if (!item.runs) return;
    const float scale = item.bestFit ? BestFit(item, ui) : 1.0f;
    // Rebuilt even after BestFit, whose last trial may have left spans of a rejected size.
    RunsToSpans(*item.runs, item.color, item.tint, item.fontScale * scale, m_kSpans);
    // An empty span still gives the line, and so the caret, a height: a 40 pixel tall item gets
    // size 22.
    if (m_kSpans.empty())
        m_kSpans.push_back(
            {{}, item.color, FontFace::Regular, std::max(8, static_cast<int>(item.rect.height * 0.55f))});
    TextBox box{item.rect, Horizontal(item.alignment), Vertical(item.alignment), item.wrap, item.lineSpacing};
    ui.DrawText(m_kSpans, box);
    if (item.caret) {
        // Read straight after DrawText, since the next layout replaces it. A 32 pixel line gives a
        // bar 2 wide and 25.6 tall, starting 3.2 below the line's top.
        const Rect caret = ui.lastCaret();
        ui.DrawRect(
            {caret.x + 1, caret.y + caret.height * 0.1f, std::max(2.0f, caret.height / 16.0f), caret.height * 0.8f},
            item.color);
    }
}

}  // namespace vornith::engine::sdl
