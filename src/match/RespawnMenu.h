#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vornith::engine {
class Scene;
}

namespace vornith {

class Combat;
class Match;

// The small panel a dead local hero sees: the countdown the server sends, a respawn button once it has run out and
// a way out of the match. It closes by itself whenever the local hero lives.
class RespawnMenu : public engine::Component {
public:
    static constexpr std::string_view TIMER_TEXT = "Respawning in ";
    static constexpr std::string_view NAME = "RespawnMenu";

    // kOwner is the component that holds kCombat and kMatch: once it is gone the menu reaches neither.
    RespawnMenu(engine::Component& kOwner, Combat& kCombat, Match& kMatch);

    // Built hidden, on a canvas of its own.
    static RespawnMenu* Build(engine::Scene& kScene, engine::Component& kOwner, Combat& kCombat, Match& kMatch);

    void Show();
    void Hide();
    bool IsShowing() const { return gameObject().activeSelf(); }
    // Seconds until respawn from a status update; below 0 the menu asks for the respawn itself and closes.
    void UpdateTimer(int iSeconds);
    void OnRespawnClick();
    void OnLeaveClick();
    // The menu asked for this death's respawn and stays away until the answer or the next life.
    bool Requested() const { return m_bRequested; }
    void ResetRequest() { m_bRequested = false; }

    void Update() override;

    engine::Handle<engine::ui::Text> TimerText;
    engine::Handle<engine::ui::Button> RespawnButton;
    engine::Handle<engine::ui::Button> LeaveButton;

private:
    bool Reachable() const { return static_cast<bool>(m_pOwner); }
    void Request();

    engine::Handle<engine::Component> m_pOwner;
    Combat& m_kCombat;
    Match& m_kMatch;
    bool m_bRequested = false;
};

}  // namespace vornith
