/*
 * Lets the user pick one server out of a row of buttons and remembers the pick by name in the
 * preferences. A click writes the server to the client, saves it and moves the marker. The buttons
 * keep no list of each other: they find their siblings through the common parent, so one row needs
 * a parent of its own.
 */
#include "session/UIServerButton.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UIBuilder.h"
#include "session/LocalPreferences.h"
#include "session/Session.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

constexpr float MARKER_WIDTH = 6;

// Visits the given button too, and passes over children that are not server buttons.
template <class F>
void ForEachSibling(engine::GameObject& kButton, F fn) {
    engine::GameObject* parent = kButton.parent();
    if (!parent) return;
    for (engine::GameObject* child : parent->children())
        if (auto* button = child->GetComponent<UIServerButton>()) fn(*button);
}

}  // namespace

GameClient::Servers UIServerButton::LastServerType() const {
    GameClient::Servers eServer = GameClient::Servers::Local;
    const std::string saved = Prefs::Get(world().GetService<engine::Preferences>(), Prefs::LastServerType);
    // Covers a saved name that does not parse. Local is set again so that the result does not
    // depend on what a failed parse leaves in eServer.
    if (!GameClient::TryParseServer(saved, eServer)) eServer = GameClient::Servers::Local;
    return eServer;
}

void UIServerButton::ShowMarker(bool bShown) {
    if (Selected) Selected->SetActive(bShown);
}

void UIServerButton::Start() {
    if (ButtonText) ButtonText->SetText(std::string(GameClient::ServerName(ServerType)));
    // One flagged button sets the markers for the whole row, itself included; the others only set
    // their label.
    if (!SelectedByDefault) return;
    const GameClient::Servers eSaved = LastServerType();
    ForEachSibling(gameObject(),
                   [eSaved](UIServerButton& kButton) { kButton.ShowMarker(kButton.ServerType == eSaved); });
}

void UIServerButton::OnClick() {
    // The remembered choice only loses its marker, pressed as often as it may be: the server stays as it is.
    if ((Selected && Selected->activeSelf()) || ServerType == LastServerType()) {
        ShowMarker(false);
        return;
    }
    ShowMarker(true);
    // Without an owner or a client the choice is still marked and saved, and the logged host is
    // empty.
    GameClient* client = m_pOwner ? m_kSession.Client() : nullptr;
    const std::string strName(GameClient::ServerName(ServerType));
    // Set before the log line below, so the host shown there belongs to the new server.
    if (client) client->Server = ServerType;
    engine::Log("Server Changed to " + strName);
    engine::Log("HOST = " + (client ? client->GetServerHost() : std::string()));
    // Saved under the same name that LastServerType parses back.
    Prefs::Set(world().GetService<engine::Preferences>(), Prefs::LastServerType, strName);
    // Clears the other markers, which leaves this button as the marked one.
    ForEachSibling(gameObject(), [this](UIServerButton& kButton) {
        if (&kButton != this) kButton.ShowMarker(false);
    });
}

ui::RectTransform& UIServerButton::Build(engine::GameObject& kParent, engine::Component& kOwner, Session& kSession,
                                         GameClient::Servers eServer, bool bSelectedByDefault) {
    const std::string strName(GameClient::ServerName(eServer));
    ui::Button* button = ui::MakeButton(kParent, "Server" + strName, strName, ui::ButtonStyle::Secondary);
    engine::GameObject& object = button->gameObject();
    // A clear image with a border draws just an outline over the button. It takes no pointer
    // input, so presses reach the button beneath it.
    ui::Image* marker = ui::MakeImage(object, "Selected", engine::Color::clear());
    ui::RectTransform::Require(marker->gameObject()).Stretch();
    marker->borderColor = ui::Theme::Default().panelBorder;
    marker->borderWidth = MARKER_WIDTH;
    marker->cornerRadius = ui::Theme::Default().buttonCornerRadius;
    marker->raycastTarget = false;
    // Hidden until the flagged button's Start or a click decides.
    marker->gameObject().SetActive(false);

    auto* choice = object.AddComponent<UIServerButton>(kOwner, kSession);
    choice->ServerType = eServer;
    choice->SelectedByDefault = bSelectedByDefault;
    choice->Selected = engine::Handle<engine::GameObject>(&marker->gameObject());
    // The label is looked up by its object name; if it is not found, ButtonText stays empty and
    // Start leaves the text alone.
    if (engine::GameObject* label = object.Find("Text"))
        choice->ButtonText = engine::Handle<ui::Text>(label->GetComponent<ui::Text>());
    // The plain pointer is good for as long as the button, since both are components of the same
    // object.
    button->onClick.AddListener([choice] { choice->OnClick(); });
    return ui::RectTransform::Require(object);
}

}  // namespace vornith
