/*
 * Builds the two full-screen notices a session can end on, one for an outdated client and one for
 * a banned device. Both sit hidden on a canvas of their own, and the returned struct holds plain
 * pointers to them. Session::Awake keeps that struct, and the version-reject and ban handlers
 * later switch the matching screen on.
 */
#include "session/SessionScreens.h"

#include "engine/core/Scene.h"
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

// The body is 880 wide in a 1000 wide panel, leaving 60 on each side, and is raised by 100 to free
// the lower part for the caller's button or id line. Wrapping is on because the messages are
// longer than one line.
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
    // The lambda holds a raw Session pointer, so it first checks the handle to the owner: once
    // that component is gone, a click does nothing. This relies on the session living as long as
    // its owner.
    update->onClick.AddListener([owner = engine::Handle<engine::Component>(&kOwner), session = &kSession] {
        if (owner) session->OnUpdateVersionClick();
    });
    screens.ClientRejectMenu = &reject;

    engine::GameObject& banned = MakeScreen(canvas, "ClientBannedMenu");
    ui::Image& bannedPanel = MakeScreenPanel(banned, "Account suspended",
                                             "This device may no longer play on the game server. If you think this is "
                                             "a mistake, contact support and quote this id:");
    // Left empty because the id is filled in only when a ban arrives.
    ui::Text* id = ui::MakeText(bannedPanel.gameObject(), "UserIdBannedText", "");
    ui::RectTransform::Require(id->gameObject()).Place({0.5f, 0.0f}, {0, 120}, {880, 80});
    // Shows the id character for character, with no part of it read as markup.
    id->SetRichText(false);
    screens.ClientBannedMenu = &banned;
    screens.UserIdBannedText = id;

    reject.SetActive(false);
    banned.SetActive(false);
    return screens;
}

}  // namespace vornith
