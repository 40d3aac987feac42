#include "ui/GameUI.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/UIBuilder.h"
#include "session/Session.h"
#include "session/UIDebug.h"
#include "session/UILoginMenu.h"
#include "ui/UIMain.h"
#include "ui/UISpinner.h"
#include "ui/UIWaitingPopup.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace {

// Over the match's own canvases (the slot bar, the help panel), under the session's rejection screens.
constexpr int UI_ROOT_SORT_ORDER = 50;

}  // namespace

GameUI::GameUI(engine::Component& kOwner, GameData& kData, ProfileSync& kProfile, Session& kSession, Match& kMatch)
    : m_kOwner(kOwner), m_kScreens(kOwner), m_kContext{m_kScreens, kData, kProfile, kSession, kMatch} {}

void GameUI::Awake() {
    engine::GameObject& root =
        engine::ui::MakeCanvas(m_kOwner.gameObject().scene(), UI_ROOT, UI_ROOT_SORT_ORDER)->gameObject();
    m_pUIRoot = engine::Handle<engine::GameObject>(&root);
    // Screens in the registry's order: menus first (login, results, main, chest opening, level-up), then panels.
    BuildLoginMenu(root);
    UIMain::Build(root, m_kContext);

    // Popups after the screens: later children draw over earlier ones.
    m_kScreens.SetWaitingPopup(UIWaitingPopup::Build(root, m_kScreens));
    // The developer's overlay over everything.
    if (UIDebug* debug = UIDebug::Build(root, m_kOwner, m_kContext.TheSession))
        debug->gameObject().AddComponent<WidgetRefs>()->Paths = {
            "ShowButton",           "DebugView/HideButton",  "DebugView/FPSText",
            "DebugView/CheatInput", "DebugView/CheatButton", "DebugView/ClearDataButton"};
    m_kScreens.HideAll();
}

void GameUI::BuildLoginMenu(engine::GameObject& kRoot) {
    Session& session = m_kContext.TheSession;
    const bool bServerSelector = session.DEBUG_ENABLED;
    UILoginMenu& login = UILoginMenu::Build(kRoot, m_kOwner, session, bServerSelector);
    m_kScreens.Register(login, false);
    login.gameObject().Find("ConnectingStuff/Wheel")->AddComponent<UISpinner>();
    std::vector<std::string> paths = {"ConnectingStuff/ConnectingText", "VersionText"};
    if (bServerSelector)
        for (const char* szServer :
             {"ServerLocal", "ServerLocalSBS", "ServerLocalCasa", "ServerDevelopment", "ServerLive"})
            paths.push_back(std::string("ServerButtons/") + szServer);
    login.gameObject().AddComponent<WidgetRefs>()->Paths = std::move(paths);
}

void GameUI::Update() { m_kScreens.UpdatePanels(); }

}  // namespace vornith
