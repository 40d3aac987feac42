/*
 * Applies one skill hit reported by the server to the hero that was struck. OnSkillHit reads the
 * packet fields, rebuilds the health from before the hit, plays the skill's own effects and
 * statuses, and only then takes the damage off through Damage, which may end in Die. Kill credit,
 * bot chat and achievements follow, because they depend on the health that Damage leaves. The
 * hero's condition before the hit is saved early, since both the skill and a death change it.
 */
#include <string>

#include "data/Skill.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "hero/HeroSounds.h"
#include "hero/HeroVisuals.h"
#include "net/CombatWire.h"

namespace vornith {

using herovisuals::AddEffect;
using herovisuals::PlaySound;

namespace {

namespace flags = wire::HitFlags;

constexpr float ATTACHED_ABOVE = 0.5f;
constexpr float HEAL_BELOW = -0.25f;
constexpr float INVISIBILITY_HEIGHT = 0.65f;
constexpr float REJUVENATION_VOLUME = 0.4f;
constexpr int WRECKING_BALL_DAMAGE = 400;
constexpr float KILL_SEND_RANGE_TIMER = 2.5f;
constexpr float BOT_KILL_CHAT_CHANCE = 0.25f;

// A flag text too short to hold the index counts as not set, so a truncated field raises no flag.
bool FlagSet(const std::string& strFlags, size_t iIndex) { return iIndex < strFlags.size() && strFlags[iIndex] == '1'; }

}  // namespace

void Hero::OnSkillHit(const MsgPacket& kPacket, SkillTypes eSkill) {
    const int iCasterID = kPacket.GetInt(1);
    const int iDamage = kPacket.GetInt(3);
    const int iHealing = kPacket.GetInt(5);
    const int iHpAfter = kPacket.GetInt(7);
    const std::string& strFlags = kPacket.GetField(8);

    engine::Log("OnSkillHit " + kPacket.Data);
    CombatContext* combat = Combat();
    HeroContext* context = Context();
    // Health, damage and kills no longer change once the match has ended.
    if (context && context->IsGameEnded()) return;
    // Stays null when there is no combat context or the ID is unknown; the hit still lands, but
    // whatever needs a caster is skipped.
    Hero* caster = combat ? combat->FindHeroByID(iCasterID) : nullptr;
    const bool bLocalCaster = caster && caster->IsLocalHero();
    // Achievements belong to the local player, so a report does nothing when someone else cast the
    // skill.
    const auto report = [combat, bLocalCaster](const char* szKey) {
        if (combat && bLocalCaster) combat->ReportAchievement(szKey);
    };
    // An unknown caster counts as not allied, so the two light skills then show no healing.
    const bool bAllied = caster && IsAlliedWith(*caster, *this);

    // Puts back the health from before the hit, because Damage subtracts iDamage again below. With
    // 300 damage and 500 left this sets 800, and Damage brings it to 500. Without damage it is
    // simply the server's value, which already includes healing.
    m_iHp = iDamage + iHpAfter;
    // Both are read before the switch: the skill may set one of these statuses itself, and a
    // lethal hit clears them in Die, so the kill achievements below could no longer tell what held
    // before.
    const bool bWasFeared = feared;
    const bool bWasHeld = feared || rooted || frozen || stunned;

    switch (eSkill) {
        case SkillTypes::FREEZE:
            PlaySound(*this, herosounds::FREEZE_IMPACT);
            SetFrozen(true);
            if (bLocalCaster) {
                report("achievement_chillbrains");
                // The count is raised before the test, so the second enemy held frozen at once is
                // the first to report this.
                if (++numFrozenEnemiesAtOnceForAchi > 1) report("achievement_its_cold_outside");
            }
            break;
        case SkillTypes::FLAME_BLAST:
            PlaySound(*this, herosounds::FIRE_IMPACT);
            PlaySound(*this, herosounds::FIRE_IMPACT_HEAVY);
            AddEffect(*this, heroeffects::FIRE_BLAST_IMPACT);
            SetStunned(true);
            break;
        case SkillTypes::MAGIC_BARRIER:
            PlaySound(*this, herosounds::SHIELD_01);
            AddMagicBarrier();
            break;
        case SkillTypes::BLAZING_SPEED: BlazingSpeedActivated(); break;
        case SkillTypes::SILENCE: PlaySound(*this, herosounds::SILENCE); break;
        case SkillTypes::POLYMORPH:
            report("achievement_cute_is_better");
            // Stands only if the hit does no damage, since the damage step below lifts the
            // polymorph again.
            SetPolymorph(true);
            break;
        case SkillTypes::THUNDERBOLT:
            PlaySound(*this, herosounds::THUNDER_IMPACT);
            AddEffect(*this, heroeffects::THUNDERBOLT_IMPACT);
            if (caster && combat) combat->LaunchBolt(eSkill, *caster, *this);
            break;
        case SkillTypes::REJUVENATION:
            PlaySound(*this, herosounds::REJUVENATION);
            PlaySound(*this, herosounds::HEAL_IMPACT, REJUVENATION_VOLUME);
            AddEffect(*this, heroeffects::REJUVENATION, HEAL_BELOW, true);
            break;
        case SkillTypes::TELEPORT: PlaySound(*this, herosounds::TELEPORT); break;
        case SkillTypes::ENTANGLING_ROOTS:
            PlaySound(*this, herosounds::ROOTS);
            SetRooted(true);
            break;
        case SkillTypes::FLASH_OF_LIGHT:
            // On a hero that is not an ally this is an attack: only the impact sound plays here,
            // and the damage is handled after the switch.
            if (!bAllied) {
                PlaySound(*this, herosounds::HOLY_IMPACT);
                break;
            }
            report("achievement_support_healer");
            ShowHealing(iHealing);
            PlaySound(*this, herosounds::HEAL_IMPACT);
            break;
        case SkillTypes::MANA_DRAIN:
            PlaySound(*this, herosounds::HAUNT);
            AddEffect(*this, heroeffects::MANA_DRAIN, ATTACHED_ABOVE, true);
            break;
        case SkillTypes::HEAL:
            PlaySound(*this, herosounds::HEAL_IMPACT);
            AddEffect(*this, heroeffects::HEAL, HEAL_BELOW, true);
            ShowHealing(iHealing);
            report("achievement_support_healer");
            break;
        case SkillTypes::DRAIN_LIFE:
            PlaySound(*this, herosounds::HAUNT);
            AddEffect(*this, heroeffects::DRAIN_LIFE, ATTACHED_ABOVE, true);
            // The caster gets a healing number equal to the damage dealt; its m_iHp is not changed
            // here.
            if (caster) caster->ShowHealing(iDamage);
            break;
        case SkillTypes::FEAR: SetFeared(true); break;
        case SkillTypes::INCINERATE:
            PlaySound(*this, herosounds::FIRE_CAST);
            if (caster && combat) combat->LaunchBolt(eSkill, *caster, *this);
            break;
        case SkillTypes::IMMOLATE:
            PlaySound(*this, herosounds::IMMOLATE);
            AddEffect(*this, heroeffects::IMMOLATE, ATTACHED_ABOVE, true);
            break;
        case SkillTypes::ARCANE_BLAST:
            // Looks at the charges on the struck hero, as the last status update left them.
            if (arcane_charges == MAX_ARCANE_CHARGES) report("achievement_blasted");
            PlaySound(*this, herosounds::ARCANE_IMPACT);
            AddEffect(*this, heroeffects::ARCANE_BLAST);
            break;
        case SkillTypes::MIND_ROT:
            PlaySound(*this, herosounds::HAUNT);
            AddEffect(*this, heroeffects::MIND_ROT, ATTACHED_ABOVE, true);
            break;
        case SkillTypes::INVISIBILITY:
            PlaySound(*this, herosounds::INVISIBILITY);
            AddEffect(*this, heroeffects::INVISIBILITY, INVISIBILITY_HEIGHT);
            SetInvisible(true);
            break;
        case SkillTypes::ICE_BARRIER:
            PlaySound(*this, herosounds::SHIELD_02);
            AddIceBarrier();
            break;
        case SkillTypes::HOLY_SHIELD:
            PlaySound(*this, herosounds::SHIELD_03);
            AddHolyShield();
            break;
        case SkillTypes::BOLT_OF_LIGHT:
            // Nothing is shown here for a hero that is not an ally; its damage, if any, is taken
            // below.
            if (!bAllied) break;
            report("achievement_support_healer");
            ShowHealing(iHealing);
            PlaySound(*this, herosounds::HEAL_IMPACT);
            break;
        case SkillTypes::DISPEL:
            PlaySound(*this, herosounds::ARCANE_IMPACT_06);
            AddEffect(*this, heroeffects::DISPEL_IMPACT, 0.0f, true);
            break;
        default: break;
    }

    // Damage breaks a polymorph. The model itself stays hidden until UpdateStatus shows it again.
    if (iDamage > 0) {
        SetPolymorph(false);
        // Strictly above the limit: 400 damage does not count, 401 does.
        if (iDamage > WRECKING_BALL_DAMAGE) report("achievement_wrecking_ball");
        Damage(iDamage, FlagSet(strFlags, flags::CRITICAL));
    }

    // A kill needs a hero that was alive before the hit and has no health after it. With 300
    // damage and 0 left the sum is 300 and m_iHp ends at 0, so it counts; a hit of 0 damage on a
    // hero already at 0 gives a sum of 0 and does not.
    if (iDamage + iHpAfter > 0 && m_iHp < 1) {
        sendRangeTimer = KILL_SEND_RANGE_TIMER;
        if (caster) caster->sendRangeTimer = KILL_SEND_RANGE_TIMER;
        const float now = world().time().time;
        // The random draw comes last, so it is made only when the other conditions hold; a second
        // draw then picks chat 3 or 1 with even odds.
        if (caster && caster->IsBot && context && now - chatTimer > BOT_CHAT_QUIET &&
            context->RandomRange(0.0f, 1.0f) < BOT_KILL_CHAT_CHANCE)
            caster->ChatDelayed(context->RandomRange(0.0f, 1.0f) < 0.5f ? 3 : 1);
        if (bLocalCaster) {
            // bLocalCaster implies a caster, so no null check is needed. Only the local hero's
            // kills are counted here, and a spree starts at the second kill without a death.
            ++caster->kills;
            if (caster->kills > 1 && caster->deaths == 0) report("achievement_killing_spree");
            report("achievement_first_blood");
            const Skill* skill = combat ? combat->GetSkill(eSkill) : nullptr;
            if (skill && skill->SkillElement == Skill::SkillElements::Fire) report("achievement_fire_and_brimstone");
            if (bWasFeared) report("achievement_fearsome");
            if (eSkill == SkillTypes::THUNDERBOLT) report("achievement_shocking");
            if (bWasHeld) report("achievement_no_escape");
        }
    }

    // The absorb text needs a negative healing field as well as the flag, and a second flag can
    // hold it back.
    if (FlagSet(strFlags, flags::ABSORB) && iHealing < 0 && !FlagSet(strFlags, flags::ABSORB_SUPPRESSED)) {
        PlaySound(*this, herosounds::ABSORB);
        AddEffect(*this, heroeffects::ABSORB_TEXT);
    }
}

}  // namespace vornith
