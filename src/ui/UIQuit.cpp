/*
 * Asks for confirmation before the application quits. Build lays the dialog out hidden; one button
 * hands over to the platform service, the other plays the close sound and deactivates the root.
 * That active flag is the only open state, and IsShown reads it.
 */
#include "ui/UIQuit.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "ui/ScreenParts.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;
using namespace screenparts;

void UIQuit::OnQuitClick() {
    // Without a platform service the click has no effect and the dialog stays open.
    if (world().HasService<engine::Platform>()) world().GetService<engine::Platform>().Quit();
}

void UIQuit::OnCloseClick() {
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayCloseMenu();
    gameObject().SetActive(false);
}

UIQuit& UIQuit::Build(engine::GameObject& kParent) {
    engine::GameObject& root = ui::MakeRect(kParent, "QuitMenu")->gameObject();
    Dimmer(root, "Dimmer");
    ui::Image* panel = ui::MakePanel(root, "Panel");
    Place(panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {760, 400});
    engine::GameObject& box = panel->gameObject();
    ui::Text& title =
        Label(box, "Title", "Leave the arena?", {0.5f, 1.0f}, {0, -40}, {660, 70}, ui::Theme::Default().titleFontSize);
    title.color = ui::Theme::Default().title;
    title.SetBold(true);
    Label(box, "Desc", "Your progress is kept on the server.", {0.5f, 0.5f}, {0, 30}, {660, 60}, 30);
    // The component goes on the root, not on the panel, so closing hides the dimmer as well.
    auto* quit = root.AddComponent<UIQuit>();
    Button(box, "QuitButton", "Quit", {0.5f, 0.0f}, {-170, 48}, {300, 96}).onClick.AddListener([quit] {
        quit->OnQuitClick();
    });
    Button(box, "CloseButton", "Stay", {0.5f, 0.0f}, {170, 48}, {300, 96}, ui::ButtonStyle::Secondary)
        .onClick.AddListener([quit] { quit->OnCloseClick(); });
    root.AddComponent<ui::Animation>()->AddClip(ui::PopInClip());
    root.SetActive(false);
    return *quit;
}

}  // namespace vornith
