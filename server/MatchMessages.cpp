/*
 * Turns match events into the text packets the client reads, and sends nothing itself. Most
 * builders hand their values to Join in a fixed order; that order is the wire format, so a field
 * that does not apply is filled with a placeholder instead of left out. Status updates take
 * another path and write their whole frame straight into a string. The functions keep no state
 * between calls.
 */
#include "server/MatchMessages.h"

#include <algorithm>
#include <charconv>

#include "net/WireText.h"

namespace vornith::server {

namespace {

using T = MsgPacket::MsgTypes;

// No friend to add at the end of a match that was not arranged between friends.
constexpr const char* NO_FRIEND = "n";

// The delimiter goes in only once there is text, so an empty first field would vanish and shift
// the rest; the callers here all start with a number. An empty field further on keeps its place
// between two delimiters.
std::string Join(std::initializer_list<std::string> kFields) {
    std::string out;
    for (const std::string& field : kFields) {
        if (!out.empty()) out.push_back(MsgPacket::FIELDS_DELIM);
        out += field;
    }
    return out;
}

std::string Number(int32_t iValue) { return std::to_string(iValue); }

std::string Flag(bool bSet) { return bSet ? "1" : "0"; }

std::string Number(GameplayTypes eMode) { return std::to_string(static_cast<int32_t>(eMode)); }

}  // namespace

MsgPacket MatchMessages::WaitingForMatch(int32_t iRecipient, GameplayTypes eMode, const std::string& strMap) {
    return MsgPacket(T::WAITING_FOR_MATCH, Join({Number(iRecipient), Number(eMode), strMap}));
}

MsgPacket MatchMessages::MatchStart(int32_t iRecipient, int32_t iRoomID, GameplayTypes eMode,
                                    const std::vector<RosterEntry>& kRoster, int32_t iPointsToWin,
                                    const std::string& strMap, int32_t iBotController, BotsDifficulties eDifficulty) {
    return MsgPacket(T::MATCH_START,
                     Join({Number(iRecipient), Number(iRoomID), Number(eMode), Roster(kRoster), Number(iPointsToWin),
                           strMap, Number(iBotController), Number(static_cast<int32_t>(eDifficulty))}));
}

// Each hero ends with '|', the last one too. A hero named Nova with id 7, class 2, team 1, spawn 0
// and level 12 becomes "Nova$7$2$1$0$12|". The name is copied as it is, so the layout relies on
// names free of '$' and '|'.
std::string MatchMessages::Roster(const std::vector<RosterEntry>& kRoster) {
    std::string out;
    for (const RosterEntry& e : kRoster) {
        out += e.Nickname;
        for (int32_t value :
             {e.HeroID, static_cast<int32_t>(e.Class), static_cast<int32_t>(e.Team), e.SpawnIndex, e.Level}) {
            out.push_back('$');
            out += std::to_string(value);
        }
        out.push_back('|');
    }
    return out;
}

// Builds on AppendStatusText, so a packet and directly appended text share one layout.
MsgPacket MatchMessages::StatusUpdate(const HeroStatus& s) {
    std::string text;
    AppendStatusText(text, s);
    return MsgPacket(std::string_view(text));
}

// Adds one complete frame, braces included, behind whatever the string already holds; the caller
// clears it if needed.
void MatchMessages::AppendStatusText(std::string& out, const HeroStatus& s) {
    const auto field = [&out](int32_t iValue) {
        // The longest int32_t, -2147483648, takes 11 characters, so the conversion always fits. No
        // terminator is written, hence the append up to result.ptr.
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof(digits), iValue);
        out.append(digits, result.ptr);
        out.push_back(MsgPacket::FIELDS_DELIM);
    };
    out.push_back('{');
    out.append(MsgPacket::GetType(T::STATUS_UPDATE));
    field(s.HeroID);
    // One character per status, with no delimiter between them, so a value above 9 must be capped
    // to keep the later positions: 12 is written as '9'.
    for (uint8_t digit : s.Statuses) out.push_back(static_cast<char>('0' + std::min<uint8_t>(digit, 9)));
    out.push_back(MsgPacket::FIELDS_DELIM);
    for (bool on : s.Buffs) out.push_back(on ? '1' : '0');
    out.push_back(MsgPacket::FIELDS_DELIM);
    field(s.Hp);
    field(s.HpMax);
    field(s.Mana);
    wire::AppendDecimal(out, s.Speed);
    out.push_back(MsgPacket::FIELDS_DELIM);
    field(s.RespawnSeconds);
    // The last field is closed by the brace and gets no delimiter.
    out.push_back(s.MagicBarrier ? '1' : '0');
    out.push_back('}');
}

