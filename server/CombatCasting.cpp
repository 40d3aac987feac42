/*
 * Takes a cast from request to release. OnStartCast parses a client's request, CheckCast judges
 * it, and BeginCast either releases it at once or parks it in the hero's Pending until
 * ReleasePending finds it due. ReleaseCast takes the mana, starts the skill's cooldown, tells the
 * players, and then resolves the spell or records a Release for the hits clients will report. The
 * global cooldown starts with the cast but mana and the skill's own cooldown wait for the release,
 * so a stopped cast costs only the global cooldown.
 */
#include <algorithm>
#include <cmath>

#include "net/WireText.h"
#include "server/Combat.h"
#include "server/SkillDelivery.h"

namespace vornith::server {

namespace {

// The buff a skill that needs activation waits for.
bool IsReady(const HeroCombat& kCombat, SkillTypes eSkill) {
    if (eSkill == SkillTypes::THUNDERBOLT) return kCombat.ThunderboltReady;
    if (eSkill == SkillTypes::INCINERATE) return kCombat.IncinerateReady;
    // Another skill marked as needing activation is never ready, so adding one takes a line here
    // and in ReleaseCast, where the buffs are granted and spent.
    return false;
}

// Releases of the class's first spell that grant the buffs of its activation skills.
constexpr int32_t RELEASES_PER_ACTIVATION = 3;
// Aimed positions lie inside the arena; a direction is a unit vector.
constexpr float MAX_DIRECTION_PART = 1.01f;

// A client's "x$y$z" as the server writes it again, each part bounded; empty when it is not one.
std::string CleanTriple(std::string_view strText, float fBound) {
    const std::vector<std::string_view> parts = wire::Split(strText, '$');
    if (parts.size() != 3) return {};
    std::string out;
    for (std::string_view part : parts) {
        float value = 0.0f;
        // The negated test also refuses NaN, for which every comparison is false; a plain "greater
        // than" would let it pass. With a bound of 50, "10$0$-50" is accepted and "10$0$51" gives
        // an empty string.
        if (!wire::ParseFloat(part, value) || !(std::fabs(value) <= fBound)) return {};
        if (!out.empty()) out.push_back('$');
        // Other clients get text made from the parsed number, not the sender's own characters.
        wire::AppendDecimal(out, value);
    }
    return out;
}

// Asks about one status, silence included. At its end tick the status no longer holds.
bool IsCrowdControlled(const HeroCombat& c, int64_t iTick, size_t iStatus) { return c.StatusUntil[iStatus] > iTick; }

}  // namespace

// The checks up to Controls send nothing back, since the sender has not yet been shown to speak
// for that hero. From the unknown skill on, a refusal is also sent, so that the client can close
// the cast.
const char* Combat::OnStartCast(int32_t iSender, const MsgPacket& kPacket, int64_t iTick) {
    const std::string& strCaster = kPacket.GetField(0);
    const std::string& strTarget = kPacket.GetField(1);
    const std::string& strSkill = kPacket.GetField(2);
    const std::string& strPosition = kPacket.GetField(3);
    const std::string& strDirection = kPacket.GetField(4);
    const std::string& strHeroPosition = kPacket.GetField(5);

    int32_t casterID = 0;
    int32_t targetID = -1;
    int32_t skillType = 0;
    if (!wire::ParseInt(strCaster, casterID) || !wire::ParseInt(strTarget, targetID) ||
        !wire::ParseInt(strSkill, skillType)) {
        return "malformed cast";
    }
    const MatchHero* sender = Find(iSender);
    if (!sender || sender->IsBot || !sender->Present) return "not a player of this room";
    MatchHero* caster = Find(casterID);
    if (!caster || !caster->Present) return "not a hero of this room";
    if (!Controls(iSender, *caster)) return "not the caster's client";
    const SkillRecord* skill = m_kContent.FindSkill(skillType);
    if (!skill) {
        Refuse(iSender, *caster, skillType, targetID);
        return "unknown skill";
    }
    PendingCast cast;
    if (caster->IsBot) {
        cast.Position = wire::BOT_CAST_PLACEHOLDER;
        cast.Direction = wire::BOT_CAST_PLACEHOLDER;
    } else {
        cast.Position = CleanTriple(strPosition, m_kRules.ArenaHalfExtent);
        // A lone "0" is not a triple and CleanTriple would return it empty, so it is let through
        // as it stands.
        cast.Direction = strDirection == "0" ? "0" : CleanTriple(strDirection, MAX_DIRECTION_PART);
        if (cast.Position.empty() || cast.Direction.empty()) {
            Refuse(iSender, *caster, skillType, targetID);
            return "malformed aim";
        }
    }
    if (const char* why = CheckCast(*caster, *skill, targetID, iTick)) {
        Refuse(iSender, *caster, skillType, targetID);
        return why;
    }
    // Only the StartCast message uses this, and unlike the aim it does not decide whether the cast
    // is accepted.
    const std::string heroPosition =
        caster->IsBot ? wire::BOT_CAST_PLACEHOLDER : CleanTriple(strHeroPosition, m_kRules.ArenaHalfExtent);
    BeginCast(*caster, *skill, std::move(cast), targetID, heroPosition, iTick);
    return nullptr;
}

// Expects a cast that passed CheckCast, with its position and direction filled in; the rest is set
// here.
void Combat::BeginCast(MatchHero& caster, const SkillRecord& kSkill, PendingCast cast, int32_t iTargetID,
                       const std::string& strHeroPosition, int64_t iTick) {
    cast.Skill = kSkill.SkillType;
    cast.TargetID = iTargetID;
    caster.Combat.GlobalCooldownUntil = iTick + Ticks(m_fGlobalCooldown);
    if (!kSkill.HasCastBar()) {
        ReleaseCast(caster, kSkill, cast, iTick);
        // Sends the new mana and buffs now instead of at the next tick.
        PublishChanged(iTick);
        return;
    }
    const float castTime = m_kNumbers.CastTime(kSkill, SkillLevel(caster, kSkill.SkillType));
    cast.ReleaseTick = iTick + Ticks(castTime);
    // The cast is moved away here, so the message below reads the parameters instead.
    caster.Combat.Pending = std::move(cast);
    SendToPlayers(
        MatchMessages::StartCast(caster.Entry.HeroID, iTargetID, kSkill.SkillType, castTime, strHeroPosition));
}

// The first rule that fails gives the reason. No hero is changed; iTargetID may be replaced, but
// only when the cast is accepted, so a refusal still names the target that was asked for.
const char* Combat::CheckCast(const MatchHero& kCaster, const SkillRecord& kSkill, int32_t& iTargetID,
                              int64_t iTick) const {
    const HeroCombat& c = kCaster.Combat;
    const auto eSkill = static_cast<SkillTypes>(kSkill.SkillType);
    if (!IsAlive(kCaster)) return "caster is dead";
    if (kSkill.Category != SkillCategories::Spell) return "not a spell";
    if (std::find(kCaster.Equipped.begin(), kCaster.Equipped.end(), kSkill.SkillType) == kCaster.Equipped.end()) {
        return "not equipped";
    }
    // SkillLevel gives bots the level of the difficulty, so ownership and player level are asked
    // of players only.
    if (!kCaster.IsBot) {
        if (SkillLevel(kCaster, kSkill.SkillType) <= 0) return "not owned";
        if (kSkill.RequiredPlayerLevel > kCaster.PlayerLevel) return "locked below its level";
    }
    // A second cast would overwrite the pending one, which would then never be released or closed.
    if (c.Pending) return "already casting";
    namespace S = wire::StatusText;
    // Tested before CastableInCC, so silence stops even spells that can be cast under crowd
    // control.
    if (IsCrowdControlled(c, iTick, S::SILENCED)) return "silenced";
    // CastableInCC lifts all four statuses below. CastableInCC_PolyAndFear lifts only fear and
    // polymorph, so frozen and stunned still block.
    if (!kSkill.CastableInCC) {
        if (IsCrowdControlled(c, iTick, S::FROZEN) || IsCrowdControlled(c, iTick, S::STUNNED))
            return "crowd controlled";
        if (!kSkill.CastableInCC_PolyAndFear &&
            (IsCrowdControlled(c, iTick, S::FEARED) || IsCrowdControlled(c, iTick, S::POLYMORPH))) {
            return "crowd controlled";
        }
    }
    if (kSkill.NeedActivation && !IsReady(c, eSkill)) return "not activated";
    // The first test means a caster at 0 mana cannot cast even a spell that costs nothing.
    if (kCaster.Status.Mana <= 0 || kCaster.Status.Mana < kSkill.ManaCost) return "not enough mana";
    // Players get slack that grows with their Rtt in milliseconds. With a tolerance of 0.1 and an
    // Rtt of 200 it is 0.1 + 1.5 * 0.2 = 0.4 seconds. At 20 ticks a second that is 8 ticks, so a
    // cooldown ending at tick 100 lets a cast through from tick 92.
    const double tolerance =
        m_kRules.CooldownTolerance + (kCaster.IsBot ? 0.0 : 1.5 * std::clamp(kCaster.Rtt, 0, 10000) / 1000.0);
    const int64_t early = Ticks(tolerance);
    if (iTick + early < c.GlobalCooldownUntil) return "global cooldown";
    const auto cooldown = c.CooldownUntil.find(kSkill.SkillType);
    if (cooldown != c.CooldownUntil.end() && iTick + early < cooldown->second) return "cooldown";

    const MatchHero* target = nullptr;
    for (const MatchHero& hero : m_kHeroes) {
        // The caster does not count as its own target, so a spell that needs a target is refused
        // when aimed at oneself.
        if (hero.Entry.HeroID == iTargetID && iTargetID != kCaster.Entry.HeroID) target = &hero;
    }
    const bool targetIsAlly = target && target->Entry.Team == kCaster.Entry.Team;
    if (kSkill.CastOnSelf) {
        // On the caster, unless a friendly spell is aimed at a living ally.
        if (!(kSkill.CastOnFriendlyTargets && target && targetIsAlly && IsAlive(*target))) {
            iTargetID = kCaster.Entry.HeroID;
        }
    } else if (kSkill.NeedsTarget()) {
        if (!target) return "no target";
        if (!IsAlive(*target)) return "target is dead";
        if (targetIsAlly && !kSkill.CastOnFriendlyTargets) return "wrong side";
        if (!InReach(kCaster, *target, kSkill.Range + m_kRules.CastRangeSlack)) return "out of range";
    } else if (!target || !IsAlive(*target)) {
        // The spell works without a target, so a dead or unknown one is dropped instead of
        // refusing the cast.
        iTargetID = -1;
    }
    return nullptr;
}

void Combat::Refuse(int32_t iSender, const MatchHero& kCaster, int32_t iSkill, int32_t iTargetID) {
    if (kCaster.IsBot) {
        // A failed END_CAST about another hero would spawn the spell on the client; STOP_CAST only stops the bar.
        m_kOutput.SendTo(iSender, MatchMessages::StopCast(kCaster.Entry.HeroID));
        return;
    }
    // Goes to the sender alone, as no other client was told that the cast began. Success is not
    // set, and the mana is the server's count.
    CastEnd refusal;
    refusal.CasterID = kCaster.Entry.HeroID;
    refusal.Skill = iSkill;
    refusal.Mana = kCaster.Status.Mana;
    refusal.TargetID = iTargetID;
    m_kOutput.SendTo(iSender, MatchMessages::EndCast(refusal));
}

void Combat::ReleaseCast(MatchHero& caster, const SkillRecord& kSkill, const PendingCast& kCast, int64_t iTick) {
    HeroCombat& c = caster.Combat;
    const auto eSkill = static_cast<SkillTypes>(kSkill.SkillType);
    const int32_t level = SkillLevel(caster, kSkill.SkillType);
    caster.Status.Mana = std::max(caster.Status.Mana - kSkill.ManaCost, 0);
    const float cooldown = kSkill.HasCooldown ? m_kNumbers.Cooldown(kSkill, level) : 0.0f;
    if (kSkill.HasCooldown) c.CooldownUntil[kSkill.SkillType] = iTick + Ticks(cooldown);
    // Releasing any other spell ends the caster's invisibility.
    if (eSkill != SkillTypes::INVISIBILITY) c.StatusUntil[wire::StatusText::INVISIBLE] = 0;
    if (eSkill == SkillTypes::THUNDERBOLT) c.ThunderboltReady = false;
    if (eSkill == SkillTypes::INCINERATE) c.IncinerateReady = false;
    // Comes after the buffs are spent. The count goes 1, 2, and at 3 returns to 0 and readies the
    // equipped activation skills. Readiness is a flag, so three more releases before it is used
    // add nothing.
    if (kSkill.SkillType == c.MainSpell && ++c.MainSpellReleases >= RELEASES_PER_ACTIVATION) {
        c.MainSpellReleases = 0;
        const auto equipped = [&](SkillTypes e) {
            return std::find(caster.Equipped.begin(), caster.Equipped.end(), static_cast<int32_t>(e)) !=
                   caster.Equipped.end();
        };
        if (equipped(SkillTypes::THUNDERBOLT)) c.ThunderboltReady = true;
        if (equipped(SkillTypes::INCINERATE)) c.IncinerateReady = true;
    }

    // May be null, for instance for target -1.
    const MatchHero* target = Find(kCast.TargetID);
    CastEnd end;
    end.CasterID = caster.Entry.HeroID;
    end.Success = true;
    end.Skill = kSkill.SkillType;
    end.Position = kCast.Position;
    end.Direction = kCast.Direction;
    end.Mana = caster.Status.Mana;
    end.TargetID = kCast.TargetID;
    // Pins the caster's target for the spells reported at once; a bot would take an ally as its foe.
    end.TargetRequired = kSkill.NeedsTarget() && !(caster.IsBot && target && target->Entry.Team == caster.Entry.Team);
    end.Cooldown = cooldown;
    // Sent before the outcome is resolved, so clients hear of the cast before its effects.
    SendToPlayers(MatchMessages::EndCast(end));

    if (!delivery::ClientReports(eSkill)) {
        ResolveAtRelease(caster, kSkill, kCast.TargetID, level, iTick);
        return;
    }
    // Hits of this spell are reported by clients, so what is needed to judge them is kept until
    // Tick drops it after the hit window. The level is fixed now.
    Release release;
    release.CasterID = caster.Entry.HeroID;
    release.Skill = kSkill.SkillType;
    release.Reported = static_cast<int32_t>(delivery::ReportedAs(eSkill));
    release.TargetID = kCast.TargetID;
    release.Level = level;
    release.Tick = iTick;
    release.HitsLeft = delivery::Projectiles(eSkill);
    release.Area = delivery::IsArea(eSkill);
    release.AtOnce = delivery::IsAtOnce(eSkill);
    m_kReleases.push_back(std::move(release));
}

void Combat::CancelCast(MatchHero& hero) {
    if (!hero.Combat.Pending) return;
    // Copied because the reset destroys the original, while the messages below still need its
    // skill and target.
    const PendingCast cast = *hero.Combat.Pending;
    hero.Combat.Pending.reset();
    const int32_t id = hero.Entry.HeroID;
    if (hero.IsBot) {
        SendToPlayers(MatchMessages::StopCast(id));
        return;
    }
    // The owner ignores a STOP_CAST with its own id: a failed END_CAST closes its bar.
    CastEnd refusal;
    refusal.CasterID = id;
    refusal.Skill = cast.Skill;
    refusal.Mana = hero.Status.Mana;
    refusal.TargetID = cast.TargetID;
    if (hero.Present) m_kOutput.SendTo(id, MatchMessages::EndCast(refusal));
    // The owner is left out, having been told by the END_CAST above.
    SendToPlayers(MatchMessages::StopCast(id), id);
}

// Stops the sender's own cast only, not one of a bot it controls. The sender gets no answer
// because its client asked for the stop.
const char* Combat::OnStopCast(int32_t iSender) {
    MatchHero* hero = Find(iSender);
    if (!hero || hero->IsBot || !hero->Present) return "not a player of this room";
    if (!hero->Combat.Pending) return "no cast to stop";
    hero->Combat.Pending.reset();
    SendToPlayers(MatchMessages::StopCast(iSender), iSender);
    return nullptr;
}

void Combat::ReleasePending(int64_t iTick) {
    for (MatchHero& hero : m_kHeroes) {
        // A cast whose release tick has passed is due as well, not just one that falls on this
        // very tick.
        if (!hero.Combat.Pending || hero.Combat.Pending->ReleaseTick > iTick) continue;
        const PendingCast cast = *hero.Combat.Pending;
        const SkillRecord* skill = m_kContent.FindSkill(cast.Skill);
        const MatchHero* target = Find(cast.TargetID);
        // The target may have died or left while the bar ran. Life is checked again here, range is
        // not.
        const bool targetLost = skill && skill->NeedsTarget() && (!target || !IsAlive(*target));
        // Mana was not set aside when the cast began, so it may have dropped below the cost since.
        if (!skill || !IsAlive(hero) || targetLost || hero.Status.Mana < skill->ManaCost) {
            CancelCast(hero);
            continue;
        }
        // Cleared first, so that nothing ReleaseCast sets off finds the hero still casting.
        hero.Combat.Pending.reset();
        ReleaseCast(hero, *skill, cast, iTick);
    }
}

}  // namespace vornith::server
