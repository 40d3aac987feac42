#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIContext.h"

namespace vornith {

// What a dead local hero sees over the HUD: that it died, the server's countdown, the respawn button that never
// opens (coming back is automatic once the countdown runs out) and a way out of the match. It closes by itself
// whenever the local hero lives.
class UIRespawnMenu : public engine::Component {
public:
    static constexpr std::string_view DEAD_TEXT = "You died";
    static constexpr std::string_view TIMER_TEXT = "Respawning in ";

    explicit UIRespawnMenu(UIContext& kContext) : m_kContext(kContext) {}

    engine::Handle<engine::ui::Text> DeadText, ResTimerText;
    engine::Handle<engine::ui::Button> RespawnButton, LeaveButton;

    void Show();
    void Hide();
    bool IsShowing() const { return gameObject().activeSelf(); }
    // Seconds until respawn; below 0 the menu asks for the respawn itself and closes.
    void UpdateTimer(float fSeconds);
    void OnRespawnClick();
    void OnLeaveClick();

    void Update() override;

    static UIRespawnMenu& Build(engine::GameObject& kUIRoot, UIContext& kContext);

private:
    void RequestRespawn();

    UIContext& m_kContext;
};

}  // namespace vornith
