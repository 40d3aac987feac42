#include "ui/GameUI.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/UIBuilder.h"
#include "ui/UIGameHUD.h"
#include "ui/UIMain.h"
#include "ui/UIRespawnMenu.h"
#include "ui/UIWaitingPopup.h"

namespace vornith {

namespace {

// Over the match's own canvases (the slot bar, the help panel), under the session's rejection screens.
constexpr int UI_ROOT_SORT_ORDER = 50;

}  // namespace

GameUI::GameUI(engine::Component& kOwner, GameData& kData, ProfileSync& kProfile, Session& kSession, Match& kMatch)
    : m_kOwner(kOwner), m_kScreens(kOwner), m_kContext{m_kScreens, kData, kProfile, kSession, kMatch, kOwner} {}

void GameUI::Awake() {
    engine::GameObject& root =
        engine::ui::MakeCanvas(m_kOwner.gameObject().scene(), UI_ROOT, UI_ROOT_SORT_ORDER)->gameObject();
    m_pUIRoot = engine::Handle<engine::GameObject>(&root);
    // Screens in the registry's order: menus first (login, results, main, chest opening, level-up), then panels.
    UIMain::Build(root, m_kContext);
    // The match's layer, then the respawn screen over it.
    m_pGameHUD = &UIGameHUD::Build(root, m_kContext);
    m_pRespawnUI = &UIRespawnMenu::Build(root, m_kContext);

    // Popups after the screens: later children draw over earlier ones.
    m_kScreens.SetWaitingPopup(UIWaitingPopup::Build(root, m_kScreens));
    m_kScreens.HideAll();
}

void GameUI::Update() { m_kScreens.UpdatePanels(); }

}  // namespace vornith
