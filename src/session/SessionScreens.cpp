#include "session/SessionScreens.h"

#include "engine/core/Scene.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UIBuilder.h"
#include "session/Session.h"

namespace vornith {

namespace ui = engine::ui;
using engine::Vector2;

namespace {

constexpr int SESSION_CANVAS_SORT_ORDER = 100;

// A full-screen dimmer that also keeps taps away from what lies under the screen.
engine::GameObject& MakeScreen(engine::GameObject& canvas, const char* name) {
    ui::Image* dim = ui::MakeImage(canvas, name, engine::Color(0, 0, 0, 0.6f));
    ui::RectTransform::Require(dim->gameObject()).Stretch();
    return dim->gameObject();
}

ui::Image& MakeScreenPanel(engine::GameObject& screen, const char* title, const char* body) {
    ui::Image* panel = ui::MakePanel(screen, "Panel");
    ui::RectTransform::Require(panel->gameObject()).Place({0.5f, 0.5f}, {0, 0}, {1000, 560});
    ui::Text* titleText = ui::MakeText(panel->gameObject(), "Title", title, ui::TextRole::Title);
    ui::RectTransform::Require(titleText->gameObject()).Place({0.5f, 1.0f}, {0, -70}, {900, 80});
    ui::Text* bodyText = ui::MakeText(panel->gameObject(), "Body", body);
    ui::RectTransform::Require(bodyText->gameObject()).Place({0.5f, 0.5f}, {0, 100}, {880, 160});
    bodyText->wrap = true;
    return *panel;
}

}  // namespace

SessionScreens SessionScreens::Build(engine::Scene& kScene, engine::Component& kOwner, Session& kSession) {
    SessionScreens screens;
    engine::GameObject& canvas = ui::MakeCanvas(kScene, "SessionCanvas", SESSION_CANVAS_SORT_ORDER)->gameObject();

    engine::GameObject& reject = MakeScreen(canvas, "ClientRejectMenu");
    ui::Image& rejectPanel =
        MakeScreenPanel(reject, "Update required",
                        "This version of Vornith is too old for the game server. Update the game to keep playing.");
    ui::Button* update = ui::MakeButton(rejectPanel.gameObject(), "UpdateButton", "Update");
    ui::RectTransform::Require(update->gameObject()).Place({0.5f, 0.0f}, {0, 60}, {400, 96});
    update->onClick.AddListener([owner = engine::Handle<engine::Component>(&kOwner), session = &kSession] {
        if (owner) session->OnUpdateVersionClick();
    });
    screens.ClientRejectMenu = &reject;

    engine::GameObject& banned = MakeScreen(canvas, "ClientBannedMenu");
    ui::Image& bannedPanel = MakeScreenPanel(banned, "Account suspended",
                                             "This device may no longer play on the game server. If you think this is "
                                             "a mistake, contact support and quote this id:");
    ui::Text* id = ui::MakeText(bannedPanel.gameObject(), "UserIdBannedText", "");
    ui::RectTransform::Require(id->gameObject()).Place({0.5f, 0.0f}, {0, 120}, {880, 80});
    id->SetRichText(false);
    screens.ClientBannedMenu = &banned;
    screens.UserIdBannedText = id;

    engine::GameObject& popup = MakeScreen(canvas, "UIChangeNickname");
    ui::Image& popupPanel = MakeScreenPanel(popup, "Choose your name", "Other wizards will see it over your head.");
    auto* nickname = popup.AddComponent<UIChangeNickname>(kOwner, kSession);
    ui::InputField* input = ui::MakeInputField(popupPanel.gameObject(), "NicknameInput", "Your name", 16);
    ui::RectTransform::Require(input->gameObject()).Place({0.5f, 0.5f}, {0, -10}, {600, 96});
    input->gameObject().AddComponent<ui::EventTrigger>()->onPointerDown.AddListener(
        [nickname](const ui::PointerEventData&) { nickname->OnNicknameInputClick(); });
    input->onEndEdit.AddListener([nickname](const std::string& text) { nickname->OnNicknameEndEdit(text); });
    nickname->NicknameInput = input;
    ui::Button* confirm = ui::MakeButton(popupPanel.gameObject(), "ConfirmButton", "OK");
    ui::RectTransform::Require(confirm->gameObject()).Place({0.5f, 0.0f}, {-220, 60}, {400, 96});
    confirm->onClick.AddListener([nickname] { nickname->OnConfirmClick(); });
    ui::Button* close = ui::MakeButton(popupPanel.gameObject(), "CloseButton", "Close", ui::ButtonStyle::Secondary);
    ui::RectTransform::Require(close->gameObject()).Place({0.5f, 0.0f}, {220, 60}, {400, 96});
    close->onClick.AddListener([nickname] { nickname->OnCloseClick(); });
    screens.ChangeNickname = nickname;

    reject.SetActive(false);
    banned.SetActive(false);
    popup.SetActive(false);
    return screens;
}

}  // namespace vornith
