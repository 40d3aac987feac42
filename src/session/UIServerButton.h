#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/GameClient.h"

namespace vornith {

class Session;

// One choice of the developer's server selector. The buttons of one selector are the children of one object; the
// chosen one shows its marker and is remembered under "LastServerType". The connection takes the new server the next
// time it connects.
class UIServerButton : public engine::Component {
public:
    GameClient::Servers ServerType = GameClient::Servers::Local;
    engine::Handle<engine::GameObject> Selected;
    engine::Handle<engine::ui::Text> ButtonText;
    // The one button of a selector that sets every marker from the saved choice at start.
    bool SelectedByDefault = false;

    UIServerButton(engine::Component& kOwner, Session& kSession) : m_pOwner(&kOwner), m_kSession(kSession) {}

    void Start() override;
    void OnClick();

    // A button under kParent, named "Server<name>", with its "Selected" marker and label "Text".
    static engine::ui::RectTransform& Build(engine::GameObject& kParent, engine::Component& kOwner, Session& kSession,
                                            GameClient::Servers eServer, bool bSelectedByDefault);

private:
    // The saved choice, Local when there is none or it names no server.
    GameClient::Servers LastServerType() const;
    void ShowMarker(bool bShown);

    engine::Handle<engine::Component> m_pOwner;
    Session& m_kSession;
};

}  // namespace vornith
