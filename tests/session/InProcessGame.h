#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "server/Server.h"
#include "session/GameManager.h"

namespace vornith::sessiontest {

// One whole headless client in this process: its own world on a manual clock, profile folder, controller and
// connection to a server on this machine. With bShippedScene it also holds the game's scene data (arenas, hero
// template), as the app builds it. With bBotSession it is the automated test run on a fresh profile.
class HeadlessClient {
public:
    HeadlessClient(const std::filesystem::path& kProfile, const std::string& strNickname, uint16_t iPort,
                   bool bShippedScene = false, bool bBotSession = false);
    ~HeadlessClient();
    HeadlessClient(const HeadlessClient&) = delete;
    HeadlessClient& operator=(const HeadlessClient&) = delete;

    void Step() { m_kWorld.Step(); }
    // The hero is initialised and the first profile has arrived.
    bool LoggedIn() const;
    GameManager& Manager() { return *m_pManager; }
    engine::World& World() { return m_kWorld; }

private:
    engine::World m_kWorld;
    GameManager* m_pManager = nullptr;
};

// The real server on an ephemeral port of this machine, its data in a fresh folder removed at the end.
class InProcessServer {
public:
    explicit InProcessServer(const std::string& strName,
                             const std::function<void(server::ServerOptions&)>& fnTune = {});
    ~InProcessServer();

    uint16_t Port() const { return m_pServer->Port(); }
    const std::filesystem::path& Root() const { return m_kRoot; }

private:
    std::filesystem::path m_kRoot;
    std::unique_ptr<server::Server> m_pServer;
};

// A whole client's own hero and match.
inline Hero& Own(HeadlessClient& kClient) { return *kClient.Manager().ThePlayerHero(); }
inline Match& TheMatch(HeadlessClient& kClient) { return kClient.Manager().TheMatch(); }
// The one other hero of a duel; none until there is exactly one.
inline Hero* Opponent(HeadlessClient& kClient) {
    const auto& heroes = TheMatch(kClient).Heroes();
    return heroes.size() == 1 ? heroes[0].Get() : nullptr;
}

// Steps every client in turn at the frame rate of their clocks, as games on one machine run, so the connection's
// watchdog and the server see the same time pass. True once fnDone holds; false after kLimit.
bool StepAllUntil(const std::vector<HeadlessClient*>& kClients, const std::function<bool()>& fnDone,
                  std::chrono::seconds kLimit = std::chrono::seconds(30));

}  // namespace vornith::sessiontest
