/*
 * Shows the dead player a countdown and a way out of the match. Show opens the menu with a blank
 * timer, UpdateTimer is fed the remaining seconds, and once they drop below zero it sends the
 * respawn request and hides the menu. Leaving hides it too, and Update closes it whenever the
 * local hero is no longer both playing and dead.
 */
#include "ui/UIRespawnMenu.h"

#include <string>

#include "engine/ui/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "ui/ScreenManager.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

constexpr engine::Vector2 PANEL_SIZE{760, 440};
constexpr engine::Vector2 BUTTON_SIZE{320, 96};
// A veil over the arena so the panel reads as the one thing that matters now.
constexpr engine::Color VEIL{0.05f, 0.02f, 0.03f, 0.45f};

}  // namespace

UIRespawnMenu& UIRespawnMenu::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UIRespawnMenu")->gameObject();
    auto* menu = root.AddComponent<UIRespawnMenu>(kContext);
    ui::Image* veil = ui::MakeImage(root, "Veil", VEIL);
    ui::RectTransform::Require(veil->gameObject()).Stretch();

    ui::Image* panel = ui::MakePanel(root, "Panel");
    engine::GameObject& box = panel->gameObject();
    ui::RectTransform::Require(box).Place({0.5f, 0.5f}, {0, 40}, PANEL_SIZE);
    ui::Image* skull = ui::MakeImage(box, "Icon", ui::Theme::Default().title, "fx/skull");
    ui::RectTransform::Require(skull->gameObject()).Place({0.5f, 1.0f}, {0, -70}, {88, 88});
    // The skull is decoration and must not catch pointer input.
    skull->raycastTarget = false;
    ui::Text* dead = ui::MakeText(box, "DeadText", std::string(DEAD_TEXT), ui::TextRole::Title);
    ui::RectTransform::Require(dead->gameObject()).Place({0.5f, 1.0f}, {0, -160}, {680, 70});
    menu->DeadText = dead;
    ui::Text* timer = ui::MakeText(box, "ResTimerText", std::string(TIMER_TEXT));
    ui::RectTransform::Require(timer->gameObject()).Place({0.5f, 0.5f}, {0, -30}, {680, 60});
    menu->ResTimerText = timer;

    ui::Button* respawn = ui::MakeButton(box, "RespawnButton", "Respawn");
    ui::RectTransform::Require(respawn->gameObject()).Place({0.5f, 0.0f}, {-180, 60}, BUTTON_SIZE);
    respawn->onClick.AddListener([menu] { menu->OnRespawnClick(); });
    // Coming back is the countdown's: nothing opens the button again.
    respawn->interactable = false;
    menu->RespawnButton = respawn;
    ui::Button* leave = ui::MakeButton(box, "LeaveButton", "Leave", ui::ButtonStyle::Secondary);
    ui::RectTransform::Require(leave->gameObject()).Place({0.5f, 0.0f}, {180, 60}, BUTTON_SIZE);
    leave->onClick.AddListener([menu] { menu->OnLeaveClick(); });
    menu->LeaveButton = leave;

    // The clip is attached to the panel instead of the root, so the veil does not pop in with it.
    box.AddComponent<ui::Animation>()->AddClip(ui::PopInClip());
    root.AddComponent<WidgetRefs>()->Paths = {"Panel/DeadText", "Panel/ResTimerText", "Panel/RespawnButton",
                                              "Panel/LeaveButton"};
    // A popup of the screen manager: hiding everything hides it, and it never counts as an overlay.
    kContext.Screens.Popups.RespawnUI = &root;
    root.SetActive(false);
    return *menu;
}

void UIRespawnMenu::Show() {
    // Clears the number left from the previous death, which would otherwise show until the first
    // UpdateTimer.
    if (ui::Text* text = ResTimerText.Get()) text->SetText(std::string(TIMER_TEXT));
    gameObject().SetActive(true);
}

void UIRespawnMenu::Hide() { gameObject().SetActive(false); }

void UIRespawnMenu::UpdateTimer(float fSeconds) {
    // Truncating and adding one shows the second in progress: 2.4 gives 3, and 0.0 still gives 1.
    // Only a negative value shows 0, and that same call sends the request.
    const int iShown = fSeconds < 0.0f ? 0 : static_cast<int>(fSeconds) + 1;
    if (ui::Text* text = ResTimerText.Get()) text->SetText(std::string(TIMER_TEXT) + std::to_string(iShown));
    if (fSeconds < 0.0f) RequestRespawn();
}

void UIRespawnMenu::OnRespawnClick() {
    const ui::Button* button = RespawnButton.Get();
    // The flag is tested here as well, so a direct call obeys the same rule as a click. Build
    // turns it off, which leaves respawning to the countdown.
    if (button && button->interactable) RequestRespawn();
}

void UIRespawnMenu::RequestRespawn() {
    m_kContext.TheMatch.TheCombat().SendRespawnRequest();
    Hide();
}

void UIRespawnMenu::OnLeaveClick() {
    m_kContext.TheMatch.LeaveMatch();
    Hide();
}

void UIRespawnMenu::Update() {
    const Hero* hero = m_kContext.TheMatch.LocalHero();
    // A missing hero counts as a reason to close, so the menu does not outlast the hero it belongs
    // to.
    if (hero && hero->IsPlaying && hero->IsDead()) return;
    Hide();
}

}  // namespace vornith
