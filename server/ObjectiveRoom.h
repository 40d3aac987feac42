#pragma once

#include <cstdint>
#include <vector>

#include "net/MsgPacket.h"
#include "server/MapTable.h"
#include "server/Match.h"
#include "server/ServerOptions.h"

namespace vornith::server {

class Combat;

// What a room's bonuses and flags see of it: its heroes, its fights, its players' connections and its rules.
class ObjectiveRoom {
public:
    ObjectiveRoom(std::vector<MatchHero>& heroes, Combat& combat, MatchOutput& output, const MatchRules& kRules)
        : m_kHeroes(heroes), m_kCombat(combat), m_kOutput(output), m_kRules(kRules) {}

    Combat& Fight() const { return m_kCombat; }
    const MatchRules& Rules() const { return m_kRules; }
    MatchHero* Find(int32_t iHeroID) const;
    // The sender may claim this hero touched something: it lives, and the sender's client reports for it.
    const char* CheckToucher(int32_t iSender, const MatchHero* pHero) const;
    // A player's last reported position is within the reach of a spot; a bot's is never reported, so its driver's
    // word holds.
    bool IsNear(const MatchHero& kHero, MapPoint kSpot) const;
    int64_t Ticks(double fSeconds) const;
    void SendTo(int32_t iHeroID, const MsgPacket& kPacket) const { m_kOutput.SendTo(iHeroID, kPacket); }
    void SendToPlayers(const MsgPacket& kPacket) const;

private:
    std::vector<MatchHero>& m_kHeroes;
    Combat& m_kCombat;
    MatchOutput& m_kOutput;
    const MatchRules& m_kRules;
};

}  // namespace vornith::server
