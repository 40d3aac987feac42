/*
 * Turns a cast that arrives as text into a spawned skill and a release animation. Position and
 * direction each come either as a written vector or as the bot placeholder, for which this client
 * works the vector out from the heroes it knows. The target checks follow and can end the cast
 * before anything is spawned.
 */
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "hero/Hero.h"
#include "hero/PositionText.h"
#include "net/CombatWire.h"
#include "net/EnumNames.h"

namespace vornith {

namespace {

// A bot's ground spells land around its target, this far off on each axis at most.
constexpr float BOT_AREA_SPREAD = 1.8f;

bool IsBotPlaceholder(const std::string& strText) {
    return strText.find(wire::BOT_CAST_PLACEHOLDER) != std::string::npos;
}

std::string VectorText(engine::Vector3 kVector) {
    return fmt::format("({}, {}, {})", std::to_string(kVector.x), std::to_string(kVector.y), std::to_string(kVector.z));
}

}  // namespace

void Hero::CastSkill(const Skill& kSkill, Hero* pTarget, bool bTargetRequired, const std::string& strPos,
                     const std::string& strDir) {
    m_fStartCastTime = 0.0f;
    HeroContext* context = Context();
    const Hero* local = context ? context->LocalHero() : nullptr;

    engine::Vector3 position;
    if (IsBotPlaceholder(strPos)) {
        position = transform().position();
        // The centre is m_pTarget as it stood before this call, or else the local hero. With a
        // centre at x = 10 the spell lands between x = 8.2 and 11.8, at the centre's height.
        if (kSkill.SkillType == SkillTypes::UNSTABLE_CHARGE || kSkill.SkillType == SkillTypes::RING_OF_FROST) {
            const Hero* around = m_pTarget ? m_pTarget.Get() : local;
            if (around) position = around->transform().position();
            if (context)
                position += engine::Vector3{context->RandomRange(-BOT_AREA_SPREAD, BOT_AREA_SPREAD), 0.0f,
                                            context->RandomRange(-BOT_AREA_SPREAD, BOT_AREA_SPREAD)};
        }
    } else if (!ParsePositionText(strPos, position)) {
        engine::LogWarning("CastSkill: bad skill position " + strPos);
    }

    // A one-character text, such as the "0" sent for skills without a direction, is not parsed.
    engine::Vector3 direction;
    if (IsBotPlaceholder(strDir)) {
        // As a player's aim travels: from the aimed point (the local hero) back to the caster.
        if (local) direction = (transform().position() - local->transform().position()).Normalized();
    } else if (strDir.size() > 1 && ParsePositionText(strDir, direction)) {
        engine::Log("SKILL DIR = " + VectorText(direction));
    }

    if (bTargetRequired) {
        if (!pTarget) {
            engine::Log("no target " + EnumText(kSkill.SkillType));
            return;
        }
        if (pTarget->Hp() < 1) {
            engine::Log("target is dead " + EnumText(kSkill.SkillType));
            return;
        }
        // Stored only when a target is required. Otherwise the earlier target stays, and
        // PlayCastEnd below may turn toward that one.
        m_pTarget = pTarget;
    }

    if (CombatContext* combat = Combat()) combat->SpawnSkill(*this, kSkill, pTarget, position, direction);
    PlayCastEnd(kSkill.RotatesTowardsTargetImmediately, m_pTarget.Get());
}

}  // namespace vornith
