/*
 * Builds and drives the panel for a dead local hero. UpdateTimer shows the countdown and unlocks
 * the respawn button; a click or a negative count both end in Request, which hides the panel,
 * marks the request and sends it through Combat. Update closes the panel and clears that mark once
 * the hero is no longer dead in play. Combat and Match are held by reference, so Reachable is
 * checked before either is used.
 */
#include "match/RespawnMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIBuilder.h"
#include "hero/Hero.h"
#include "match/Combat.h"
#include "match/Match.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

// Over the match, under the session's own screens.
constexpr int RESPAWN_CANVAS_SORT_ORDER = 50;
constexpr engine::Vector2 PANEL_SIZE{760, 420};
constexpr engine::Vector2 BUTTON_SIZE{320, 96};

}  // namespace

RespawnMenu::RespawnMenu(engine::Component& kOwner, Combat& kCombat, Match& kMatch)
    : m_pOwner(&kOwner), m_kCombat(kCombat), m_kMatch(kMatch) {}

RespawnMenu* RespawnMenu::Build(engine::Scene& kScene, engine::Component& kOwner, Combat& kCombat, Match& kMatch) {
    engine::GameObject& canvas = ui::MakeCanvas(kScene, "RespawnCanvas", RESPAWN_CANVAS_SORT_ORDER)->gameObject();
    ui::Image* panel = ui::MakePanel(canvas, std::string(NAME));
    ui::RectTransform::Require(panel->gameObject()).Place({0.5f, 0.5f}, {0, 0}, PANEL_SIZE);
    engine::GameObject& root = panel->gameObject();
    auto* menu = root.AddComponent<RespawnMenu>(kOwner, kCombat, kMatch);

    ui::Text* title = ui::MakeText(root, "Title", "You died", ui::TextRole::Title);
    ui::RectTransform::Require(title->gameObject()).Place({0.5f, 1.0f}, {0, -70}, {680, 80});
    ui::Text* timer = ui::MakeText(root, "TimerText", std::string(TIMER_TEXT));
    ui::RectTransform::Require(timer->gameObject()).Place({0.5f, 0.5f}, {0, 30}, {680, 70});
    menu->TimerText = timer;

    ui::Button* respawn = ui::MakeButton(root, "RespawnButton", "Respawn");
    // The centres are 360 apart and each button is 320 wide, which leaves a gap of 40.
    ui::RectTransform::Require(respawn->gameObject()).Place({0.5f, 0.0f}, {-180, 60}, BUTTON_SIZE);
    // The raw pointer relies on the menu living on the panel that is the parent of both buttons.
    respawn->onClick.AddListener([menu] { menu->OnRespawnClick(); });
    menu->RespawnButton = respawn;
    ui::Button* leave = ui::MakeButton(root, "LeaveButton", "Leave", ui::ButtonStyle::Secondary);
    ui::RectTransform::Require(leave->gameObject()).Place({0.5f, 0.0f}, {180, 60}, BUTTON_SIZE);
    leave->onClick.AddListener([menu] { menu->OnLeaveClick(); });
    menu->LeaveButton = leave;

    root.SetActive(false);
    return menu;
}

void RespawnMenu::Show() {
    // The button waits for the server's countdown to run out.
    if (ui::Button* button = RespawnButton.Get()) button->interactable = false;
    if (ui::Text* text = TimerText.Get()) text->SetText(std::string(TIMER_TEXT));
    gameObject().SetActive(true);
}

void RespawnMenu::Hide() { gameObject().SetActive(false); }

void RespawnMenu::UpdateTimer(int iSeconds) {
    // The label runs one ahead of the count: 3 shows 4, 0 shows 1, and below zero shows 0. The
    // button already works at 0, one step before the automatic request.
    const int iShown = iSeconds < 0 ? 0 : iSeconds + 1;
    if (ui::Text* text = TimerText.Get()) text->SetText(std::string(TIMER_TEXT) + std::to_string(iShown));
    if (ui::Button* button = RespawnButton.Get()) button->interactable = iSeconds <= 0;
    if (iSeconds >= 0) return;
    Request();
}

void RespawnMenu::OnRespawnClick() { Request(); }

void RespawnMenu::Request() {
    Hide();
    // The mark is set even when the owner is gone and nothing can be sent.
    m_bRequested = true;
    if (Reachable()) m_kCombat.SendRespawnRequest();
}

void RespawnMenu::OnLeaveClick() {
    Hide();
    if (Reachable()) m_kMatch.LeaveMatch();
}

void RespawnMenu::Update() {
    // A missing owner gives no hero, which closes the menu just as a living hero does.
    const Hero* hero = Reachable() ? m_kMatch.LocalHero() : nullptr;
    if (hero && hero->IsPlaying && hero->IsDead()) return;
    Hide();
    ResetRequest();
}

}  // namespace vornith
