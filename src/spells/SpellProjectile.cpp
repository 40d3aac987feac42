/*
 * Projectiles are launched, flown and landed here. Init resets a possibly reused instance and
 * notes the walls it already touches; Update then moves it by its flight type or removes it when
 * its time or target is gone. Landing comes from trigger contacts: a wall or a hero that can be
 * hit leads through OnImpact, which plays the skill's sound and effect, to Remove. Latency changes
 * the speed of straight flights only.
 */
#include "spells/SpellProjectile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "hero/Hero.h"
#include "spells/SpellTargets.h"

namespace vornith {

namespace {

// How each spell lands: its sound (with a variant range when iFirst < iLast) and its impact effect.
struct Impact {
    // Rows are found by this skill, and the first match wins. A skill without a row lands with
    // neither sound nor effect.
    SkillTypes eSkill;
    const char* szSound;
    int iFirst;
    int iLast;
    float fVolume;
    const char* szEffect;
};

// clang-format off
constexpr Impact IMPACTS[] = {
    {SkillTypes::FIREBOLT,      "fire_impact_",   1, 3, 1.0f, "FireboltImpact"},
    {SkillTypes::LAVA_LASH,     "fire_impact_",   1, 3, 1.0f, "FireboltImpact"},
    {SkillTypes::FROSTBOLT,     "frost_impact_",  1, 6, 1.0f, "FrostboltImpact"},
    {SkillTypes::ICE_LANCE,     "ice_lance",      0, 0, 1.0f, "IceLanceImpact"},
    {SkillTypes::SHADOWBOLT,    "shadow_impact",  0, 0, 1.0f, "ShadowboltImpact"},
    {SkillTypes::CHAOS_BOLT,    "shadow_impact",  0, 0, 1.0f, "ChaosBoltImpact"},
    {SkillTypes::MAGIC_MISSILE, "arcane_impact_", 1, 6, 0.6f, "MagicMissileImpact"},
    {SkillTypes::BOLT_OF_LIGHT, "holy_impact",    0, 0, 1.0f, "FlashOfLight"},
    {SkillTypes::FROST_BLAST,   "frost_impact_",  1, 6, 1.0f, "FrostBlastImpact"},
};
// clang-format on

SoundName ImpactSound(const Impact& kImpact) {
    // Equal bounds, as in the rows with 0 and 0, mean one sound whose name is complete; 1 and 3
    // make the name a prefix for variants 1 to 3.
    return kImpact.iFirst < kImpact.iLast ? SoundName::Range(kImpact.szSound, kImpact.iFirst, kImpact.iLast)
                                          : SoundName{kImpact.szSound};
}

engine::Vector3 AimPoint(const Hero& kTarget) {
    return kTarget.transform().position() + engine::Vector3::up() * SpellProjectile::AIM_HEIGHT;
}

}  // namespace

// Goes through the same ImpactSound as a landing does, so this list cannot drift from what is
// played. Rows that share a sound yield it more than once.
std::vector<SoundName> SpellProjectile::Sounds() {
    std::vector<SoundName> sounds;
    for (const Impact& row : IMPACTS) sounds.push_back(ImpactSound(row));
    return sounds;
}

std::vector<std::string_view> SpellProjectile::ImpactEffectNames() {
    std::vector<std::string_view> names;
    for (const Impact& impact : IMPACTS) names.emplace_back(impact.szEffect);
    return names;
}

void SpellProjectile::Init(const Skill& kSkill, Hero* pTarget, Hero& kCaster, engine::Vector3 kDirection,
                           SpellFieldLink kField) {
    // A cached instance flies again: everything of its last flight starts over.
    SkillType = kSkill.SkillType;
    // Remove leaves this set, and Update and OnTriggerEnter do nothing while it is.
    m_bLanded = false;
    m_kReleasedFrom.clear();
    m_fStartTime = world().time().time;
    m_pTarget = pTarget;
    m_bHadTarget = pTarget != nullptr;
    m_pCaster = &kCaster;
    m_kField = kField;
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
        const AudioManager* audio = AudioManager::Of(world());
        source->SetEnabled(audio && audio->SoundsEnabled);
    }
    // Loaded anew at each release because accelerating flight raises SpellSpeed itself.
    SpellSpeed = kSkill.SkillProjectileSpeed;
    SpellField* field = m_kField.Get();
    // Without a field the middle of the range is taken: the launch point is then 0.75 above the
    // caster with no sideways offset.
    const auto random = [field](float fMin, float fMax) {
        return field ? field->RandomRange(fMin, fMax) : (fMin + fMax) / 2.0f;
    };
    const engine::Vector3 casterAt = kCaster.transform().position();
    switch (ProjectileType) {
        case ProjectileTypes::FollowTargetAccelerate:
            m_fAddSpeed = 1.0f;
            reachedDest = false;
            m_kNextPos = casterAt + engine::Vector3{random(-LAUNCH_SPREAD, LAUNCH_SPREAD), random(0.0f, LAUNCH_SPREAD),
                                                    random(-LAUNCH_SPREAD, LAUNCH_SPREAD)};
            break;
        case ProjectileTypes::StraightPath:
            // Despite its name this holds a unit direction, fixed at release: the projectile does
            // not turn after a target that moves aside.
            if (pTarget) m_kDestination = (pTarget->transform().position() - casterAt).Normalized();
            break;
        case ProjectileTypes::SkillshotDirectional: m_kDirNormalized = kDirection; break;
        case ProjectileTypes::FollowTarget: break;
    }
    // Has to follow the switch and the speed above, since the release line is built from
    // m_kDirNormalized and SpellSpeed.
    if (field) NoteReleaseContacts(*field, pTarget);
}

