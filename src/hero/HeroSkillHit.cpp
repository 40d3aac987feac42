#include "hero/Hero.h"

namespace vornith {

// The hit reactions are the statuses' side; until they arrive a hit changes nothing on the hero.
void Hero::OnSkillHit(const MsgPacket& /*kPacket*/, SkillTypes /*eSkill*/) {}

}  // namespace vornith
