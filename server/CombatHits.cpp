/*
 * Turns spell hits into changes of health, mana, shields and statuses, and tells the players. A
 * hit arrives as a client's report, which OnSkillHit matches to a recorded release, or through
 * ResolveAtRelease, which picks the targets on the server; both end in Resolve. Resolve takes
 * damage through Hurt and healing through Heal, sends the result and hands a dead target to Kill.
 * Lasting effects wait in m_kPeriodic for TickPeriodic, and EndExpired ends shields whose time is
 * up. An ice barrier that ends adds a release to m_kReleases, so that list can grow while a hit is
 * resolved.
 */
#include <algorithm>
#include <cmath>

#include "net/WireText.h"
#include "server/Combat.h"
#include "server/SkillDelivery.h"

namespace vornith::server {

namespace {

using ST = SkillStatTypes;
namespace S = wire::StatusText;

// A critical hit's damage in percent when the skill names none.
constexpr double DEFAULT_CRITICAL_PERCENT = 150.0;
// A stun by chance lasts this long when the skill names no stun duration.
constexpr double DEFAULT_STUN_SECONDS = 1.0;
constexpr int32_t MAX_ARCANE_CHARGES = 9;
// Damage and healing over time land once a second.
constexpr int64_t PERIOD_TICKS = TICKS_PER_SECOND;

// The statuses that stop a cast on the client, and so on the server.
constexpr bool StopsCasting(size_t iStatus) {
    return iStatus == S::FROZEN || iStatus == S::STUNNED || iStatus == S::POLYMORPH || iStatus == S::FEARED ||
           iStatus == S::SILENCED;
}

// A hero is its own ally here, so a spell resolved on its caster counts as friendly.
bool AreAllies(const MatchHero& a, const MatchHero& b) { return a.Entry.Team == b.Entry.Team; }

}  // namespace

// Returns nullptr when the hit was applied, otherwise the reason for refusing it. A refused report
// uses up nothing of the release.
const char* Combat::OnSkillHit(int32_t iSender, const MsgPacket& kPacket, int64_t iTick) {
    const std::string& strCaster = kPacket.GetField(1);
    const std::string& strHit = kPacket.GetField(2);
    const std::string& strSkill = kPacket.GetField(3);

    int32_t casterID = 0;
    int32_t hitID = 0;
    int32_t skillType = 0;
    if (!wire::ParseInt(strCaster, casterID) || !wire::ParseInt(strHit, hitID) ||
        !wire::ParseInt(strSkill, skillType)) {
        return "malformed hit";
    }
    const MatchHero* sender = Find(iSender);
    if (!sender || sender->IsBot || !sender->Present) return "not a player of this room";
    MatchHero* caster = Find(casterID);
    if (!caster || !caster->Present) return "unknown caster";
    if (!Controls(iSender, *caster)) return "not the caster's client";
    MatchHero* target = Find(hitID);
    if (!target || target == caster) return "not a hero the spell can hit";
    if (!IsAlive(*target)) return "hit hero is dead";

    const int64_t window = Ticks(m_kRules.HitWindowSeconds);
    Release* release = nullptr;
    // Releases are appended, so the walk from the back prefers the newest one that can still take
    // this hit. One exactly as old as the window still counts.
    for (auto it = m_kReleases.rbegin(); it != m_kReleases.rend() && !release; ++it) {
        Release& r = *it;
        if (r.CasterID != casterID || r.Reported != skillType || iTick - r.Tick > window) continue;
        const bool hitBefore = std::find(r.Hit.begin(), r.Hit.end(), hitID) != r.Hit.end();
        // An AtOnce release takes a single hit on its own target, an Area release one hit per
        // hero, and the others go on until HitsLeft runs out: with HitsLeft 2, two reports pass,
        // even for the same hero, and the third is refused.
        if (r.AtOnce && (hitBefore || r.TargetID != hitID)) continue;
        if (r.Area && hitBefore) continue;
        if (!r.Area && !r.AtOnce && r.HitsLeft <= 0) continue;
        release = &r;
    }
    if (!release) return "no release it belongs to";
    const SkillRecord* skill = m_kContent.FindSkill(release->Skill);
    if (!skill) return "unknown skill";
    const auto eSkill = static_cast<SkillTypes>(skill->SkillType);
    const bool anySide = eSkill == SkillTypes::BOLT_OF_LIGHT || eSkill == SkillTypes::FLASH_OF_LIGHT;
    if (!anySide && AreAllies(*caster, *target)) return "not an enemy";
    // With Range 30, RangeAOE 5, RangeForSkillshot 10 and a slack of 3 the reach is 43.
    const float reach = std::max(skill->Range, skill->RangeAOE) + skill->RangeForSkillshot + m_kRules.HitRangeSlack;
    if (!release->AtOnce && !InReach(*caster, *target, reach)) return "too far from the caster";

    --release->HitsLeft;
    release->Hit.push_back(hitID);
    // Copied out before Resolve: an ice barrier breaking there appends to m_kReleases, which can
    // move its elements and leave the release pointer dangling.
    const int32_t reported = release->Reported;
    const int32_t level = release->Level;
    Resolve(*caster, *target, *skill, reported, level, iTick);
    PublishChanged(iTick);
    return nullptr;
}

void Combat::ResolveAtRelease(MatchHero& caster, const SkillRecord& kSkill, int32_t iTargetID, int32_t iLevel,
                              int64_t iTick) {
    MatchHero* target = Find(iTargetID);
    if (!target && kSkill.CastOnSelf) target = &caster;
    if (!target || !IsAlive(*target)) return;
    std::vector<MatchHero*> hit{target};
    if (kSkill.IsAOE && kSkill.RangeAOE > 0.0f) {
        // The client spawns nothing for these: the area lies around the target by the last known positions.
        for (MatchHero& other : m_kHeroes) {
            // The area adds only living enemies of the caster. The target itself is already in the
            // list, whichever side it is on.
            if (&other == target || &other == &caster || !IsAlive(other) || AreAllies(other, caster)) continue;
            if (other.HasPosition && target->HasPosition && InReach(*target, other, kSkill.RangeAOE)) {
                hit.push_back(&other);
            }
        }
    }
    for (MatchHero* hero : hit) {
        if (IsAlive(*hero)) Resolve(caster, *hero, kSkill, kSkill.SkillType, iLevel, iTick);
    }
}

// Applies one hit in a fixed order: the skill's own effect, the critical roll, damage or healing,
// freeze and stun, the messages, and the death last. iReported is just passed on in the message;
// the numbers come from kSkill.
void Combat::Resolve(MatchHero& caster, MatchHero& target, const SkillRecord& kSkill, int32_t iReported, int32_t iLevel,
                     int64_t iTick) {
    const auto eSkill = static_cast<SkillTypes>(kSkill.SkillType);
    const auto stat = [&](ST eType) { return m_kNumbers.Stat(kSkill, eType, iLevel); };
    // A power bonus raises every amount the spell deals or heals, lasting ones included.
    const double power = caster.Combat.PoweredUntil > iTick ? (100.0 + m_kRules.PowerBonusPercent) / 100.0 : 1.0;
    const auto amount = [&](ST eType) {
        const int32_t base = m_kNumbers.Amount(kSkill, eType, iLevel, caster.PlayerLevel);
        return static_cast<int32_t>(std::clamp(RoundHalfEven(base * power), -1e8, 1e8));
    };
    const bool friendly = AreAllies(caster, target);
    HeroCombat& t = target.Combat;
    HitReport hit;
    hit.CasterID = caster.Entry.HeroID;
    hit.HitID = target.Entry.HeroID;
    hit.Skill = iReported;
    int32_t damage = 0;
    int32_t healing = 0;
    // The first landing comes one period after the hit. The amount is fixed now, so a power bonus
    // that ends later still counts for every landing. Casting again adds a second entry beside the
    // first.
    const auto lasting = [&](ST eType, bool bHeal) {
        Periodic p{caster.Entry.HeroID,
                   target.Entry.HeroID,
                   kSkill.SkillType,
                   amount(eType),
                   bHeal,
                   iTick + PERIOD_TICKS,
                   iTick + Ticks(stat(ST::Duration))};
        if (p.Amount > 0) m_kPeriodic.push_back(p);
    };

    switch (eSkill) {
        case SkillTypes::FLASH_OF_LIGHT:
        case SkillTypes::BOLT_OF_LIGHT:
            (friendly ? healing : damage) = amount(friendly ? ST::Healing : ST::Damage);
            break;
        case SkillTypes::HEAL:
        case SkillTypes::ITEM_LIFE_POTION: healing = amount(ST::Healing); break;
        case SkillTypes::REJUVENATION: lasting(ST::HealingPerSecond, true); break;
        case SkillTypes::IMMOLATE:
        case SkillTypes::MIND_ROT: lasting(ST::DamagePerSecond, false); break;
        case SkillTypes::ENTANGLING_ROOTS:
            SetStatus(target, S::ROOTED, stat(ST::Duration), iTick);
            lasting(ST::DamagePerSecond, false);
            break;
        case SkillTypes::ARCANE_BLAST:
            // Each amount is at most 1e8 and the charges stop at 9, so the sum stays within 1e9
            // and fits an int32_t.
            damage = amount(ST::Damage) + amount(ST::DamagePerCharge) * t.ArcaneCharges;
            t.ArcaneCharges = 0;
            break;
        case SkillTypes::MAGIC_MISSILE:
            damage = amount(ST::Damage);
            t.ArcaneCharges = std::min(t.ArcaneCharges + 1, MAX_ARCANE_CHARGES);
            break;
        case SkillTypes::MANA_DRAIN: {
            // The caster gains no more than the target had: a drain of 50 from a target with 30
            // mana moves 30.
            const int32_t drained =
                std::min(target.Status.Mana, static_cast<int32_t>(RoundHalfEven(stat(ST::DrainedMana))));
            target.Status.Mana -= drained;
            caster.Status.Mana = std::min(caster.Status.Mana + drained, caster.Combat.ManaPool);
            break;
        }
        case SkillTypes::ITEM_MANA_VIAL:
            target.Status.Mana =
                std::min(target.Status.Mana + static_cast<int32_t>(RoundHalfEven(stat(ST::DrainAmount))), t.ManaPool);
            break;
        case SkillTypes::ITEM_MEDALLION:
        case SkillTypes::DISPEL:
            // Frees a friend of every crowd control.
            for (size_t i : {S::FROZEN, S::STUNNED, S::POLYMORPH, S::SILENCED, S::ROOTED, S::FEARED})
                t.StatusUntil[i] = 0;
            break;
        case SkillTypes::MAGIC_BARRIER:
        case SkillTypes::ICE_BARRIER:
        case SkillTypes::HOLY_SHIELD: {
            // There is one shield of each kind, so a recast replaces what was left of it instead
            // of adding to it.
            Shield& shield = eSkill == SkillTypes::MAGIC_BARRIER ? t.MagicBarrier
                             : eSkill == SkillTypes::ICE_BARRIER ? t.IceBarrier
                                                                 : t.HolyShield;
            shield.Absorb = static_cast<int32_t>(std::clamp(RoundHalfEven(stat(ST::AbsorbAmount)), 0.0, 1e8));
            shield.Until = iTick + Ticks(stat(ST::Duration));
            break;
        }
        case SkillTypes::BLAZING_SPEED:
            t.BlazingUntil = iTick + Ticks(stat(ST::Duration));
            t.BlazingBonus = static_cast<float>(std::clamp(stat(ST::ExtraMovementSpeed), 0.0, 1000.0) / 100.0);
            break;
        case SkillTypes::INVISIBILITY: SetStatus(target, S::INVISIBLE, stat(ST::Duration), iTick); break;
        case SkillTypes::POLYMORPH: SetStatus(target, S::POLYMORPH, stat(ST::Duration), iTick); break;
        case SkillTypes::FEAR: SetStatus(target, S::FEARED, stat(ST::Duration), iTick); break;
        case SkillTypes::SILENCE: SetStatus(target, S::SILENCED, stat(ST::Duration), iTick); break;
        default: damage = amount(ST::Damage); break;
    }

    // Only a skill that names a critical chance can land a critical hit. 200 damage at the default
    // percentage becomes 300.
    if (damage > 0 && m_kNumbers.Has(kSkill, ST::CriticalHitChance) && Roll(stat(ST::CriticalHitChance))) {
        const double percent =
            m_kNumbers.Has(kSkill, ST::CriticalDamage) ? stat(ST::CriticalDamage) : DEFAULT_CRITICAL_PERCENT;
        damage = static_cast<int32_t>(std::clamp(RoundHalfEven(damage * percent / 100.0), 0.0, 1e8));
        hit.Critical = true;
    }
    if (damage > 0) {
        const Damage dealt = Hurt(target, damage, iTick);
        hit.Damage = dealt.Dealt;
        if (dealt.Absorbed > 0) {
            // Absorbed damage travels as negative healing: 100 damage against a shield of 30
            // reports Damage 70 and Healing -30 if the target has that much health.
            hit.Healing = -dealt.Absorbed;
            hit.Absorbed = true;
        }
    }
    // No skill above sets both damage and healing, so this does not overwrite an absorbed amount.
    if (healing > 0) hit.Healing = Heal(target, healing);
    int32_t drained = 0;
    // Counts what the target lost after shields: 120 dealt at a DrainAmount of 50 heals the caster
    // by up to 60. For ITEM_MANA_VIAL the same stat is a plain amount of mana, not a percentage.
    if (eSkill == SkillTypes::DRAIN_LIFE && hit.Damage > 0) {
        drained = Heal(caster, static_cast<int32_t>(RoundHalfEven(hit.Damage * stat(ST::DrainAmount) / 100.0)));
    }
    const bool killed = target.Status.Hp <= 0;
    // Statuses go only to an enemy that survived, but they land even if shields took all the
    // damage.
    if (!killed && !friendly) {
        const bool freezes = m_kNumbers.Has(kSkill, ST::FreezeDuration) &&
                             (!m_kNumbers.Has(kSkill, ST::FreezeChance) || Roll(stat(ST::FreezeChance)));
        if (freezes) SetStatus(target, S::FROZEN, stat(ST::FreezeDuration), iTick);
        const bool stunChance = m_kNumbers.Has(kSkill, ST::StunChance);
        // A chance alone is enough for a stun, which then lasts the default time; a duration alone
        // always stuns. A freeze, by contrast, needs a duration.
        const bool stuns =
            (m_kNumbers.Has(kSkill, ST::StunDuration) || stunChance) && (!stunChance || Roll(stat(ST::StunChance)));
        if (stuns) {
            const double seconds =
                m_kNumbers.Has(kSkill, ST::StunDuration) ? stat(ST::StunDuration) : DEFAULT_STUN_SECONDS;
            SetStatus(target, S::STUNNED, seconds, iTick);
        }
    }
    hit.HpAfter = target.Status.Hp;
    SendToPlayers(MatchMessages::SkillHit(hit));
    if (drained > 0) SendToPlayers(MatchMessages::RestoreHp(caster.Entry.HeroID, drained));
    if (killed) Kill(target, caster.Entry.HeroID, iTick);
}

// Shields are used up in a fixed order before health: 100 damage against 30 magic, 50 ice and 40
// holy leaves the holy shield with 20 and health untouched. Dealt is cut to the health left, so Hp
// stops at 0, and it is the caller who must then call Kill.
Combat::Damage Combat::Hurt(MatchHero& target, int32_t iAmount, int64_t iTick) {
    HeroCombat& c = target.Combat;
    Damage result;
    int32_t rest = iAmount;
    for (Shield* shield : {&c.MagicBarrier, &c.IceBarrier, &c.HolyShield}) {
        if (rest <= 0 || shield->Absorb <= 0) continue;
        const int32_t taken = std::min(rest, shield->Absorb);
        shield->Absorb -= taken;
        rest -= taken;
        result.Absorbed += taken;
        if (shield == &c.IceBarrier && shield->Absorb <= 0) EndIceBarrier(target, iTick);
    }
    result.Dealt = std::min(rest, target.Status.Hp);
    target.Status.Hp -= result.Dealt;
    // Only damage that reaches health breaks polymorph and invisibility; a fully absorbed hit
    // leaves both in place.
    if (result.Dealt > 0) {
        c.StatusUntil[S::POLYMORPH] = 0;
        c.StatusUntil[S::INVISIBLE] = 0;
    }
    return result;
}

int32_t Combat::Heal(MatchHero& target, int32_t iAmount) {
    // 50 on a hero with 80 of 100 health gives 20. A negative amount counts as 0, which also keeps
    // the bounds of the clamp in order.
    const int32_t healed = std::clamp(target.Status.HpMax - target.Status.Hp, 0, std::max(iAmount, 0));
    target.Status.Hp += healed;
    return healed;
}

void Combat::SetStatus(MatchHero& hero, size_t iStatus, double fSeconds, int64_t iTick) {
    int64_t& until = hero.Combat.StatusUntil[iStatus];
    // A shorter status does not cut a longer one: if it runs until tick 500, a new one until 450
    // changes nothing. The cast is cancelled either way.
    until = std::max(until, iTick + Ticks(fSeconds));
    if (StopsCasting(iStatus)) CancelCast(hero);
}

bool Combat::Roll(double fPercent) {
    if (fPercent >= 100.0) return true;
    if (fPercent <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 100.0)(m_kRng) < fPercent;
}

void Combat::EndIceBarrier(MatchHero& hero, int64_t iTick) {
    // Emptied first, so neither a further hit nor EndExpired can end the same barrier twice.
    hero.Combat.IceBarrier = Shield{};
    if (!m_kContent.FindSkill(static_cast<int32_t>(SkillTypes::FROST_NOVA))) return;
    // The barrier bursts into a frost nova around its owner, whose client reports what it covers.
    Release burst;
    burst.CasterID = hero.Entry.HeroID;
    burst.Skill = static_cast<int32_t>(SkillTypes::FROST_NOVA);
    burst.Reported = burst.Skill;
    burst.Level = std::max(SkillLevel(hero, static_cast<int32_t>(SkillTypes::ICE_BARRIER)), 1);
    burst.Tick = iTick;
    // As an area release it lets OnSkillHit accept one nova hit per hero while the hit window is
    // open.
    burst.Area = true;
    m_kReleases.push_back(std::move(burst));
}

// An entry lands at most once per call, and NextTick moves on by whole periods, so a late call
// does not shift the schedule. The index stays put after an erase because the next entry has moved
// into its place.
void Combat::TickPeriodic(int64_t iTick) {
    for (size_t i = 0; i < m_kPeriodic.size();) {
        Periodic& p = m_kPeriodic[i];
        MatchHero* target = Find(p.TargetID);
        // NextTick equal to EndTick still lands, so a duration of three periods gives three
        // landings. One shorter than a period is dropped without any.
        if (!target || !IsAlive(*target) || p.NextTick > p.EndTick) {
            m_kPeriodic.erase(m_kPeriodic.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        if (p.NextTick > iTick) {
            ++i;
            continue;
        }
        p.NextTick += PERIOD_TICKS;
        const Periodic due = p;
        if (due.Heal) {
            const int32_t healed = Heal(*target, due.Amount);
            if (healed > 0) SendToPlayers(MatchMessages::RestoreHp(due.TargetID, healed));
            ++i;
            continue;
        }
        const Damage dealt = Hurt(*target, due.Amount, iTick);
        HitReport hit;
        hit.CasterID = due.CasterID;
        hit.HitID = due.TargetID;
        hit.Skill = due.Skill;
        hit.Damage = dealt.Dealt;
        if (dealt.Absorbed > 0) {
            hit.Healing = -dealt.Absorbed;
            hit.Absorbed = true;
        }
        hit.HpAfter = target->Status.Hp;
        SendToPlayers(MatchMessages::SkillHit(hit));
        if (target->Status.Hp <= 0) Kill(*target, due.CasterID, iTick);
        ++i;
    }
}

void Combat::EndExpired(int64_t iTick) {
    for (MatchHero& hero : m_kHeroes) {
        HeroCombat& c = hero.Combat;
        // The ice barrier is handled apart from these two because its end sets off the frost nova.
        for (Shield* shield : {&c.MagicBarrier, &c.HolyShield}) {
            if (shield->Absorb > 0 && shield->Until <= iTick) *shield = Shield{};
        }
        if (c.IceBarrier.Absorb > 0 && c.IceBarrier.Until <= iTick) EndIceBarrier(hero, iTick);
    }
}

}  // namespace vornith::server