// Collects the obstacles that overlap the projectile's sphere at release but are not hit by a ray
// along its course. Without a sphere collider, physics, or a course to test, the list stays empty
// and each wall contact stops the flight.
void SpellProjectile::NoteReleaseContacts(const SpellField& kField, const Hero* pTarget) {
    m_iReleaseFrame = world().time().frameCount;
    const auto* body = gameObject().GetComponent<engine::SphereCollider>();
    if (!body || !world().HasService<engine::Physics>()) return;
    const engine::Vector3 at = transform().TransformPoint(body->center);
    engine::Vector3 line;
    // The farthest a directional skillshot can get in its lifetime: at speed 12 that is 120 units.
    // With a target the ray ends at its aim point instead.
    float fLength = SpellSpeed * LIFETIME;
    if (ProjectileType == ProjectileTypes::SkillshotDirectional) {
        line = -m_kDirNormalized;
    } else if (pTarget) {
        line = AimPoint(*pTarget) - at;
        fLength = line.Magnitude();
    } else {
        return;
    }
    const engine::Vector3 scale = transform().lossyScale();
    // The largest axis scale counts, so a radius of 0.2 under a scale of (1, 2, 1) is tested as
    // 0.4.
    const float fRadius = body->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const engine::Physics& physics = world().GetService<engine::Physics>();
    // A ray leaves a wall it starts inside unhit, as the sight ray does; a wall it meets stands in the way.
    physics.RaycastAll(at, line, fLength, engine::LayerMask::kEverything, m_kReleaseLine);
    physics.OverlapSphere(at, fRadius, engine::LayerMask::kEverything, m_kReleaseTouched);
    for (engine::Collider* touched : m_kReleaseTouched) {
        const bool bAcross =
            std::any_of(m_kReleaseLine.begin(), m_kReleaseLine.end(),
                        [touched](const engine::RaycastHit& kHit) { return kHit.collider == touched; });
        if (!bAcross && kField.IsObstacle(*touched)) m_kReleasedFrom.emplace_back(touched);
    }
}

// For a release in frame 100, contacts in frames 100 and 101 are forgiven; from 102 on the same
// wall stops the projectile.
bool SpellProjectile::ReleasedFrom(const engine::Collider& kObstacle) const {
    // Contacts it has at release come on the first physics step after it; a later one is a wall flown into.
    if (world().time().frameCount > m_iReleaseFrame + 1) return false;
    return std::any_of(
        m_kReleasedFrom.begin(), m_kReleasedFrom.end(),
        [&kObstacle](const engine::Handle<engine::Collider>& kWall) { return kWall.Get() == &kObstacle; });
}

// m_bHadTarget tells a skillshot that never had a target from one whose hero has since gone: the
// first flies on, the second is removed.
bool SpellProjectile::TargetLost() const {
    const Hero* target = m_pTarget.Get();
    // A directional skillshot released without a target flies its course; one aimed at a hero goes with it.
    if (!target) return m_bHadTarget || ProjectileType != ProjectileTypes::SkillshotDirectional;
    return !target->gameObject().activeInHierarchy() || target->IsDead() || target->IsInvisible();
}

// Moves or removes the projectile but never lands it. Even a homing one that reaches its aim point
// needs a trigger contact to report a hit.
void SpellProjectile::Update() {
    if (m_bLanded) return;
    const engine::Time& time = world().time();
    if (time.time - m_fStartTime >= LIFETIME) {
        Remove();
        return;
    }
    const float fDeltaTime = time.deltaTime;
    // Moved before the target check because this type may have no target, and the code below
    // returns without one.
    if (ProjectileType == ProjectileTypes::SkillshotDirectional)
        transform().Translate(-m_kDirNormalized * SpellSpeed * fDeltaTime);
    if (TargetLost()) {
        Remove();
        return;
    }
    const Hero* target = m_pTarget.Get();
    if (!target) return;
    switch (ProjectileType) {
        case ProjectileTypes::StraightPath:
            transform().Translate(m_kDestination * fDeltaTime * StraightPathSpeed(*target));
            break;
        case ProjectileTypes::FollowTargetAccelerate: FlyAccelerating(*target, fDeltaTime); break;
        case ProjectileTypes::FollowTarget:
            transform().SetPosition(
                engine::Vector3::MoveTowards(transform().position(), AimPoint(*target), SpellSpeed * fDeltaTime));
            break;
        case ProjectileTypes::SkillshotDirectional: break;
    }
}

