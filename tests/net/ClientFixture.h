/*
 * Runs one client against a scripted peer from the test thread while the client's reader works on
 * a thread of its own. Because results arrive from that other thread, tests poll with a deadline,
 * and the log lines, counters and recorded packets they read are locked or atomic. Time has two
 * sources that a test moves separately: the fake clock, and the seconds handed to Update. SetUp
 * swaps in the capturing logger and then builds the client; TearDown destroys the client while its
 * hooks, recorders and log are still in place.
 */
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"
#include "net/GameClient.h"

namespace vornith::nettest {

// Time stands still unless a test moves it.
class FakeClock final : public NetClock {
public:
    float RealtimeSinceStartup() const override { return m_fRealtime.load(); }
    int64_t NowTicks() const override { return m_iTicks.load(); }

    void SetRealtime(float fSeconds) { m_fRealtime.store(fSeconds); }
    // There are 10,000 ticks to a millisecond, so AdvanceMs(200) adds 2,000,000; the realtime
    // reading does not move with them.
    void AdvanceMs(int64_t iMs) { m_iTicks.fetch_add(iMs * 10000); }

private:
    std::atomic<float> m_fRealtime{100.0f};
    std::atomic<int64_t> m_iTicks{638000000000000000};
};

// Keeps every log line's text so tests can look for the lines the connection writes.
class LogCapture final : public spdlog::sinks::base_sink<std::mutex> {
public:
    bool Contains(const std::string& strText) const { return Count(strText) > 0; }

    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int Count(const std::string& strText) const {
        std::lock_guard lock(m_kLinesLock);
        int count = 0;
        for (const std::string& line : m_kLines) count += line.find(strText) != std::string::npos ? 1 : 0;
        return count;
    }

    bool WaitFor(const std::string& strText) const {
        const auto deadline = std::chrono::steady_clock::now() + LoopbackPeer::TIMEOUT;
        while (!Contains(strText)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& kMsg) override {
        std::lock_guard lock(m_kLinesLock);
        // The payload is only a view that need not outlast this call, so its text is copied.
        m_kLines.emplace_back(kMsg.payload.data(), kMsg.payload.size());
    }
    void flush_() override {}

private:
    mutable std::mutex m_kLinesLock;
    std::vector<std::string> m_kLines;
};

// Waits by polling, never by a fixed sleep.
template <class Predicate>
bool Eventually(Predicate predicate) {
    // The predicate is tried before the deadline is looked at, so one that already holds returns
    // without a sleep. It may run many times and must bear repeating.
    const auto deadline = std::chrono::steady_clock::now() + LoopbackPeer::TIMEOUT;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One client against one scripted peer.
class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_pPreviousLogger = spdlog::default_logger();
        m_pLog = std::make_shared<LogCapture>();
        auto logger = std::make_shared<spdlog::logger>("net-test", m_pLog);
        logger->set_level(spdlog::level::trace);
        // Must come before the client is built, so that lines logged from its construction on are
        // caught.
        spdlog::set_default_logger(logger);

        m_pClock = std::make_shared<FakeClock>();
        ConnectionSettings settings;
        settings.Port = m_kPeer.Port();
        m_pClient = std::make_unique<GameClient>(settings, GameClient::Servers::Local, m_pClock);
        m_pClient->SetDisconnectDelayReset([this] { ++m_iDelayResets; });
        m_pClient->OnClientReconnect = [this] { ++m_iReconnects; };
    }

    void TearDown() override {
        // The client goes first, since its destruction still logs and calls hooks that use this
        // fixture. A test may already have reset it; a second reset does nothing.
        m_pClient.reset();
        spdlog::set_default_logger(m_pPreviousLogger);
    }

    // Runs frames (no time passes) until the predicate holds.
    template <class Predicate>
    bool PumpUntil(Predicate predicate) {
        // The frame step precedes each check, so packets waiting for the main thread reach their
        // listeners, while the zero step adds nothing to frame timers.
        return Eventually([&] {
            m_pClient->Update(0.0f);
            return predicate();
        });
    }

    void ConnectAndAccept() {
        m_pClient->Connect();
        ASSERT_TRUE(m_kPeer.Accept());
        ASSERT_TRUE(Eventually([&] { return m_pClient->IsConnected(); }));
    }

    // Connected, with the identifier the server gave in START.
    void Login(int iId) {
        ConnectAndAccept();
        m_kPeer.SendFrame("{a" + std::to_string(iId) + "_cfg}");
        // The identifier is set without a frame step, so plain polling is enough here.
        ASSERT_TRUE(Eventually([&] { return m_pClient->ID() == iId; }));
    }

    // Records what reaches one code's listener; safe from any thread.
    struct Recorder {
        mutable std::mutex Lock;
        std::vector<std::string> Data;
        std::vector<std::thread::id> Threads;

        GameClient::Listener Listener() {
            // The listener holds a pointer to this recorder, which must stay alive as long as the
            // client can call it.
            return [this](const MsgPacket& kPacket) {
                std::lock_guard lock(Lock);
                Data.push_back(kPacket.Data);
                Threads.push_back(std::this_thread::get_id());
            };
        }
        size_t Count() const {
            std::lock_guard lock(Lock);
            return Data.size();
        }
        std::vector<std::string> Snapshot() const {
            std::lock_guard lock(Lock);
            return Data;
        }
    };

    LoopbackPeer m_kPeer;
    // Declared before the client: its listeners must outlive it (it calls DISCONNECT when destroyed).
    Recorder m_kChat;
    Recorder m_kDisconnects;
    Recorder m_kStarts;
    std::shared_ptr<FakeClock> m_pClock;
    std::unique_ptr<GameClient> m_pClient;
    std::shared_ptr<LogCapture> m_pLog;
    std::shared_ptr<spdlog::logger> m_pPreviousLogger;
    // Declared after the client, so member order alone would destroy them before it; the reset in
    // TearDown keeps the client's hooks from reaching dead counters.
    std::atomic<int> m_iReconnects{0};
    std::atomic<int> m_iDelayResets{0};
};

}  // namespace vornith::nettest
