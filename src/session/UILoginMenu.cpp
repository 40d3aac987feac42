/*
 * Shows the connecting notice and gives up on a login that takes too long. The parts share
 * waitConnectTimer: enabling the screen or calling ShowConnecting sets it to zero, Update adds to
 * it while the notice is visible, and passing a limit makes the session disconnect. Build
 * assembles the screen hidden, so the wait begins when someone activates it.
 */
#include "session/UILoginMenu.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIBuilder.h"
#include "net/GameClient.h"
#include "session/Session.h"
#include "session/UIServerButton.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

constexpr float TITLE_FONT_SIZE = 128;
constexpr float SERVER_BUTTON_WIDTH = 300;
constexpr float SERVER_BUTTON_GAP = 20;

// Lays the buttons out from left to right in the order of SERVERS, so a new entry there also
// widens the row.
void BuildServerSelector(engine::GameObject& kRoot, engine::Component& kOwner, Session& kSession) {
    constexpr GameClient::Servers SERVERS[] = {GameClient::Servers::Local, GameClient::Servers::LocalSBS,
                                               GameClient::Servers::LocalCasa, GameClient::Servers::Development,
                                               GameClient::Servers::Live};
    constexpr int COUNT = static_cast<int>(std::size(SERVERS));
    ui::RectTransform* row = ui::MakeRect(kRoot, "ServerButtons");
    // Five buttons and four gaps: 5 * 300 + 4 * 20 = 1580.
    row->Place({0.5f, 0.0f}, {0, 160}, {COUNT * SERVER_BUTTON_WIDTH + (COUNT - 1) * SERVER_BUTTON_GAP, 96});
    for (int i = 0; i < COUNT; ++i) {
        // Steps of 320 put the last button at 1280, and it ends at 1580, the row's right edge.
        const float x = i * (SERVER_BUTTON_WIDTH + SERVER_BUTTON_GAP);
        // Just the first button gets the default flag; in its Start it sets the markers for the
        // whole row.
        UIServerButton::Build(row->gameObject(), kOwner, kSession, SERVERS[i], i == 0)
            .Place({0.0f, 0.5f}, {x, 0}, {SERVER_BUTTON_WIDTH, 96});
    }
}

}  // namespace

void UILoginMenu::Start() {
    if (ConnectingStuff) ConnectingStuff->SetActive(true);
    if (VersionText)
        VersionText->SetText(std::string(NOTICE_LINE) + " - version " + std::string(GameClient::CLIENT_VERSION_NAME));
}

void UILoginMenu::OnEnable() { RestartWait(); }

// Shows the notice as well as clearing the timer, because Update counts only while the notice is
// visible.
void UILoginMenu::RestartWait() {
    if (ConnectingStuff) ConnectingStuff->SetActive(true);
    waitConnectTimer = 0.0f;
}

void UILoginMenu::ShowConnecting() {
    RestartWait();
    // The session may be read only while its owner lives; without it the old text stays.
    if (ConnectingText && m_pOwner)
        ConnectingText->SetText(m_kSession.LoadingGoogleData ? "Loading Google Data ..." : "Connecting ...");
}

void UILoginMenu::Update() {
    // A hidden notice stops the count without clearing it.
    if (!m_pOwner || !ConnectingStuff || !ConnectingStuff->activeInHierarchy()) return;
    waitConnectTimer += world().time().deltaTime;
    // The longer limit holds even with a connection up, for a login that hangs after connecting.
    // Without one, the branch below fires first: at 2.1 seconds an unconnected session is dropped,
    // while a connected one has until 5.
    if (waitConnectTimer > LOGIN_TIMEOUT) {
        engine::Log("disconnecting for waitConnectTimer");
    } else if (waitConnectTimer > NOT_CONNECTED_TIMEOUT && !m_kSession.IsConnected()) {
        engine::Log("disconnecting for waitConnectTimer because not connected");
    } else {
        return;
    }
    // The disconnect shows "connecting" again, which restarts the wait; this keeps it from firing every frame
    // when it does not (no connection object yet).
    waitConnectTimer = 0.0f;
    m_kSession.Disconnect(false);
}

UILoginMenu& UILoginMenu::Build(engine::GameObject& kUIRoot, engine::Component& kOwner, Session& kSession,
                                bool bServerSelector) {
    const ui::Theme& theme = ui::Theme::Default();
    ui::Image* backdrop = ui::MakeImage(kUIRoot, "UILoginMenu", engine::Color::FromHex("#141922"));
    engine::GameObject& root = backdrop->gameObject();
    ui::RectTransform::Require(root).Stretch();
    auto* menu = root.AddComponent<UILoginMenu>(kOwner, kSession);

    ui::Text* title = ui::MakeText(root, "Title", "VORNITH", ui::TextRole::Title);
    ui::RectTransform::Require(title->gameObject()).Place({0.5f, 1.0f}, {0, -200}, {1200, 180});
    title->SetFontSize(TITLE_FONT_SIZE);
    title->SetBold(true);
    title->alignment = ui::TextAnchor::MiddleCenter;
    ui::Text* subtitle = ui::MakeText(root, "Subtitle", "Arena of wizards");
    ui::RectTransform::Require(subtitle->gameObject()).Place({0.5f, 1.0f}, {0, -390}, {1000, 70});
    subtitle->alignment = ui::TextAnchor::MiddleCenter;
    subtitle->SetFontSize(40);

    ui::RectTransform* connecting = ui::MakeRect(root, "ConnectingStuff");
    connecting->Place({0.5f, 0.5f}, {0, -20}, {760, 96});
    ui::Image* wheel = ui::MakeImage(connecting->gameObject(), "Wheel", theme.title, "spinner");
    ui::RectTransform& wheelRect = ui::RectTransform::Require(wheel->gameObject());
    // With the pivot set to the middle below, x = 48 is half the wheel's width, so it covers 0 to
    // 96 and turns about its own centre. The text starts at 120 and, 640 wide, ends at the row's
    // 760.
    wheelRect.Place({0.0f, 0.5f}, {48, 0}, {96, 96});
    wheelRect.pivot = {0.5f, 0.5f};
    wheel->raycastTarget = false;
    ui::Text* text = ui::MakeText(connecting->gameObject(), "ConnectingText", "Connecting ...");
    ui::RectTransform::Require(text->gameObject()).Place({0.0f, 0.5f}, {120, 0}, {640, 80});
    text->alignment = ui::TextAnchor::MiddleLeft;
    text->SetFontSize(40);

    // Empty until Start fills in the notice and the version.
    ui::Text* version = ui::MakeText(root, "VersionText", "");
    ui::RectTransform::Require(version->gameObject()).Place({0.5f, 0.0f}, {0, 50}, {1400, 60});
    version->alignment = ui::TextAnchor::MiddleCenter;
    version->SetFontSize(28);
    version->color = theme.body.WithAlpha(0.7f);

    // Until these handles are set, the menu's methods skip the parts they would touch.
    menu->ConnectingStuff = engine::Handle<engine::GameObject>(&connecting->gameObject());
    menu->ConnectingText = engine::Handle<ui::Text>(text);
    menu->VersionText = engine::Handle<ui::Text>(version);
    if (bServerSelector) BuildServerSelector(root, kOwner, kSession);
    // Activating the root later runs OnEnable, which starts the wait from zero.
    root.SetActive(false);
    return *menu;
}

}  // namespace vornith
