/*
 * Assembles the popup from a button that serves as its whole face, so a tap anywhere on it counts,
 * and puts a spinner with its text inside. It is built once and left switched off until it is
 * wanted.
 */
#include "ui/UIWaitingPopup.h"

#include "effects/DeactivateAfter.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "ui/ScreenManager.h"
#include "ui/UISpinner.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;

UIWaitingPopup& UIWaitingPopup::Build(engine::GameObject& kUIRoot, ScreenManager& kScreens) {
    ui::Button* box = ui::MakeButton(kUIRoot, "WaitingPopup", "", ui::ButtonStyle::Secondary);
    engine::GameObject& root = box->gameObject();
    ui::RectTransform::Require(root).Place({0.5f, 0.5f}, {0, 120}, {1000, 200});
    if (ui::Image* face = root.GetComponent<ui::Image>()) {
        face->color = ui::Theme::Default().panel;
        face->borderColor = ui::Theme::Default().panelBorder;
        face->borderWidth = ui::Theme::Default().panelBorderWidth;
    }
    // The button's own label is not used: the popup's text sits beside the wheel.
    if (engine::GameObject* label = root.Find("Text")) label->SetActive(false);
    auto* popup = root.AddComponent<UIWaitingPopup>();
    ui::Text& text = UISpinner::Make(root, "Message", "");
    // Make gave the box a fixed 760 by 96 in the middle; this replaces that so the message follows
    // the popup's size.
    ui::RectTransform::Require(*root.Find("Message")).Stretch(20, 0, 20, 0);
    text.wrap = true;
    // Handles to the parts are kept so that callers can change the text or hide the wheel without
    // looking up paths.
    popup->Text = engine::Handle<ui::Text>(&text);
    popup->Wheel = engine::Handle<engine::GameObject>(root.Find("Message/Wheel"));
    root.AddComponent<DeactivateAfter>();
    root.AddComponent<ui::Animation>()->AddClip(ui::PopInClip(0.2f));
    root.AddComponent<WidgetRefs>()->Paths = {"Message/Text"};
    // The listener holds a reference, so the screen manager has to outlive this button.
    box->onClick.AddListener([&kScreens] { kScreens.OnWaitingPopupClick(); });
    root.SetActive(false);
    return *popup;
}

}  // namespace vornith
