#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

#include "LatencyRecorder.h"
#include "net/Protocol.h"

namespace vornith::loadtest {

// What all simulated clients share: where to connect, how to log in, where samples go.
struct LoadContext {
    asio::ip::tcp::endpoint Server;
    int ClientVersion = CLIENT_VERSION;
    std::string IdentityPrefix = "load";
    LatencyRecorder Latencies;
    size_t LoggedIn = 0;
    size_t Failed = 0;
    size_t MissedPangs = 0;
    std::mt19937 Rng{12345};
};

// One simulated player: connects, logs in like a client (START, CLASS_SELECT, CLASS_CONFIRM, UPDATE_PLAYER_DATA),
// then sends a PING every second and times the PANG. Runs on the tool's network thread.
class LoadClient : public std::enable_shared_from_this<LoadClient> {
public:
    LoadClient(asio::io_context& io, LoadContext& context, size_t iIndex);
    void Start();
    void Stop();

private:
    enum class States { Connecting, WaitingStart, WaitingProfile, Playing, Ended };

    void ReadHeader();
    void ReadBody(uint32_t iLength);
    void OnFrame(const std::string& strText);
    void Send(std::string strText);
    void SchedulePing(std::chrono::steady_clock::duration delay);
    void Fail();

    asio::ip::tcp::socket m_kSocket;
    asio::steady_timer m_kPingTimer;
    LoadContext& m_kContext;
    size_t m_iIndex;
    States m_eState = States::Connecting;
    int32_t m_iID = -1;
    bool m_bGotConfirm = false;
    std::array<char, 4> m_aHeader{};
    std::string m_strBody;
    bool m_bPingOutstanding = false;
    std::chrono::steady_clock::time_point m_tPingSent;
};

}  // namespace vornith::loadtest
