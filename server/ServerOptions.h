#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "net/Protocol.h"

namespace vornith::server {

// What a misbehaving client may cost the server before its connection ends.
struct ConnectionLimits {
    size_t MaxConnections = 4096;
    // A client packet longer than this (braces included) ends the connection.
    size_t MaxPacketBytes = 4096;
    // Token bucket per connection; a real client sends a PING a second and MOVEs five times a second.
    double PacketsPerSecond = 200.0;
    double PacketBurst = 400.0;
    // Framed answers waiting for a client that does not read; beyond this the connection ends.
    size_t MaxPendingWriteBytes = 1 << 20;
    // Profile changes one session may store, each a synced commit; beyond the budget they are refused.
    double StoredChangesPerSecond = 5.0;
    double StoredChangesBurst = 20.0;
    // No valid packet for this long ends the connection (clients ping every second; adverts pause them).
    std::chrono::milliseconds IdleTimeout = std::chrono::seconds(120);
};

// Server-side economy and login settings: what a new account starts with and how long its timers run.
struct GameRules {
    int32_t AcceptedClientVersion = CLIENT_VERSION;
    std::string InstanceName = "local";
    int32_t StartingGold = 1000;
    int32_t StartingGems = 50;
    // Quest points that pay the special reward, and its chest kind (empty: the first chest kind of the content).
    int32_t QuestsSpecialRewardRequiredPoints = 30;
    std::string QuestsSpecialRewardChest;
    int64_t QuestsRefreshSeconds = 24 * 3600;
    int64_t DealsRefreshSeconds = 24 * 3600;
    int64_t SeasonLengthSeconds = 14 * 24 * 3600;
    // Cards per daily deal and gold per card, by rarity (common, rare, epic, legendary).
    std::array<int32_t, 4> DealQuantityByRarity = {20, 10, 4, 1};
    std::array<int32_t, 4> DealGoldPerCardByRarity = {5, 20, 100, 1000};
};

struct ServerOptions {
    // 0 binds an ephemeral port; Server::Port() tells which.
    uint16_t Port = PORT;
    std::string BindAddress = "127.0.0.1";
    // Holds the account database; created when missing.
    std::filesystem::path DataDir;
    // The authored records and the configuration table; empty: the content look-up (paths::FindContent) decides.
    std::filesystem::path ContentDir;
    // Enables DEBUG_CHEAT.
    bool DevMode = false;
    // Log lines also go to this file when set.
    std::filesystem::path LogFile;
    bool LogToConsole = true;
    ConnectionLimits Limits;
    GameRules Rules;
};

}  // namespace vornith::server
