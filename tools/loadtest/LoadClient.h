#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

#include "LatencyRecorder.h"
#include "net/Protocol.h"

namespace vornith::loadtest {

// What the simulated clients of one network thread share: where to connect, how to log in, what to play, where
// samples and counts go.
struct LoadContext {
    asio::ip::tcp::endpoint Server;
    int ClientVersion = CLIENT_VERSION;
    std::string IdentityPrefix = "load";
    // The mode to queue for once logged in ("BRAWL"); empty only pings.
    std::string MatchMode;
    LatencyRecorder Latencies;
    size_t LoggedIn = 0;
    size_t Failed = 0;
    size_t MissedPangs = 0;
    size_t InMatch = 0;
    size_t MatchesEnded = 0;
    uint64_t MovesSent = 0;
    uint64_t CastsSent = 0;
    uint64_t HitsSent = 0;
    uint64_t PacketsReceived = 0;
    std::mt19937 Rng{12345};
};

// One simulated player: connects, logs in like a client (START, CLASS_SELECT, CLASS_CONFIRM, UPDATE_PLAYER_DATA),
// then sends a PING every second and times the PANG. With a match mode it queues, and in a match plays at a human
// rate: a position report every 0.2 s while alive (a walk around the arena's middle, so every hero stays in range of
// the others), a frost bolt at an enemy every 2.5 s, its hit reported after the release, the respawn asked for once
// allowed, and a new match queued after each end. Runs on its network thread.
class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    LoadClient(asio::io_context& io, LoadContext& context, size_t iIndex);
    void Start();
    void Stop();

private:
    enum class States { Connecting, WaitingStart, WaitingProfile, Playing, Queued, InMatch, Ended };

    void ReadHeader();
    void ReadBody(uint32_t iLength);
    void OnFrame(const std::string& strText);
    void Send(std::string strText);
    void SchedulePing(std::chrono::steady_clock::duration delay);
    void Fail();

    void RequestMatch();
    void OnMatchStart(const std::string& strRoster);
    void OnMatchEnd();
    void ScheduleAction(std::chrono::steady_clock::duration delay);
    void Act();
    void SendMove();
    void SendCast();

    asio::ip::tcp::socket m_kSocket;
    asio::steady_timer m_kPingTimer;
    asio::steady_timer m_kActionTimer;
    LoadContext& m_kContext;
    size_t m_iIndex;
    States m_eState = States::Connecting;
    int32_t m_iID = -1;
    bool m_bGotConfirm = false;
    std::array<char, 4> m_aHeader{};
    std::string m_strBody;
    bool m_bPingOutstanding = false;
    std::chrono::steady_clock::time_point m_tPingSent;

    // In a match.
    std::vector<int32_t> m_kEnemies;
    bool m_bAlive = false;
    bool m_bRespawnAsked = false;
    float m_fX = 0;
    float m_fZ = 0;
    float m_fHeading = 0;
    int m_iActionsToCast = 0;
    int m_iActionsHeld = 0;
    int32_t m_iCastTarget = -1;
    int m_iActionsToHit = -1;
};

}  // namespace vornith::loadtest
