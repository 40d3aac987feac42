#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "net/GameClient.h"
#include "session/GameManager.h"

namespace vornith::sessiontest {

// Wall-clock ticks the test can push forward, to fake slow PANGs.
class SteerableClock final : public NetClock {
public:
    explicit SteerableClock(const engine::Time& kTime) : m_kTime(kTime) {}
    float RealtimeSinceStartup() const override { return m_kTime.realtimeSinceStartup(); }
    int64_t NowTicks() const override { return m_kSystem.NowTicks() + m_iOffset.load(); }
    void Advance(std::chrono::milliseconds kBy) { m_iOffset += kBy.count() * 10000; }

private:
    const engine::Time& m_kTime;
    SystemNetClock m_kSystem;
    std::atomic<int64_t> m_iOffset{0};
};

// A headless client in this process: a world on a manual clock, a profile folder of its own, and the
// session controller talking to a scripted peer.
class SessionTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 30.0f;

    void SetUp() override;
    void TearDown() override;

    // Opens the profile's preferences (before the controller exists) so a test can seed them.
    engine::Preferences& Prefs();
    // Creates the controller; its Awake and Start run on the first frame.
    void StartClient();
    void StopClient();

    // Frames of fixed length; returns when pred holds (true) or after the wall-clock limit (false).
    bool StepUntil(const std::function<bool()>& pred, std::chrono::milliseconds kLimit = std::chrono::seconds(10));
    void StepSeconds(float fSeconds);

    // Accepts the client's connection, sends START and waits for CLASS_SELECT.
    void AcceptAndLogin(int iClientID, const std::string& strConfig = "gcd-1.5$xprate-100");
    // A player who has logged in before connects at once; logged in as client 7.
    void LoginReturningPlayer();
    // Sends CLASS_CONFIRM and waits until the hero is initialised.
    void ConfirmClass(const std::string& strClassConfirm);
    std::vector<std::string> LogLines();
    bool Logged(const std::string& strLine);

    std::filesystem::path m_kProfile;
    std::unique_ptr<nettest::LoopbackPeer> m_pPeer;
    std::unique_ptr<engine::World> m_pWorld;
    GameManager* m_pManager = nullptr;
    std::shared_ptr<SteerableClock> m_pClock;
    // The controller is made for the automated test run.
    bool m_bBotSession = false;
    bool m_bBotSessionReconnects = false;
    // A developer build, and the server it starts on (the peer's port either way).
    bool m_bDebugEnabled = false;
    GameClient::Servers m_eServer = GameClient::Servers::Live;

private:
    int m_iLogListener = 0;
    std::mutex m_kLogLock;
    std::vector<std::string> m_kLog;
};

}  // namespace vornith::sessiontest
