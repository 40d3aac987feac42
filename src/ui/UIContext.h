#pragma once

#include <memory>

namespace vornith {

namespace engine {
class Component;
}

class GameData;
class Match;
class ProfileSync;
class ScreenManager;
class Session;
class UIClickGate;

// What a screen is handed when it is built (a screen is a component: its world is its own): the screen manager that
// shows it and the subsystems whose state it shows and whose operations its buttons call.
struct UIContext {
    ScreenManager& Screens;
    GameData& Data;
    ProfileSync& Profile;
    Session& TheSession;
    Match& TheMatch;
    // The click gap the screens' enhanced buttons share (UIEnhancedButton).
    std::shared_ptr<UIClickGate> Clicks;
    // The session controller's component: everything above lives exactly as long as it does.
    engine::Component& Owner;
};

}  // namespace vornith
