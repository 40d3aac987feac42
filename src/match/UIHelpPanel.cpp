/*
 * Lays out the controls panel on a canvas of its own: a title on top, then one line per row, with
 * the keys on the left and their action on the right. The panel's height is worked out from the
 * number of rows before they are placed, and the rows are spaced by the same constants, so the two
 * stay in step. The view component sits on the panel object itself, which is the object its show
 * and hide calls switch.
 */
#include "match/UIHelpPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIBuilder.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

// Over the match and its skill bar, under the respawn menu and the session's screens.
constexpr int HELP_CANVAS_SORT_ORDER = 45;
constexpr float PANEL_WIDTH = 860.0f;
constexpr float MARGIN = 36.0f;
constexpr float TITLE_HEIGHT = 96.0f;
constexpr float ROW_HEIGHT = 46.0f;
constexpr float KEYS_WIDTH = 390.0f;
constexpr float ROW_FONT_SIZE = 26.0f;

ui::Text& RowText(engine::GameObject& kParent, std::string strName, std::string_view strText, float fX, float fY,
                  float fWidth) {
    ui::Text* text = ui::MakeText(kParent, std::move(strName), std::string(strText));
    ui::RectTransform::Require(text->gameObject()).Place({0.0f, 1.0f}, {fX, fY}, {fWidth, ROW_HEIGHT});
    text->alignment = ui::TextAnchor::MiddleLeft;
    text->wrap = false;
    text->SetFontSize(ROW_FONT_SIZE);
    return *text;
}

}  // namespace

UIHelpPanel* UIHelpPanel::Build(engine::Scene& kScene, std::span<const KeyRow> kRows) {
    engine::GameObject& canvas = ui::MakeCanvas(kScene, "HelpCanvas", HELP_CANVAS_SORT_ORDER)->gameObject();
    ui::Image* panel = ui::MakePanel(canvas, std::string(NAME));
    const size_t iRows = kRows.size();
    // Ten rows give 96 + 10 * 46 + 36 = 592; an empty list gives 132, the title and the margin
    // alone.
    const float fHeight = TITLE_HEIGHT + static_cast<float>(iRows) * ROW_HEIGHT + MARGIN;
    ui::RectTransform::Require(panel->gameObject()).Place({1.0f, 1.0f}, {-MARGIN, -MARGIN}, {PANEL_WIDTH, fHeight});
    engine::GameObject& root = panel->gameObject();
    auto* view = root.AddComponent<UIHelpPanel>();

    ui::Text* title = ui::MakeText(root, "Title", "Controls", ui::TextRole::Title);
    ui::RectTransform::Require(title->gameObject()).Place({0.5f, 1.0f}, {0, -16}, {PANEL_WIDTH - 2 * MARGIN, 70});
    const ui::Theme& theme = ui::Theme::Default();
    for (size_t i = 0; i < iRows; ++i) {
        const KeyRow& row = kRows[i];
        // Offsets run down from the panel's top edge: row 0 is at -96, row 2 at -188.
        const float fY = -TITLE_HEIGHT - static_cast<float>(i) * ROW_HEIGHT;
        ui::Text& keys = RowText(root, "Keys_" + std::to_string(i), row.Keys, MARGIN, fY, KEYS_WIDTH);
        keys.SetBold(true);
        keys.color = theme.title;
        // The action starts at 36 + 390 = 426 and is 860 - 390 - 72 = 398 wide, ending one margin
        // short of the edge.
        RowText(root, "Action_" + std::to_string(i), row.Action, MARGIN + KEYS_WIDTH, fY,
                PANEL_WIDTH - KEYS_WIDTH - 2 * MARGIN);
    }
    root.SetActive(false);
    return view;
}

}  // namespace vornith
