#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace vornith {

class Session;

// The login screen: "connecting" while a connection is being made, and the watch that drops a login which hangs,
// so the reconnect timer tries again. In developer builds it also carries the server selector.
class UILoginMenu : public engine::Component {
public:
    // A login that has not reached the main menu this long after "connecting" is dropped.
    static constexpr float LOGIN_TIMEOUT = 5.0f;
    // Without a connection the wait is restarted sooner, so the log says what is going on.
    static constexpr float NOT_CONNECTED_TIMEOUT = 2.0f;
    static constexpr std::string_view NOTICE_LINE = "Vornith, an arena of wizards";

    engine::Handle<engine::GameObject> ConnectingStuff;
    engine::Handle<engine::ui::Text> ConnectingText;
    engine::Handle<engine::ui::Text> VersionText;
    float waitConnectTimer = 0.0f;

    // kOwner is the controller's component that holds kSession; the screen does nothing once it is gone.
    UILoginMenu(engine::Component& kOwner, Session& kSession) : m_pOwner(&kOwner), m_kSession(kSession) {}

    void Start() override;
    void OnEnable() override;
    void Update() override;

    void ShowConnecting();

    // The screen as a direct child of kUIRoot, hidden; with bServerSelector the developer's server buttons too.
    static UILoginMenu& Build(engine::GameObject& kUIRoot, engine::Component& kOwner, Session& kSession,
                              bool bServerSelector);

private:
    void RestartWait();

    engine::Handle<engine::Component> m_pOwner;
    Session& m_kSession;
};

}  // namespace vornith
