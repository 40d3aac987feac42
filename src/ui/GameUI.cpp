#include "ui/GameUI.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UIBuilder.h"
#include "session/Session.h"
#include "session/UIDebug.h"
#include "session/UILoginMenu.h"
#include "ui/UIChangeNickname.h"
#include "ui/UIClickGate.h"
#include "ui/UIGameHUD.h"
#include "ui/UIGameMode.h"
#include "ui/UIGameResults.h"
#include "ui/UIInfoBaloons.h"
#include "ui/UILevelUp.h"
#include "ui/UIMain.h"
#include "ui/UINoticePopup.h"
#include "ui/UIOptions.h"
#include "ui/UIRespawnMenu.h"
#include "ui/UISpinner.h"
#include "ui/UIWaitingPopup.h"
#include "ui/UIWhatsNew.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace {

// Over the match's own canvases (the slot bar, the help panel), under the session's rejection screens.
constexpr int UI_ROOT_SORT_ORDER = 50;

}  // namespace

GameUI::GameUI(engine::Component& kOwner, GameData& kData, ProfileSync& kProfile, Session& kSession, Match& kMatch)
    : m_kOwner(kOwner), m_kScreens(kOwner), m_kContext{m_kScreens, kData,  kProfile,
                                                       kSession,   kMatch, std::make_shared<UIClickGate>(),
                                                       kOwner} {}

void GameUI::Awake() {
    engine::GameObject& root =
        engine::ui::MakeCanvas(m_kOwner.gameObject().scene(), UI_ROOT, UI_ROOT_SORT_ORDER)->gameObject();
    m_kScreens.SetUIRoot(root);
    // Screens in the registry's order: menus first (login, results, main, chest opening, level-up), then panels.
    BuildLoginMenu(root);
    UIGameResults& results = UIGameResults::Build(root, m_kContext);
    UIMain& menu = UIMain::Build(root, m_kContext);
    UILevelUp::Build(root, m_kContext);
    UIOptions::Build(root, m_kContext);
    UIGameMode::Build(root, m_kContext);
    // The match's layer, then the respawn screen over it.
    m_pGameHUD = &UIGameHUD::Build(root, m_kContext);
    m_pRespawnUI = &UIRespawnMenu::Build(root, m_kContext);
    results.SetScoreSource(m_pGameHUD.Get());

    // Popups after the screens: later children draw over earlier ones, and the message popup over every dialog.
    UINoticePopup::Build(root, m_kContext);
    UIChangeNickname::Build(root, m_kContext);
    UIWhatsNew& whatsNew = UIWhatsNew::Build(root, m_kContext.Profile, menu);
    m_kScreens.Popups.WhatsNewPopup = &whatsNew.gameObject();
    UIInfoBaloons& balloons = UIInfoBaloons::Build(root);
    m_kScreens.Popups.InfoBaloons = &balloons.gameObject();
    balloons.RegisterMessage("HideBaloons", [&balloons] { balloons.HideAll(); });
    menu.InfoBaloons = &balloons;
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

void GameUI::Update() {
    engine::World& world = m_kOwner.world();
    if (world.HasService<engine::Input>() && world.GetService<engine::Input>().GetKeyDown(engine::KeyCode::Escape))
        m_kScreens.OnBackButtonManager();
}

void GameUI::OnDestroy() {
    engine::Scene& scene = m_kOwner.gameObject().scene();
    // A scene that ends takes every object in turn, newest first: the screens are gone already.
    if (engine::GameObject* root = UIRoot(); root && !scene.tearingDown()) scene.DestroyImmediate(root);
}

void GameUI::ShowWhatsNewpopup() {
    if (engine::GameObject* popup = m_kScreens.Popups.WhatsNewPopup.Get())
        if (UIWhatsNew* gift = popup->GetComponent<UIWhatsNew>()) gift->Show();
}

}  // namespace vornith
