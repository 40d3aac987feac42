#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIDrawList.h"

namespace vornith::engine::ui {

// A label. Markup tags (see ParseRichText) are turned into runs when the text or its base style
// changes, not per frame. Unlike images, labels do not catch the pointer unless asked to.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    // The renderer shrinks the font, down to bestFitMinSize canvas units, until the text fits.
    bool bestFit = false;
    float bestFitMinSize = 10;
    // Set by an input field while it has focus and the caret blinks on.
    bool showCaret = false;

    const std::string& text() const { return m_strText; }
    void SetText(std::string text);
    // Canvas units.
    float fontSize() const { return m_kStyle.fontSize; }
    void SetFontSize(float size);
    bool bold() const { return m_kStyle.bold; }
    void SetBold(bool bold);
    // Off: the text is shown exactly as written, tags included (what a player typed).
    bool richText() const { return m_bRichText; }
    void SetRichText(bool richText);

    const std::vector<TextRun>& runs() const { return m_kRuns; }
    // The text as read on screen, tags removed.
    std::string plainText() const;
    // Size the text needs, in canvas units, wrapped at wrapWidth when wrapping (<= 0: no limit).
    Vector2 PreferredSize(float wrapWidth) const;

private:
    void Rebuild();

    std::string m_strText;
    TextStyle m_kStyle;
    bool m_bRichText = true;
    std::vector<TextRun> m_kRuns;
};

// Measures runs in canvas units; wrapWidth <= 0 means no wrapping. The desktop backend installs one
// that uses the real font; the default estimates from average glyph widths, so headless layouts are
// stable and close.
using TextMeasurer = std::function<Vector2(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing)>;
void SetTextMeasurer(TextMeasurer measurer);
Vector2 MeasureText(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing);
Vector2 EstimateTextSize(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing);

}  // namespace vornith::engine::ui