// Gives the speed for this frame, worked out again on each call from the current latency. A base
// of zero or less returns early, as the catch-up divides by it.
float SpellProjectile::StraightPathSpeed(const Hero& kTarget) const {
    const float fBase = SpellSpeed;
    const SpellField* field = m_kField.Get();
    const Hero* caster = m_pCaster.Get();
    if (!field || !caster || fBase <= 0.0f) return fBase;
    const float fRtt = field->GetRTT();
    if (caster->IsLocalHero()) {
        // The own client sees its projectile one round trip early: it flies slower the longer the trip.
        if (fRtt <= SLOWDOWN_FROM_RTT) return fBase;
        if (fRtt >= SLOWDOWN_FULL_RTT) return SLOWDOWN_MIN_FACTOR * fBase;
        // At 85 ms the factor is 1 - 0.15 * 65 / 130 = 0.925. The line starts at 20 ms, so just
        // above 30 ms the factor is already about 0.99.
        return fBase * (1.0f - (1.0f - SLOWDOWN_MIN_FACTOR) * (fRtt - SLOWDOWN_BASE_RTT) /
                                   (SLOWDOWN_FULL_RTT - SLOWDOWN_BASE_RTT));
    }
    // Another client's projectile started a trip ago: it catches up on the way still to go.
    const float fLag = fRtt / 1000.0f;
    const float fDistance = engine::Vector3::Distance(transform().position(), AimPoint(kTarget));
    const float fTimeLeft = fDistance / fBase;
    // When the time left is no longer than the lag, the division below would get a zero or
    // negative divisor.
    if (fTimeLeft <= fLag || kTarget.otherHeroRTT <= CATCH_UP_TARGET_RTT) return fBase;
    // With 10 units to go at base 10 and a lag of 0.05 s, the speed is 10 / 0.95, about 10.5. A
    // lag of 0.2 s would ask for 12.5 and is held at 11.5.
    return std::clamp(fDistance / (fTimeLeft - fLag), fBase, CATCH_UP_MAX_FACTOR * fBase);
}

// Two phases: easing out to the launch point, then homing with growing speed. reachedDest keeps
// the first from starting again once the projectile has left that point.
void SpellProjectile::FlyAccelerating(const Hero& kTarget, float fDeltaTime) {
    const engine::Vector3 at = transform().position();
    if (!reachedDest) {
        // Each step covers only a share of the remaining way, a fifth at 0.02 s, so arrival is
        // judged by a small distance and not by equality.
        if (engine::Vector3::Distance(at, m_kNextPos) > LAUNCH_REACHED) {
            transform().SetPosition(engine::Vector3::Lerp(at, m_kNextPos, LAUNCH_EASE * fDeltaTime));
            return;
        }
        reachedDest = true;
    }
    m_fAddSpeed += fDeltaTime;
    SpellSpeed = std::min(SpellSpeed + m_fAddSpeed / 3.0f, MAX_ACCELERATED_SPEED);
    transform().SetPosition(engine::Vector3::MoveTowards(at, AimPoint(kTarget), SpellSpeed * fDeltaTime));
}

// Walls are tested before heroes, and a forgiven wall contact leaves the flight going. Without a
// field no wall can be recognised, so only heroes stop the projectile.
void SpellProjectile::OnTriggerEnter(engine::Collider& kOther) {
    if (m_bLanded) return;
    SpellField* field = m_kField.Get();
    if (field && field->IsObstacle(kOther)) {
        if (!ReleasedFrom(kOther)) OnImpact();
        return;
    }
    Hero* caster = m_pCaster.Get();
    Hero* hero = SpellTargets::HeroOf(kOther);
    if (!caster || !hero || !SpellTargets::CanHit(SkillType, *caster, *hero)) return;
    engine::Log("projectile hit {} cast by {}", hero->Nickname, caster->Nickname);
    // The report goes out before OnImpact, which removes the projectile. Clients that do not
    // report still show the impact.
    if (field && SpellTargets::ReportsFor(*caster)) field->SendSkillHit(SkillType, *hero, *caster);
    OnImpact();
}

void SpellProjectile::OnImpact() {
    engine::Log("{} OnImpact", gameObject().name());
    const auto* impact = std::find_if(std::begin(IMPACTS), std::end(IMPACTS),
                                      [this](const Impact& kRow) { return kRow.eSkill == SkillType; });
    if (impact != std::end(IMPACTS)) {
        if (AudioManager* audio = AudioManager::Of(world())) audio->Play(ImpactSound(*impact), impact->fVolume);
        if (EffectsManager* effects = EffectsManager::Of(world()))
            effects->AddEffect(impact->szEffect, transform().position());
    }
    Remove();
}

// The flag is set first because a released object may live on for reuse, and further contacts in
// the same step must find it landed. Without an effects manager there is no cache to return to, so
// the object is destroyed.
void SpellProjectile::Remove() {
    m_bLanded = true;
    if (EffectsManager* effects = EffectsManager::Of(world()))
        effects->Release(gameObject());
    else
        gameObject().scene().Destroy(&gameObject());
}

}  // namespace vornith
