#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/CombatWire.h"
#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/MatchTypes.h"

namespace vornith::server {

// One hero as MATCH_START lists it.
struct RosterEntry {
    // Free of '_', '$', '|' and braces.
    std::string Nickname;
    int32_t HeroID = 0;
    HeroClasses Class = HeroClasses::WIZARD;
    PlayerTeams Team = PlayerTeams::None;
    int32_t SpawnIndex = 0;
    // Negative for a bot.
    int32_t Level = 1;
};

// A hero's state as STATUS_UPDATE carries it.
struct HeroStatus {
    int32_t HeroID = 0;
    int32_t Hp = 0;
    int32_t HpMax = 0;
    int32_t Mana = 0;
    float Speed = 0.0f;
    int32_t RespawnSeconds = 0;
    // One digit per status, in the status text's order; the last is the arcane charges (0 to 9).
    std::array<uint8_t, wire::StatusText::LENGTH> Statuses{};
    std::array<bool, wire::BuffText::LENGTH> Buffs{};
    bool MagicBarrier = false;

    bool operator==(const HeroStatus&) const = default;
};

// A released spell's outcome on one hero, as SKILL_HIT carries it.
struct HitReport {
    int32_t CasterID = 0;
    int32_t HitID = 0;
    int32_t Skill = 0;
    int32_t Damage = 0;
    // Healing done; negative: the amount a shield absorbed.
    int32_t Healing = 0;
    int32_t HpAfter = 0;
    bool Critical = false;
    bool Absorbed = false;
};

// END_CAST as sent for a spell that goes off or a cast that is refused.
struct CastEnd {
    int32_t CasterID = 0;
    bool Success = false;
    int32_t Skill = 0;
    // Position and direction texts as they were aimed (a bot's are the placeholder).
    std::string Position = "0";
    std::string Direction = "0";
    int32_t Mana = 0;
    int32_t TargetID = -1;
    bool TargetRequired = false;
    float Cooldown = 0.0f;
};

// The end of a match for one player.
struct MatchEnd {
    GameResultsTypes Result = GameResultsTypes::invalid;
    int32_t Gold = 0;
    int32_t Experience = 0;
    int32_t Rating = 0;
    // A chest kind id, "full" or "none".
    std::string Chest = "none";
};

// The match messages the server writes, field by field in wire order. Field 0 is the recipient for messages meant
// for one player and the hero concerned for the others; it is never negative, or the client drops the message.
class MatchMessages {
public:
    static MsgPacket WaitingForMatch(int32_t iRecipient, GameplayTypes eMode, const std::string& strMap);
    static MsgPacket MatchStart(int32_t iRecipient, int32_t iRoomID, GameplayTypes eMode,
                                const std::vector<RosterEntry>& kRoster, int32_t iPointsToWin,
                                const std::string& strMap, int32_t iBotController, BotsDifficulties eDifficulty);
    // Every entry followed by '|'.
    static std::string Roster(const std::vector<RosterEntry>& kRoster);
    static MsgPacket StatusUpdate(const HeroStatus& kStatus);
    // StatusUpdate's packet text, braces and code included, without making the packet.
    static void AppendStatusText(std::string& out, const HeroStatus& kStatus);
    static MsgPacket Clock(int32_t iRecipient, int32_t iRoomID, int32_t iSecondsLeft, int32_t iTotalSeconds);
    static MsgPacket End(int32_t iRecipient, int32_t iRoomID, int32_t iTotalSeconds, const MatchEnd& kEnd);
    static MsgPacket Move(int32_t iHeroID, float fX, float fZ, int32_t iRtt);
    static MsgPacket MatchLeft(int32_t iHeroID);
    static MsgPacket Disconnect(int32_t iHeroID);
    static MsgPacket StartCast(int32_t iCasterID, int32_t iTargetID, int32_t iSkill, float fCastTime,
                               const std::string& strCasterPosition);
    static MsgPacket EndCast(const CastEnd& kEnd);
    static MsgPacket StopCast(int32_t iHeroID);
    static MsgPacket SkillHit(const HitReport& kHit);
    static MsgPacket RestoreHp(int32_t iHeroID, int32_t iAmount);
    static MsgPacket UserDied(int32_t iHeroID);
    // A granted respawn at a spawn index, or a refusal (spawn index 0).
    static MsgPacket Respawn(int32_t iHeroID, bool bGranted, int32_t iSpawnIndex);
};

}  // namespace vornith::server
