#pragma once

#include <cstdint>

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
    // Main thread: the profile has arrived after a login; the main menu comes up.
    virtual void OnShowMainMenu() = 0;
    // A match is being found or played; outside one the connection reads slowly.
    virtual bool IsGameplayStarted() const = 0;

protected:
    ~SessionEvents() = default;
};

}  // namespace vornith
