/*
 * Builds a dialog's shell in two steps: MakePopupFrame returns the panel, which MakePopupTitle
 * then takes. The dialog's root is the dimmer, so that is the object to switch on and off.
 */
#include "ui/PopupFrame.h"

#include "engine/ui/Animation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

const engine::Color DIMMER(0, 0, 0, 0.6f);
constexpr float TITLE_HEIGHT = 80;
constexpr float TITLE_MARGIN = 50;
constexpr float POP_IN_SECONDS = 0.2f;

}  // namespace

ui::Image& MakePopupFrame(engine::GameObject& kUIRoot, std::string strName, engine::Vector2 kSize) {
    ui::Image* dim = ui::MakeImage(kUIRoot, std::move(strName), DIMMER);
    engine::GameObject& root = dim->gameObject();
    ui::RectTransform::Require(root).Stretch();
    ui::Image* panel = ui::MakePanel(root, "Panel");
    ui::RectTransform::Require(panel->gameObject()).Place({0.5f, 0.5f}, {0, 0}, kSize);
    panel->gameObject().AddComponent<ui::Animation>()->AddClip(ui::PopInClip(POP_IN_SECONDS));
    // Switched off last, once the panel and its clip are in place.
    root.SetActive(false);
    return *panel;
}

ui::Text& MakePopupTitle(ui::Image& kPanel, std::string strText) {
    ui::Text* title = ui::MakeText(kPanel.gameObject(), "Title", std::move(strText), ui::TextRole::Title);
    // Reads the size already placed on the panel: 900 wide gives a title of 900 - 2 * 50 = 800.
    const float fWidth = ui::RectTransform::Require(kPanel.gameObject()).sizeDelta.x - 2 * TITLE_MARGIN;
    ui::RectTransform::Require(title->gameObject()).Place({0.5f, 1.0f}, {0, -TITLE_MARGIN}, {fWidth, TITLE_HEIGHT});
    return *title;
}

}  // namespace vornith
