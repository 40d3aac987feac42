#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "ui/ScreenManager.h"
#include "ui/UIContext.h"
#include "ui/UIInfoBaloons.h"
#include "ui/UIWhatsNew.h"

namespace vornith {

class UIGameHUD;
class UIRespawnMenu;

// The interface subsystem of the session controller: the interface root, every screen built on it in the order
// of the screen registry, and the screen manager that switches them.
class GameUI {
public:
    static constexpr const char* UI_ROOT = "UIRoot";

    GameUI(engine::Component& kOwner, GameData& kData, ProfileSync& kProfile, Session& kSession, Match& kMatch);

    // Builds the root canvas and every screen, then hides them all.
    void Awake();
    // Each frame, first thing of the controller's update: the back key.
    void Update();
    // The controller goes: its screens go with it, at once, for they show and call what it owns.
    void OnDestroy();
    // Each frame, beside the player's input: the panel trick.
    void UpdatePanels() { m_kScreens.UpdatePanels(); }

    ScreenManager& Screens() { return m_kScreens; }
    const ScreenManager& Screens() const { return m_kScreens; }
    UIContext& Context() { return m_kContext; }
    // The interface root; its direct children are the screens that hear the back key, in their order.
    engine::GameObject* UIRoot() const { return m_kScreens.UIRoot.Get(); }
    // The gift popup after an update: off and on, then told it is shown.
    void ShowWhatsNewpopup();
    // The match HUD (not a menu: it shows exactly while the local hero plays) and the respawn screen over it.
    UIGameHUD* GameHUD() const { return m_pGameHUD.Get(); }
    UIRespawnMenu* RespawnUI() const { return m_pRespawnUI.Get(); }

private:
    // First of all screens; with the developer switch it carries the server selector.
    void BuildLoginMenu(engine::GameObject& kRoot);

    engine::Component& m_kOwner;
    ScreenManager m_kScreens;
    UIContext m_kContext;
    engine::Handle<UIGameHUD> m_pGameHUD;
    engine::Handle<UIRespawnMenu> m_pRespawnUI;
};

}  // namespace vornith
