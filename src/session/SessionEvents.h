#pragma once

#include <cstdint>
#include <string>

#include "data/HeroClasses.h"

namespace vornith {

class GameClient;

// What the session tells the areas built on it: the connection was made, clients left, the session ended. The
// session controller implements it and hands each event to the subsystem that owns what changes.
class SessionEvents {
public:
    // The connection exists and has not connected yet: its message handlers go in now.
    virtual void OnConnectionCreated(GameClient& kClient) = 0;
    // Main thread: another client's connection dropped.
    virtual void OnOtherClientDisconnected(int32_t iClientID) = 0;
    // Any thread, the connection's own reader included: this client's stay on the server ended. Only flags that
    // other threads may write change here; the scene waits for OnSessionEnded.
    virtual void OnOwnClientDisconnected() = 0;
    // Main thread: a disconnect was asked for, or the frame after this client's own disconnect. Nothing of a
    // match survives it.
    virtual void OnSessionEnded() = 0;
    // Main thread: the login screen comes up, showing "connecting" (at start and after every disconnect).
    virtual void OnShowLoginMenu() = 0;
    // Main thread: a connection is being made; the login screen says so and its wait starts again.
    virtual void OnShowConnecting() = 0;
    // A match is being found or played; outside one the connection reads slowly.
    virtual bool IsGameplayStarted() const = 0;

    // The player's name changed (typed, given by the server or recovered): the main menu shows it.
    virtual void OnNicknameChanged(const std::string& strNickname) = 0;
    // The player's class changed: its stage model and the main menu follow.
    virtual void OnClassSelected(HeroClasses eClass) = 0;
    // The show-menu sequence after login: the main menu, the gift popup after an update and, once nothing else
    // stands over the menu, the name prompt for a guest.
    virtual void OnShowMainMenu() = 0;
    virtual void OnShowWhatsNew() = 0;
    virtual void OnShowChangeNickname() = 0;
    // The game-services sign-in has not completed yet.
    virtual bool IsSignInPending() const = 0;
    // A panel is open over the menu and can be seen.
    virtual bool IsPanelShown() const = 0;
    // A dialog that counts as an overlay is open.
    virtual bool IsAnyOverlayOpen() const = 0;
    // The main menu shows that a match is being looked for.
    virtual bool IsFindingMatchShown() const = 0;

protected:
    ~SessionEvents() = default;
};

}  // namespace vornith