// Shares its type and its eleven fields with End. The fifth field tells them apart: "0" here while
// the match runs, "1" at its end. The zeros after it stand where End puts the result, gold,
// experience and rating.
MsgPacket MatchMessages::Clock(int32_t iRecipient, int32_t iRoomID, int32_t iSecondsLeft, int32_t iTotalSeconds) {
    return MsgPacket(T::GAME_UPDATE, Join({Number(iRecipient), Number(iRoomID), Number(iSecondsLeft),
                                           Number(iTotalSeconds), "0", "0", "0", "0", "0", NO_FRIEND, "none"}));
}

// Seconds left is sent as 0 even when the match ended early on points or because a side left.
MsgPacket MatchMessages::End(int32_t iRecipient, int32_t iRoomID, int32_t iTotalSeconds, const MatchEnd& e) {
    return MsgPacket(T::GAME_UPDATE, Join({Number(iRecipient), Number(iRoomID), "0", Number(iTotalSeconds), "1",
                                           Number(static_cast<int32_t>(e.Result)), Number(e.Gold), Number(e.Experience),
                                           Number(e.Rating), NO_FRIEND, e.Chest}));
}

MsgPacket MatchMessages::Move(int32_t iHeroID, float fX, float fZ, int32_t iRtt) {
    return MsgPacket(T::MOVE, Join({Number(iHeroID), wire::FormatDecimal(fX), wire::FormatDecimal(fZ), Number(iRtt)}));
}

MsgPacket MatchMessages::MatchLeft(int32_t iHeroID) { return MsgPacket(T::MATCH_LEFT, Number(iHeroID)); }

MsgPacket MatchMessages::Disconnect(int32_t iHeroID) { return MsgPacket(T::DISCONNECT, Number(iHeroID)); }

// The caster's id fills the first two fields, as in EndCast and SkillHit; RestoreHp and UserDied
// double their hero's id in the same way, while Move, StopCast and Respawn send it once.
MsgPacket MatchMessages::StartCast(int32_t iCasterID, int32_t iTargetID, int32_t iSkill, float fCastTime,
                                   const std::string& strCasterPosition) {
    // An empty last field would lose characters on the client, so a missing position reads as "0" (no placement).
    return MsgPacket(T::START_CAST,
                     Join({Number(iCasterID), Number(iCasterID), Number(iTargetID), Number(iSkill),
                           wire::FormatDecimal(fCastTime), strCasterPosition.empty() ? "0" : strCasterPosition}));
}

// Position and direction may be empty here: they sit between other fields, and the cooldown closes
// the packet with a number.
MsgPacket MatchMessages::EndCast(const CastEnd& e) {
    return MsgPacket(T::END_CAST, Join({Number(e.CasterID), Number(e.CasterID), Flag(e.Success), Number(e.Skill),
                                        e.Position, e.Direction, Number(e.Mana), Number(e.TargetID),
                                        Flag(e.TargetRequired), wire::FormatDecimal(e.Cooldown)}));
}

MsgPacket MatchMessages::StopCast(int32_t iHeroID) { return MsgPacket(T::STOP_CAST, Number(iHeroID)); }

MsgPacket MatchMessages::SkillHit(const HitReport& h) {
    // Starts as zeros at full length so that each mark keeps its fixed position; a hit can be both
    // critical and absorbed.
    std::string flags(wire::HitFlags::LENGTH, '0');
    if (h.Critical) flags[wire::HitFlags::CRITICAL] = '1';
    if (h.Absorbed) flags[wire::HitFlags::ABSORB] = '1';
    // The cooldown travels in END_CAST only: here it would restart the slot at every projectile.
    return MsgPacket(T::SKILL_HIT,
                     Join({Number(h.CasterID), Number(h.CasterID), Number(h.HitID), Number(h.Damage), Number(h.Skill),
                           Number(h.Healing), wire::FormatDecimal(0.0f), Number(h.HpAfter), flags}));
}

MsgPacket MatchMessages::RestoreHp(int32_t iHeroID, int32_t iAmount) {
    return MsgPacket(T::RESTORE_HP, Join({Number(iHeroID), Number(iHeroID), Number(iAmount)}));
}

MsgPacket MatchMessages::UserDied(int32_t iHeroID) {
    return MsgPacket(T::USER_DIED, Join({Number(iHeroID), Number(iHeroID)}));
}

// A refusal sends spawn index 0 whatever was passed in: hero 7 refused with index 3 gives 7, 0, 0,
// and granted gives 7, 1, 3.
MsgPacket MatchMessages::Respawn(int32_t iHeroID, bool bGranted, int32_t iSpawnIndex) {
    return MsgPacket(T::RESPAWN, Join({Number(iHeroID), Flag(bGranted), Number(bGranted ? iSpawnIndex : 0)}));
}

}  // namespace vornith::server
