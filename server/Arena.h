#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/Account.h"
#include "server/Content.h"
#include "server/Match.h"
#include "server/MatchHost.h"
#include "server/MatchRewards.h"
#include "server/ServerOptions.h"
#include "server/ServerStats.h"

namespace spdlog {
class logger;
}

namespace vornith::server {

// Matchmaking and every running match: the queues per mode, the rooms, the fixed tick that runs their clocks, and
// what follows when players leave, drop or a match ends (results and rewards stored, then told). Runs on the network
// thread only.
class Arena {
public:
    Arena(asio::io_context& io, const Content& kContent, const ServerOptions& kOptions, ServerStats& stats,
          spdlog::logger& log, MatchHost& host);
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // {g<id>_<mode>_<nickname>_<class>_000} from a logged-in player; the reason when refused, else nullptr.
    const char* OnMatchRequest(int32_t iConnectionID, const Account& kAccount, const MsgPacket& kPacket);
    // {h<id>}: out of the queue or the match; nothing when in neither.
    void OnMatchLeave(int32_t iConnectionID);
    // {o<id>_<x>_<z>_<rtt>}; the reason when refused, else nullptr.
    const char* OnMove(int32_t iConnectionID, const MsgPacket& kPacket);
    // START_CAST, STOP_CAST, SKILL_HIT, RESPAWN and BOT_RANGE of a player in a match; the reason when refused, else
    // nullptr.
    const char* OnCombat(int32_t iConnectionID, const MsgPacket& kPacket);
    // A logged-in connection has ended; what follows for its match runs once the current handler is done, so that
    // a send that ends a connection never changes a match under its own feet.
    void OnConnectionClosed(int32_t iConnectionID);
    // Running matches end without results; nothing more is sent.
    void Shutdown();

    // One step of the fixed tick at tNow: every match's clock, the ends it brings, then matchmaking. The arena's timer
    // takes these steps; a caller that runs the network thread itself may take more.
    void Tick(std::chrono::steady_clock::time_point tNow);

    // The mode of the match a player plays; Invalid while queued or in the menus.
    GameplayTypes ModeOf(int32_t iConnectionID) const;

private:
    struct Waiting {
        int32_t ConnectionID = 0;
        std::string UDID;
        std::string Nickname;
        HeroClasses Class = HeroClasses::WIZARD;
        int32_t Level = 1;
        int32_t Rating = 0;
        std::map<int32_t, SkillProgress> Skills;
        std::map<int32_t, int32_t> Loadout;
        std::string Map;
        std::chrono::steady_clock::time_point Since;
    };

    const char* CheckUnlocked(const Account& kAccount, GameplayTypes eMode, HeroClasses eClass) const;
    void Unqueue(int32_t iConnectionID);
    // Forms every match the queues allow: full ones at once, the others with bots once the first has waited long.
    void Matchmake(std::chrono::steady_clock::time_point tNow);
    void Form(GameplayTypes eMode, std::vector<Waiting> kPlayers);
    MatchHero MakeHero(RosterEntry kEntry, int32_t iLevel, bool bBot) const;
    // The spells in the class's loadout slots, and the levels of the skills; a bot's are its class's own.
    void Equip(MatchHero& hero, const std::map<int32_t, int32_t>& kLoadout,
               const std::map<int32_t, SkillProgress>& kSkills) const;
    void EquipBot(MatchHero& hero) const;
    void Depart(int32_t iConnectionID, bool bDisconnected);
    void Finish(int32_t iRoomID, bool bOtherSideLeft);
    void DrainClosed();
    void Schedule();
    void OnTick();

    const Content& m_kContent;
    const ServerOptions& m_kOptions;
    const MatchRules& m_kRules;
    ServerStats& m_kStats;
    spdlog::logger& m_kLog;
    MatchHost& m_kHost;
    MatchRewards m_kRewards;
    asio::io_context& m_kIo;
    asio::steady_timer m_kTimer;
    std::mt19937 m_kRng;
    std::map<GameplayTypes, std::deque<Waiting>> m_kQueues;
    std::map<int32_t, std::unique_ptr<Match>> m_kMatches;
    std::unordered_map<int32_t, int32_t> m_kRoomOf;
    std::vector<int32_t> m_kClosed;
    std::chrono::steady_clock::time_point m_tNextTick;
    int32_t m_iLastRoomID = 0;
    bool m_bTicking = false;
    bool m_bDrainPosted = false;
    bool m_bShuttingDown = false;
};

}  // namespace vornith::server
