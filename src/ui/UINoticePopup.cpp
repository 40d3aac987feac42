/*
 * Builds one notice popup and reuses it for later notices. Build creates the frame, texts and
 * button, routes both the button and the back message to OnCloseClick, and stores the root in the
 * screen manager's popup slot. Setup only rewrites the texts and the title colour; it does not
 * activate the popup, so showing it is a separate step for the caller.
 */
#include "ui/UINoticePopup.h"

#include "audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "ui/PopupFrame.h"
#include "ui/ScreenManager.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

constexpr engine::Vector2 PANEL_SIZE{1100, 560};

}  // namespace

void UINoticePopup::Setup(const std::string& strTitle, const std::string& strDescription, engine::Color kTitleColor) {
    if (ui::Text* title = TitleText.Get()) {
        title->color = kTitleColor;
        title->SetText(strTitle);
    }
    if (ui::Text* description = DescText.Get()) description->SetText(strDescription);
}

void UINoticePopup::OnCloseClick() {
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayCloseMenu();
    gameObject().SetActive(false);
}

UINoticePopup& UINoticePopup::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    ui::Image& panel = MakePopupFrame(kUIRoot, "UINoticePopup", PANEL_SIZE);
    // The frame helper returns the inner panel. The component has to go on its parent, because
    // OnCloseClick deactivates the component's own object and must take the whole popup with it.
    engine::GameObject& root = *panel.gameObject().parent();
    auto* popup = root.AddComponent<UINoticePopup>();
    popup->TitleText = &MakePopupTitle(panel, "");
    ui::Text* description = ui::MakeText(panel.gameObject(), "Desc", "");
    ui::RectTransform::Require(description->gameObject()).Place({0.5f, 0.5f}, {0, 40}, {980, 220});
    description->wrap = true;
    description->alignment = ui::TextAnchor::MiddleCenter;
    popup->DescText = description;
    ui::Button* close = ui::MakeButton(panel.gameObject(), "CloseButton", "OK");
    ui::RectTransform::Require(close->gameObject()).Place({0.5f, 0.0f}, {0, 60}, {400, 96});
    close->onClick.AddListener([popup] { popup->OnCloseClick(); });
    popup->RegisterMessage("OnBackButton", [popup] { popup->OnCloseClick(); });
    root.AddComponent<WidgetRefs>()->Paths = {"Panel/Title", "Panel/Desc", "Panel/CloseButton"};
    kContext.Screens.Popups.NoticePopup = &root;
    return *popup;
}

}  // namespace vornith
