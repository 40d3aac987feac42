/*
 * Builds the panel that offers one button per game mode, and closes it again. Build makes a button
 * for each entry of MODES, gives it its tier data, registers the panel's messages and leaves it
 * hidden. OnShow tells the buttons to refresh, while the close button and the back button both end
 * in OnCloseClick, which asks the screen manager to close the panel.
 */
#include "ui/UIGameMode.h"

#include <string>

#include "audio/AudioManager.h"
#include "data/GameData.h"
#include "engine/core/World.h"
#include "net/EnumNames.h"
#include "ui/ScreenManager.h"
#include "ui/ScreenParts.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;
using namespace screenparts;

// Includes switched-off buttons, because Build matches the result with MODES by position.
std::vector<UIGameRoomButton*> UIGameMode::RoomButtons() const {
    std::vector<UIGameRoomButton*> buttons;
    if (engine::GameObject* container = ModesContainer.Get()) container->GetComponentsInChildren(buttons, true);
    return buttons;
}

void UIGameMode::OnShow() {
    if (engine::GameObject* container = ModesContainer.Get())
        for (engine::GameObject* child : container->children()) child->SendMessage("Refresh");
}

void UIGameMode::OnCloseClick() {
    // Without an audio manager the panel closes silently.
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayCloseMenu();
    m_kContext.Screens.ClosePanel(gameObject());
}

void UIGameMode::OnBackButton() {
    // While an overlay is open, a back press leaves this panel alone.
    if (m_kContext.Screens.IsAnyOverlayOpen()) return;
    OnCloseClick();
}

UIGameMode& UIGameMode::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UIGameMode")->gameObject();
    auto* panel = root.AddComponent<UIGameMode>(kContext);
    Dimmer(root, "Dimmer");
    ui::Image* box = ui::MakePanel(root, "Panel");
    Place(box->gameObject(), {0.5f, 0.5f}, {0, 0}, {1800, 860});
    engine::GameObject& frame = box->gameObject();
    ui::Text& title = Label(frame, "Title", "Choose a game mode", {0.5f, 1.0f}, {0, -30}, {1200, 80},
                            ui::Theme::Default().titleFontSize);
    title.color = ui::Theme::Default().title;
    title.SetBold(true);
    IconButton(frame, "CloseButton", "ui/close", {1.0f, 1.0f}, {-24, -24}, 96).onClick.AddListener([panel] {
        panel->OnCloseClick();
    });
    engine::GameObject& container = ui::MakeRect(frame, "ModesContainer")->gameObject();
    Place(container, {0.5f, 0.0f}, {0, 60}, {1740, 600});
    panel->ModesContainer = &container;
    std::vector<std::string> paths = {"Panel/CloseButton", "Panel/Title"};
    const float fStep = 348.0f;
    for (size_t i = 0; i < std::size(MODES); ++i) {
        const std::string name(EnumName(MODES[i]));
        UIGameRoomButton& button = UIGameRoomButton::Build(container, kContext, name, static_cast<uint32_t>(1000 + i));
        // Subtracting 2 centres five buttons: -696, -348, 0, 348 and 696. At 320 wide they leave
        // gaps of 28.
        Place(button.gameObject(), {0.5f, 0.5f}, {(static_cast<float>(i) - 2.0f) * fStep, 0}, {320, 560});
        // The empty part adds the path of the button itself, the others those of its texts.
        for (const char* part : {"", "/TitleText", "/DescText", "/UsersOnlineText"})
            paths.push_back("Panel/ModesContainer/" + name + part);
    }
    // Every button, switched-off ones too, takes its mode's record in order.
    const std::vector<UIGameRoomButton*> buttons = panel->RoomButtons();
    // Stops at the shorter list, so neither is read past its end.
    for (size_t i = 0; i < buttons.size() && i < std::size(MODES); ++i)
        buttons[i]->Setup(kContext.Data.GetTierData(MODES[i]));
    panel->RegisterMessage("OnShow", [panel] { panel->OnShow(); });
    panel->RegisterMessage("OnBackButton", [panel] { panel->OnBackButton(); });
    root.AddComponent<ui::Animation>()->AddClip(ui::PopInClip());
    root.AddComponent<WidgetRefs>()->Paths = std::move(paths);
    kContext.Screens.Register(*panel, true);
    root.SetActive(false);
    return *panel;
}

}  // namespace vornith
