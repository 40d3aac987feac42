/*
 * Shows the gift popup and changes the gem count in the main menu while it is open. A flag records
 * that the popup is holding the gift back; showing sets it, and closing or being switched off
 * clears it. The collect button and the back button share one way out.
 */
#include "ui/UIWhatsNew.h"

#include "audio/AudioManager.h"
#include "data/ProfileSync.h"
#include "engine/core/World.h"
#include "ui/ScreenParts.h"
#include "ui/UIMain.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;
using namespace screenparts;

void UIWhatsNew::Show() {
    // If the popup is already open, switching it off first lets OnDisable finish the earlier
    // showing, which is why the flag is set at the end and not before this.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
    clickedClose = false;
    // Just the displayed count drops, not the stored balance: with 250 gems stored the menu shows
    // 150.
    if (UIMain* menu = m_pMenu.Get()) menu->UpdateHardCurrency(m_kProfile.Player().HardCurrency - GIFT_GEMS, false);
    m_bHeld = true;
}

void UIWhatsNew::OnCloseClick() {
    clickedClose = true;
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayCloseMenu();
    // The gems arrive with the counter's bump; the stored balance is set first, as the flying feedback does.
    m_bHeld = false;
    m_kProfile.Player().HardCurrency += GIFT_GEMS;
    if (UIMain* menu = m_pMenu.Get()) menu->UpdateHardCurrency(m_kProfile.Player().HardCurrency, true);
    gameObject().SetActive(false);
}

void UIWhatsNew::OnDisable() {
    // Also covers being switched off before it was ever shown.
    if (!m_bHeld) return;
    m_bHeld = false;
    if (UIMain* menu = m_pMenu.Get()) menu->UpdateHardCurrency(m_kProfile.Player().HardCurrency + GIFT_GEMS, false);
}

UIWhatsNew& UIWhatsNew::Build(engine::GameObject& kUIRoot, ProfileSync& kProfile, UIMain& kMenu) {
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UIWhatsNew")->gameObject();
    Dimmer(root, "Dimmer");
    ui::Image* panel = ui::MakePanel(root, "Panel");
    Place(panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 560});
    engine::GameObject& box = panel->gameObject();
    ui::Text& title =
        Label(box, "Title", "What's new", {0.5f, 1.0f}, {0, -36}, {780, 70}, ui::Theme::Default().titleFontSize);
    title.color = ui::Theme::Default().title;
    title.SetBold(true);
    ui::Text* desc = ui::MakeText(box, "Desc",
                                  "The arena was rebuilt for this version. Thank you for playing: "
                                  "here are 100 gems to spend as you like!");
    Place(desc->gameObject(), {0.5f, 1.0f}, {0, -130}, {780, 130});
    desc->alignment = ui::TextAnchor::MiddleCenter;
    engine::GameObject& gems =
        Icon(box, "GemsPos", "currency/gems", {0.5f, 0.5f}, {-70, -50}, {96, 96}, ui::Theme::Default().gems)
            .gameObject();
    ui::Text& amount = Label(box, "Amount", "100", {0.5f, 0.5f}, {50, -50}, {140, 80}, 48, ui::TextAnchor::MiddleLeft);
    amount.color = ui::Theme::Default().gems;
    amount.SetBold(true);
    auto* popup = root.AddComponent<UIWhatsNew>(kProfile, kMenu);
    popup->GemsPos = &gems;
    // The button and the component sit under the same root, so the captured pointer is good for as
    // long as the button can be clicked.
    Button(box, "CloseButton", "Collect", {0.5f, 0.0f}, {0, 40}, {360, 96}).onClick.AddListener([popup] {
        popup->OnCloseClick();
    });
    popup->RegisterMessage("OnBackButton", [popup] { popup->OnCloseClick(); });
    root.AddComponent<ui::Animation>()->AddClip(ui::PopInClip());
    root.AddComponent<WidgetRefs>()->Paths = {"Panel/Title", "Panel/Desc", "Panel/Amount", "Panel/CloseButton"};
    // Nothing is held yet, so this switch-off leaves the menu's count alone.
    root.SetActive(false);
    return *popup;
}

}  // namespace vornith
