#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/MatchMessages.h"
#include "server/MatchTypes.h"
#include "server/ServerOptions.h"

namespace vornith::server {

// Where a match's messages go: a player's connection, by its id (the player's hero id).
class MatchOutput {
public:
    virtual ~MatchOutput() = default;
    // Does nothing when that player is gone. May end the connection.
    virtual void SendTo(int32_t iConnectionID, const MsgPacket& kPacket) = 0;
};

struct MatchHero {
    RosterEntry Entry;
    bool IsBot = false;
    HeroStatus Status;
    // Players only: the account identity the result is stored under, and the rating when the match began.
    std::string UDID;
    int32_t Rating = 0;
    // False once the player has left or dropped.
    bool Present = true;
    // The last accepted position and when it came; bots are never reported.
    bool HasPosition = false;
    float X = 0.0f;
    float Z = 0.0f;
    std::chrono::steady_clock::time_point MovedAt{};
};

// One running match (a room): its heroes, clock and score, the positions its players report, and who is still
// there. It checks what players claim inside the room and tells its players; it knows no accounts and no timers.
class Match {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    Match(int32_t iRoomID, GameplayTypes eMode, std::string strMap, const ModeRules& kMode, const MatchRules& kRules,
          std::vector<MatchHero> kHeroes, int32_t iBotController, BotsDifficulties eDifficulty, MatchOutput& output);

    // MATCH_START with the roster, every hero's status and the clock, to every player.
    void Start();
    // One step of the clock; the clock goes to every player each whole second. True once the time is up.
    bool Tick();
    // A player's reported position: kept and passed to the room's other players when it is plausible.
    bool OnMove(int32_t iHeroID, float fX, float fZ, int32_t iRtt, TimePoint tNow);
    // A player leaves or drops: the others are told, and another player takes over the bots if the leaver drove
    // them. True when the leaver's side has no player left while the other side still has one.
    bool RemovePlayer(int32_t iHeroID, bool bDisconnected);
    // A point for a side; true once it has the points to win.
    bool AddPoint(PlayerTeams eTeam);
    // How the match ends for a player still there: by the score, or as a win because the other side left.
    GameResultsTypes ResultFor(const MatchHero& kHero, bool bOtherSideLeft) const;
    void SendEnd(const MatchHero& kHero, const MatchEnd& kEnd);

    bool HasPlayers() const;
    const MatchHero* FindPlayer(int32_t iHeroID) const;
    const std::vector<MatchHero>& Heroes() const { return m_kHeroes; }
    GameplayTypes Mode() const { return m_eMode; }
    // The player whose client drives the bots; 0 when none is named.
    int32_t BotController() const { return m_iBotController; }

private:
    int32_t SecondsLeft() const;
    MatchHero* FindPresentPlayer(int32_t iHeroID);
    bool SideHasPlayer(PlayerTeams eTeam) const;
    void SendToPlayers(const MsgPacket& kPacket, int32_t iExcept = -1);

    const int32_t m_iRoomID;
    const GameplayTypes m_eMode;
    const std::string m_strMap;
    const ModeRules& m_kMode;
    const MatchRules& m_kRules;
    std::vector<MatchHero> m_kHeroes;
    int32_t m_iBotController;
    const BotsDifficulties m_eDifficulty;
    MatchOutput& m_kOutput;
    int64_t m_iTicks = 0;
    int32_t m_iBluePoints = 0;
    int32_t m_iRedPoints = 0;
};

}  // namespace vornith::server
