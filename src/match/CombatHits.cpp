#include "match/Combat.h"

#include "hero/Hero.h"
#include "match/Match.h"

namespace vornith {

void Combat::OnSkillHit(const MsgPacket& /*kPacket*/) {}
void Combat::SpawnSkill(Hero& /*kCaster*/, const Skill& /*kSkill*/, engine::Vector3 /*kPosition*/,
                        engine::Vector3 /*kDirection*/) {}
void Combat::SendSkillHit(SkillTypes /*eSkill*/, Hero& /*kTarget*/, Hero& /*kCaster*/) {}
void Combat::AddFrostNovaBurst(Hero& /*kOwner*/) {}
void Combat::LaunchBolt(SkillTypes /*eSkill*/, Hero& /*kFrom*/, Hero& /*kTo*/) {}

}  // namespace vornith
