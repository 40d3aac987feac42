#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/CombatState.h"
#include "server/MatchMessages.h"
#include "server/MatchTypes.h"
#include "server/ServerOptions.h"

namespace vornith::server {

class BotCasting;
class Combat;
class Content;
class MatchBonuses;
class MatchFlags;
class ObjectiveRoom;

// Where a match's messages go: a player's connection, by its id (the player's hero id).
class MatchOutput {
public:
    virtual ~MatchOutput() = default;
    // Does nothing when that player is gone. May end the connection.
    virtual void SendTo(int32_t iConnectionID, const MsgPacket& kPacket) = 0;
    // The same packet to each player named, in that order; connections frame it once.
    virtual void SendToEach(std::span<const int32_t> kConnectionIDs, const MsgPacket& kPacket) {
        for (int32_t id : kConnectionIDs) SendTo(id, kPacket);
    }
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
    // The round-trip time its last move reported, in milliseconds.
    int32_t Rtt = 0;
    // The player level damage and healing scale with (a bot's is the room's).
    int32_t PlayerLevel = 1;
    // Skill levels by skill type (0 or missing: not owned), and the spells in the class's loadout slots.
    std::map<int32_t, int32_t> SkillLevels;
    std::vector<int32_t> Equipped;
    HeroCombat Combat;
};

// One running match (a room): its heroes, clock and score, the positions its players report, and who is still
// there. It checks what players claim inside the room and tells its players; it knows no accounts and no timers.
class Match {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    Match(int32_t iRoomID, GameplayTypes eMode, std::string strMap, const Content& kContent, const ModeRules& kMode,
          const MatchRules& kRules, std::vector<MatchHero> kHeroes, int32_t iBotController,
          BotsDifficulties eDifficulty, MatchOutput& output, uint32_t iSeed = 0);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // MATCH_START with the roster, every hero's status and the clock, to every player.
    void Start();
    // One step of the clock; the clock goes to every player each whole second. True once the time is up or a side
    // has the points to win.
    bool Tick();
    // The combat reports of a player (START_CAST, STOP_CAST, SKILL_HIT, RESPAWN), its objective reports
    // (BONUS_COLLECTED, FLAG_TAKEN, FLAG_CAPTURED) and the bots' driver's BOT_RANGE: nullptr when accepted, else why
    // not. A kill or a capture may decide the match (Decided()).
    const char* OnCombat(int32_t iSender, const MsgPacket& kPacket);
    // A side has the points to win.
    bool Decided() const { return m_bDecided; }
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
    // The room's flag; in play only in capture the flag.
    const MatchFlags& Flags() const { return *m_pFlags; }
    int32_t Points(PlayerTeams eTeam) const { return eTeam == PlayerTeams::Blue ? m_iBluePoints : m_iRedPoints; }

private:
    int32_t SecondsLeft() const;
    // Every death scores for the other side, except where flags score.
    void ScoreDeaths();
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
    // The recipients of the packet being sent, kept to reuse its memory.
    std::vector<int32_t> m_kRecipients;
    int64_t m_iTicks = 0;
    int32_t m_iBluePoints = 0;
    int32_t m_iRedPoints = 0;
    bool m_bDecided = false;
    // Last: it holds on to the heroes and the bot controller above.
    std::unique_ptr<Combat> m_pCombat;
    // Bonuses and flags, after the fights they reach into.
    std::unique_ptr<ObjectiveRoom> m_pObjectiveRoom;
    std::unique_ptr<MatchBonuses> m_pBonuses;
    std::unique_ptr<MatchFlags> m_pFlags;
    // Bots: their casts from the driver's range reports; after the combat it casts through.
    std::unique_ptr<BotCasting> m_pBots;
};

}  // namespace vornith::server
