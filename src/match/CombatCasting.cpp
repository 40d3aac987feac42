#include "match/Combat.h"

#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith {

void Combat::OnStartCast(const MsgPacket& /*kPacket*/) {}
void Combat::OnEndCast(const MsgPacket& /*kPacket*/) {}
void Combat::OnStopCast(const MsgPacket& /*kPacket*/) {}

const Skill* Combat::GetSkill(SkillTypes eType) const { return m_kData.GetSkill(eType); }

void Combat::SendStartCast(const Skill& /*kSkill*/, Hero* /*pTarget*/, bool /*bTargetRequired*/,
                           const std::string& /*strSkillPos*/, const std::string& /*strSkillDir*/,
                           const std::string& /*strHeroPos*/) {}
void Combat::SendStopCast() {}

}  // namespace vornith
