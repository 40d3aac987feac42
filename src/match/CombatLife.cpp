#include "match/Combat.h"

#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith {

void Combat::OnStatusUpdate(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.ClientID();
    const std::string& strStatus = kPacket.GetField(1);
    const int iHp = kPacket.GetInt(3);
    const int iHpMax = kPacket.GetInt(4);
    const int iMp = kPacket.GetInt(5);
    const float fMoveSpeed = kPacket.GetFloat(6);
    Hero* hero = FindHero(iHeroID);
    if (!hero) return;
    hero->UpdateStatus(iHp, iHpMax, iMp, fMoveSpeed, strStatus);
}

void Combat::OnRestoreHp(const MsgPacket& /*kPacket*/) {}
void Combat::OnUserDied(const MsgPacket& /*kPacket*/) {}
void Combat::OnRespawn(const MsgPacket& /*kPacket*/) {}
void Combat::ReportAchievement(const std::string& /*strKey*/) {}
void Combat::ShowRespawnMenu() {}

}  // namespace vornith
