/*
 * Keeps a label's runs in step with its string and base style: a setter that really changes a
 * value rebuilds them at once, so measuring and drawing read ready runs. Measuring goes through
 * one replaceable function shared by the program and falls back to a word-wrap estimate.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

namespace vornith::engine::ui {

namespace {

// A function-local static is built on first use, so a measurer can be installed even during static
// initialization. It is empty until then.
TextMeasurer& Measurer() {
    static TextMeasurer measurer;
    return measurer;
}

constexpr float kLineHeight = 1.2f;

// At font size 20 a regular character takes 11 units and a bold one 12.
float Advance(const TextRun& run) { return run.fontSize * (run.bold ? 0.6f : 0.55f); }

// UTF-8 continuation bytes start with the bits 10. Skipping them makes a multi-byte character
// advance once.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Greedy word wrap over the runs' code points, with average advances.
class LineEstimator {
public:
    LineEstimator(float wrapWidth, float lineSpacing) : m_fWrap(wrapWidth), m_fSpacing(lineSpacing) {}

    void Add(const TextRun& run) {
        const float advance = Advance(run);
        m_fLineHeight = std::max(m_fLineHeight, run.fontSize);
        for (char c : run.text) {
            if (IsContinuationByte(c)) continue;
            if (c == '\n') {
                EndLine();
                continue;
            }
            if (c == ' ') {
                m_fLine += m_fWord + advance;
                m_fWord = 0;
                continue;
            }
            m_fWord += advance;
            // m_fWord is the unfinished word, which can still move down whole. With wrap 100 and
            // advance 11, "aaaaa bbbbb" has 66 on the line after the space; the fourth b makes
            // 110, so the line closes at 66 and the word goes on below. A word alone on its line
            // is never broken, hence the m_fLine > 0 test.
            if (m_fWrap > 0 && m_fLine > 0 && m_fLine + m_fWord > m_fWrap) {
                m_fWidest = std::max(m_fWidest, m_fLine);
                NewLine();
            }
        }
    }

    Vector2 Finish() {
        // The last line has no newline of its own, so it is closed here.
        EndLine();
        return {m_fWidest, m_fHeight};
    }

private:
    void EndLine() {
        m_fLine += m_fWord;
        m_fWord = 0;
        m_fWidest = std::max(m_fWidest, m_fLine);
        NewLine();
    }
    void NewLine() {
        m_fHeight += m_fLineHeight * kLineHeight * m_fSpacing;
        m_fLine = 0;
    }

    float m_fWrap, m_fSpacing;
    float m_fLine = 0, m_fWord = 0, m_fWidest = 0, m_fHeight = 0, m_fLineHeight = 0;
};

}  // namespace

void Text::SetText(std::string text) {
    if (text == m_strText) return;
    m_strText = std::move(text);
    Rebuild();
}

void Text::SetFontSize(float size) {
    if (size == m_kStyle.fontSize) return;
    m_kStyle.fontSize = size;
    Rebuild();
}

void Text::SetBold(bool bold) {
    if (bold == m_kStyle.bold) return;
    m_kStyle.bold = bold;
    Rebuild();
}

void Text::SetRichText(bool richText) {
    if (richText == m_bRichText) return;
    m_bRichText = richText;
    Rebuild();
}

void Text::Rebuild() {
    if (m_bRichText) {
        ParseRichText(m_strText, m_kStyle, m_kRuns);
        return;
    }
    m_kRuns.clear();
    // Empty text leaves no runs, which MeasureText reports as zero size.
    if (m_strText.empty()) return;
    TextRun run;
    run.text = m_strText;
    run.bold = m_kStyle.bold;
    run.fontSize = m_kStyle.fontSize;
    m_kRuns.push_back(std::move(run));
}

std::string Text::plainText() const {
    std::string plain;
    for (const TextRun& run : m_kRuns) plain += run.text;
    return plain;
}

Vector2 Text::PreferredSize(float wrapWidth) const { return MeasureText(m_kRuns, wrap ? wrapWidth : 0, lineSpacing); }

void SetTextMeasurer(TextMeasurer measurer) { Measurer() = std::move(measurer); }

Vector2 MeasureText(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing) {
    if (runs.empty()) return {};
    if (const TextMeasurer& measurer = Measurer()) return measurer(runs, wrapWidth, lineSpacing);
    return EstimateTextSize(runs, wrapWidth, lineSpacing);
}

Vector2 EstimateTextSize(const std::vector<TextRun>& runs, float wrapWidth, float lineSpacing) {
    LineEstimator lines(wrapWidth, lineSpacing);
    for (const TextRun& run : runs) lines.Add(run);
    return lines.Finish();
}

}  // namespace vornith::engine::ui
