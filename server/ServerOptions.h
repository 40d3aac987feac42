#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "net/Protocol.h"
#include "net/WireEnums.h"

namespace vornith::server {

// What a misbehaving client may cost the server before its connection ends.
struct ConnectionLimits {
    size_t MaxConnections = 4096;
    // A client packet longer than this (braces included) ends the connection.
    size_t MaxPacketBytes = 4096;
    // Token bucket per connection; a real client sends a PING a second and MOVEs five times a second.
    double PacketsPerSecond = 200.0;
    double PacketBurst = 400.0;
    // Framed output not yet taken by a client (waiting or being written); beyond this the connection ends, so a
    // client that stops reading costs at most this much memory.
    size_t MaxPendingWriteBytes = 1 << 20;
    // How long output that a connection did not ask for (relayed moves, the tick's statuses) may wait to leave with
    // more in one write; answers to the connection's own packets leave at the end of the read burst. Half a PANG
    // budget: at 500 matches 10 ms leaves the core enough time for the ticks and the answers, 5 ms does not.
    std::chrono::microseconds OutputHold = std::chrono::milliseconds(10);
    // Profile changes one session may store, each a synced commit; beyond the budget they are refused.
    double StoredChangesPerSecond = 5.0;
    double StoredChangesBurst = 20.0;
    // No valid packet for this long ends the connection (clients ping every second; adverts pause them).
    std::chrono::milliseconds IdleTimeout = std::chrono::seconds(120);
};

// How the matches of one game mode are made and run.
struct ModeRules {
    // Heroes per side; the match holds two sides.
    int32_t TeamSize = 1;
    int32_t PointsToWin = 3;
    int32_t MatchSeconds = 180;
    // A dead hero may come back after this long.
    float RespawnSeconds = 5.0f;
};

// Matchmaking, the match clock and what a match pays.
struct MatchRules {
    // A queued player waits this long for others before bots fill the match.
    std::chrono::milliseconds FillWait = std::chrono::seconds(10);
    ModeRules Practice{1, 3, 180, 3.0f};
    ModeRules Duel{1, 3, 180, 3.0f};
    ModeRules Deathmatch{2, 4, 300, 5.0f};
    ModeRules Warsong{2, 3, 420, 8.0f};
    ModeRules Brawl{3, 4, 300, 5.0f};
    std::array<ModeRules*, 5> Modes() { return {&Practice, &Duel, &Deathmatch, &Warsong, &Brawl}; }
    // Units per second of every hero.
    float HeroMoveSpeed = 5.0f;
    // Every hero's health when above 0, in place of the content's base and per-level health (short fights).
    int32_t HeroHealth = 0;
    // A reported position may lie this far ahead of the hero's speed since its last report, in seconds of walking
    // (the client predicts up to 0.7 s ahead), plus this slack in units.
    float MoveLeadSeconds = 0.7f;
    float MoveSlack = 1.0f;
    // Positions beyond this distance from the centre on either axis are refused.
    float ArenaHalfExtent = 500.0f;
    // Positions are the clients' and lag behind: a cast's target may be this much farther than the skill's range,
    // and a reported hit this much farther than the range its spell can reach.
    float CastRangeSlack = 3.0f;
    float HitRangeSlack = 6.0f;
    // Cooldowns may end this early, plus one and a half of the caster's round trip (the client pads its own
    // cooldowns by that much, and its packets take the trip).
    float CooldownTolerance = 0.2f;
    // Reports of a spell's hits count this long after its release (the client's projectiles live 10 s).
    float HitWindowSeconds = 10.0f;
    // Gold and experience by result: win, draw, loss (a win by the other side leaving pays as a win).
    std::array<int32_t, 3> Gold = {30, 15, 10};
    std::array<int32_t, 3> Experience = {30, 15, 10};
    int32_t PracticeRewardPercent = 50;
    // Rating moves in ranked modes only and never below 0.
    int32_t RatingWin = 20;
    int32_t RatingLoss = 15;
    // A win in a duel or a ranked mode places this chest kind (empty: the first of the content) in a free slot.
    std::string WinChest;
    int32_t ChestSlots = 4;
    int32_t MaxPlayerLevel = 100;

    // Bonuses and flags.
    // A taken bonus comes back at its point this long after, with a new id.
    float BonusRespawnSeconds = 20.0f;
    // A health bonus restores this share of the hero's maximum health.
    int32_t BonusHealPercent = 25;
    // A power bonus raises the hero's spell damage and healing by this much, for as long as the client shows it.
    int32_t PowerBonusPercent = 50;
    float PowerBonusSeconds = 10.0f;
    // A captured or dropped flag stands at the centre again after this long.
    float FlagRespawnSeconds = 5.0f;
    // A player's pick-up, flag touch or capture counts within this distance of the spot, by the player's last
    // reported position (the trigger's size, a report's age and the client's walk-ahead).
    float ObjectiveReach = 4.0f;

    const ModeRules& For(GameplayTypes eMode) const;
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
    MatchRules Match;
};

struct ServerOptions {
    // 0 binds an ephemeral port; Server::Port() tells which.
    uint16_t Port = PORT;
    std::string BindAddress = "127.0.0.1";
    // Holds the account database; created when missing.
    std::filesystem::path DataDir;
    // The authored records and the configuration table; empty: the content look-up (paths::FindContent) decides.
    std::filesystem::path ContentDir;
    // Enables DEBUG_CHEAT and opens every mode and class to every account.
    bool DevMode = false;
    // Opens every mode and class to every account without the cheats (the automated test run's own server).
    bool OpenUnlocks = false;
    // Log lines also go to this file when set.
    std::filesystem::path LogFile;
    bool LogToConsole = true;
    // The processor the network thread (and so every match) runs on; -1 leaves it to the system.
    int CpuCore = -1;
    ConnectionLimits Limits;
    GameRules Rules;
};

}  // namespace vornith::server
