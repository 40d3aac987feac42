/*
 * Applies the hits the server broadcasts, reports those noticed on this client, and hands spell
 * creation to a SpellSpawner made for the single call. SendSkillHit changes no hero itself: the
 * effect on the target comes with the server's message, when OnSkillHit passes the packet on to
 * the hero that was hit.
 */
#include <array>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "hero/Hero.h"
#include "match/Combat.h"
#include "match/Match.h"
#include "match/Obstacle.h"
#include "net/EnumNames.h"
#include "spells/SpellSpawner.h"

namespace vornith {

void Combat::OnSkillHit(const MsgPacket& kPacket) {
    const int iCasterID = kPacket.GetInt(1);
    const int iHitID = kPacket.GetInt(2);
    const int iSkill = kPacket.GetInt(4);
    const float fCooldown = kPacket.GetFloat(6);

    // A skill this client has no name for still carries the server's numbers.
    const auto eSkill = static_cast<SkillTypes>(iSkill);
    engine::Log("fCooldown = {:f} caster {} hit {} skill {}", fCooldown, iCasterID, iHitID, iSkill);
    if (m_kSession.IsOwnClient(iCasterID)) {
        // A cooldown of zero leaves the slot as it is, while the wait for the server ends either
        // way.
        if (fCooldown > 0.0f) TriggerSkillCooldown(eSkill, fCooldown);
        ClearWaitingForServer();
    }
    Hero* hit = FindHero(iHitID);
    Hero* caster = FindHero(iCasterID);
    const Skill* skill = GetSkill(eSkill);
    // Only the cast animation needs the caster and a known skill; the hit below is applied without
    // them.
    if (hit && caster && caster != m_kSession.ThePlayerHero() && skill &&
        skill->SkillCastType == Skill::SkillCastTypes::Instant)
        caster->PlayCastEndEnemy(*skill, hit);
    if (!hit) return;
    hit->OnSkillHit(kPacket, eSkill);
}

void Combat::SpawnSkill(Hero& kCaster, const Skill& kSkill, Hero* pTarget, engine::Vector3 kPosition,
                        engine::Vector3 kDirection) {
    SpellSpawner(*this, m_kOwner).Spawn(kCaster, kSkill, pTarget, kPosition, kDirection);
}

void Combat::SendSkillHit(SkillTypes eSkill, Hero& kTarget, Hero& kCaster) {
    if (kCaster.IsBot && !m_kMatch.DrivesBots()) return;
    GameClient* client = m_kSession.Client();
    if (!client) return;
    // Every landing bolt reports: the text is built on the stack.
    fmt::memory_buffer payload;
    // The reporting client comes first and may differ from the caster: client 7 reporting bot 12
    // hitting hero 7 with skill 3 sends "7_12_7_3".
    fmt::format_to(std::back_inserter(payload), "{}_{}_{}_{}", m_kSession.ClientID(), kCaster.HeroID, kTarget.HeroID,
                   static_cast<int>(eSkill));
    std::array<char, 24> digits;
    engine::Log("SendSkillHit {} {} -> {}", EnumText(eSkill, digits), kCaster.Nickname, kTarget.Nickname);
    // The buffer has no terminating zero, so its size must go along with the pointer.
    client->SendToServer(MsgPacket::MsgTypes::SKILL_HIT, std::string_view(payload.data(), payload.size()));
}

void Combat::AddFrostNovaBurst(Hero& kOwner) { SpellSpawner(*this, m_kOwner).AddFrostNovaBurst(kOwner); }

void Combat::LaunchBolt(SkillTypes eSkill, Hero& kFrom, Hero& kTo) {
    SpellSpawner(*this, m_kOwner).LaunchBolt(eSkill, kFrom, kTo);
}

float Combat::RandomRange(float fMin, float fMax) { return m_kMatch.RandomRange(fMin, fMax); }

bool Combat::IsObstacle(const engine::Collider& kCollider) const {
    // Decided by component, whereas WallSlide goes by the layer named "Obstacle"; an object needs
    // both to count in both places.
    return kCollider.gameObject().GetComponent<Obstacle>() != nullptr;
}

}  // namespace vornith
