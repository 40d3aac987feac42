#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "LoopbackPeer.h"
#include "app/GameBootstrap.h"
#include "engine/core/World.h"
#include "session/GameManager.h"

namespace vornith::sessiontest {

// The headless client as `vornith --headless` builds it (its engine services, start-up steps and shipped scene) in
// a ten-hero deathmatch on ArenaRuins against a scripted server: the local priest (7, Blue) and nine bots it drives,
// everything set up through the match messages. Projectiles come from END_CAST messages of the bots, each aimed at
// an enemy. Between frames nothing arrives unless the caller tops the projectiles up.
class HeadlessBrawl {
public:
    static constexpr int HEROES = 10;
    static constexpr int LOCAL_ID = 7;

    // Throws std::runtime_error when the login or the match does not come about.
    explicit HeadlessBrawl(const std::filesystem::path& kProfile);
    ~HeadlessBrawl();
    HeadlessBrawl(const HeadlessBrawl&) = delete;
    HeadlessBrawl& operator=(const HeadlessBrawl&) = delete;

    // One frame, the connection's watchdog fed as a server answering pings would.
    void Frame();
    // Casts until about iCount projectiles fly; the frames this takes see the casts arrive. False when they do not.
    bool TopUpProjectiles(int iCount);
    int LiveProjectiles();

    engine::World& World() { return *m_pWorld; }
    GameManager& Manager() { return *m_pManager; }

private:
    bool StepUntil(const std::function<bool()>& fnDone, bool bPaced);
    void Login();
    void StartMatch();
    void SendCast();
    // Steps until everything sent so far has been handled. The frames wait until all of it is in the client's
    // queue: how many frames a top-up takes, and so the match the timed frames see, is the same from run to run.
    bool Sync();
    bool WaitUntilQueued();

    std::filesystem::path m_kProfile;
    nettest::LoopbackPeer m_kPeer;
    app::GameBootstrap m_kBoot;
    std::unique_ptr<engine::World> m_pWorld;
    GameManager* m_pManager = nullptr;
    int m_iNextCaster = 0;
    int m_iSync = 0;
    // Texts sent since the last Sync, which its frame then hands to their listeners.
    size_t m_iUnhandled = 0;
};

}  // namespace vornith::sessiontest
