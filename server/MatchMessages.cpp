#include "server/MatchMessages.h"

#include "net/WireText.h"

namespace vornith::server {

namespace {

using T = MsgPacket::MsgTypes;

// No status set, no buff active: eight status digits and five buff flags.
constexpr const char* NO_STATUS = "00000000";
constexpr const char* NO_BUFFS = "00000";
// No friend to add at the end of a match that was not arranged between friends.
constexpr const char* NO_FRIEND = "n";

std::string Join(std::initializer_list<std::string> kFields) {
    std::string out;
    for (const std::string& field : kFields) {
        if (!out.empty()) out.push_back(MsgPacket::FIELDS_DELIM);
        out += field;
    }
    return out;
}

std::string Number(int32_t iValue) { return std::to_string(iValue); }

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

MsgPacket MatchMessages::StatusUpdate(const HeroStatus& s) {
    return MsgPacket(T::STATUS_UPDATE,
                     Join({Number(s.HeroID), NO_STATUS, NO_BUFFS, Number(s.Hp), Number(s.HpMax), Number(s.Mana),
                           wire::FormatDecimal(s.Speed), Number(s.RespawnSeconds), "0"}));
}

MsgPacket MatchMessages::Clock(int32_t iRecipient, int32_t iRoomID, int32_t iSecondsLeft, int32_t iTotalSeconds) {
    return MsgPacket(T::GAME_UPDATE, Join({Number(iRecipient), Number(iRoomID), Number(iSecondsLeft),
                                           Number(iTotalSeconds), "0", "0", "0", "0", "0", NO_FRIEND, "none"}));
}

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

}  // namespace vornith::server
