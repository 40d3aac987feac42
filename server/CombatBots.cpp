#include "net/CombatWire.h"
#include "server/Combat.h"

// The casts the server decides for bots: the same checks and messages as a player's, with the placeholder in place of
// the positions and directions the server does not know.
namespace vornith::server {

const char* Combat::CastForBot(int32_t iBotID, int32_t iSkill, int32_t iTargetID, int64_t iTick) {
    MatchHero* caster = Find(iBotID);
    if (!caster || !caster->IsBot) return "not a bot of this room";
    const SkillRecord* skill = m_kContent.FindSkill(iSkill);
    if (!skill) return "unknown skill";
    int32_t targetID = iTargetID;
    if (const char* why = CheckCast(*caster, *skill, targetID, iTick)) return why;
    PendingCast cast;
    cast.Position = wire::BOT_CAST_PLACEHOLDER;
    cast.Direction = wire::BOT_CAST_PLACEHOLDER;
    BeginCast(*caster, *skill, std::move(cast), targetID, wire::BOT_CAST_PLACEHOLDER, iTick);
    return nullptr;
}

}  // namespace vornith::server
