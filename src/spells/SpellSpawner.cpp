/*
 * Looks a released skill up in a constant table and, from its row, plays a sound, then places
 * effects in the world or reports a hit. Spawn is the entry for releases, while AddFrostNovaBurst
 * and LaunchBolt skip the table and go straight to one effect. The world's EffectsManager creates
 * each effect by name, and the spawner then looks on the returned object for the component that
 * drives it and hands over what it needs. Nothing spawned is kept here: the spawner holds only
 * references to the field and its owner.
 */
#include "spells/SpellSpawner.h"

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "spells/SpellAOE.h"
#include "spells/SpellBolt.h"
#include "spells/SpellProjectile.h"
#include "spells/SpellTargets.h"

namespace vornith {

namespace {

// Picks the branch Spawn takes for a row. Nothing still plays the row's sound, because the sound
// comes before the switch.
enum class Spawns { Nothing, Projectiles, OneShotArea, LastingArea, HitAtOnce };

// One row per spell the client shows at its release; a spell without a row shows nothing.
struct Release {
    // The key Spawn searches by. The first match wins, so a second row for the same skill would
    // never be reached.
    SkillTypes eSkill;
    const char* szSound;
    Spawns eSpawns;
    // May be null only for HitAtOnce, which tests it, and Nothing, which doesn't read it. The
    // other kinds pass it on unchecked and build a string from it when they log.
    const char* szEffect;
    // Read only for Projectiles; an area places one effect whatever the count.
    int iCount;
    // The skill an area's hits are reported as.
    SkillTypes eReported;
};

// clang-format off
constexpr Release RELEASES[] = {
    {SkillTypes::FIREBOLT,        "fire_cast",       Spawns::Projectiles, "Firebolt",       1, SkillTypes::FIREBOLT},
    {SkillTypes::FROSTBOLT,       "frost_cast",      Spawns::Projectiles, "Frostbolt",      1, SkillTypes::FROSTBOLT},
    {SkillTypes::ICE_LANCE,       "frost_cast",      Spawns::Projectiles, "IceLance",       1, SkillTypes::ICE_LANCE},
    {SkillTypes::FROST_NOVA,      "frost_nova",      Spawns::OneShotArea, "FrostNova",      1, SkillTypes::FROST_NOVA},
    {SkillTypes::TOTEM,           "frost_nova",      Spawns::OneShotArea, "FrostNova",      1, SkillTypes::FROST_NOVA},
    {SkillTypes::POLYMORPH,       "poly_sheep",      Spawns::HitAtOnce,   nullptr,          0, SkillTypes::POLYMORPH},
    {SkillTypes::FLASH_OF_LIGHT,  nullptr,           Spawns::HitAtOnce,   "FlashOfLight",   1, SkillTypes::FLASH_OF_LIGHT},
    {SkillTypes::SHADOWBOLT,      "shadow_cast",     Spawns::Projectiles, "Shadowbolt",     1, SkillTypes::SHADOWBOLT},
    {SkillTypes::CHAOS_BOLT,      "shadow_cast",     Spawns::Projectiles, "ChaosBolt",      1, SkillTypes::CHAOS_BOLT},
    {SkillTypes::FEAR,            "fear",            Spawns::HitAtOnce,   nullptr,          0, SkillTypes::FEAR},
    {SkillTypes::INCINERATE,      "fire_cast",       Spawns::Nothing,     nullptr,          0, SkillTypes::INCINERATE},
    {SkillTypes::IMMOLATE,        "fire_cast",       Spawns::Nothing,     nullptr,          0, SkillTypes::IMMOLATE},
    {SkillTypes::MAGIC_MISSILE,   "shadow_cast",     Spawns::Projectiles, "MagicMissile",   2, SkillTypes::MAGIC_MISSILE},
    {SkillTypes::UNSTABLE_CHARGE, "unstable_charge", Spawns::OneShotArea, "UnstableCharge", 1, SkillTypes::UNSTABLE_CHARGE},
    {SkillTypes::RING_OF_FROST,   "frost_cast",      Spawns::LastingArea, "RingOfFrost",    1, SkillTypes::RING_OF_FROST},
    {SkillTypes::BOLT_OF_LIGHT,   "holy_cast",       Spawns::Projectiles, "BoltOfLight",    1, SkillTypes::BOLT_OF_LIGHT},
    {SkillTypes::FROST_BLAST,     "frost_cast",      Spawns::Projectiles, "FrostBlast",     1, SkillTypes::FROST_BLAST},
    {SkillTypes::LAVA_LASH,       "fire_cast",       Spawns::Projectiles, "LavaLash",       3, SkillTypes::LAVA_LASH},
};
// clang-format on

// Unstable Charge crackles as it goes off.
constexpr SoundName UNSTABLE_CHARGE_SPARKS = SoundName::Range("arcane_impact_", 1, 6);

// The Ring of Frost's flames, shown only for an enemy's ring.
constexpr const char* ENEMY_FIRE = "anim/EnemyFire";
// AddFrostNovaBurst and LaunchBolt take their effects from these names and not from the table, so
// EffectNames has to add them itself.
constexpr const char* FROST_NOVA_EFFECT = "FrostNova";
constexpr const char* INCINERATE_EFFECT = "Incinerate";
constexpr const char* THUNDERBOLT_EFFECT = "Thunderbolt";

}  // namespace

// Starts with the sparks, which no row holds. Rows that share a sound repeat it: "frost_cast"
// comes back four times.
std::vector<SoundName> SpellSpawner::Sounds() {
    std::vector<SoundName> sounds = {UNSTABLE_CHARGE_SPARKS};
    for (const Release& row : RELEASES)
        if (row.szSound) sounds.push_back({row.szSound});
    return sounds;
}

// The views point at string literals, so they stay valid after the call. "FrostNova" appears three
// times: once from the constant and once each from the FROST_NOVA and TOTEM rows.
std::vector<std::string_view> SpellSpawner::EffectNames() {
    std::vector<std::string_view> names{FROST_NOVA_EFFECT, INCINERATE_EFFECT, THUNDERBOLT_EFFECT};
    for (const Release& release : RELEASES)
        if (release.szEffect) names.emplace_back(release.szEffect);
    return names;
}

// Both are kept by reference, so they must outlive the spawner.
SpellSpawner::SpellSpawner(SpellField& kField, engine::Component& kOwner) : m_kField(kField), m_kOwner(kOwner) {}

void SpellSpawner::Spawn(Hero& kCaster, const Skill& kSkill, Hero* pTarget, engine::Vector3 kPosition,
                         engine::Vector3 kDirection) {
    const SkillTypes eSkill = kSkill.SkillType;
    const auto* release = std::find_if(std::begin(RELEASES), std::end(RELEASES),
                                       [eSkill](const Release& kRow) { return kRow.eSkill == eSkill; });
    // Without a row, the skill leaves here before any sound, timer or effect.
    if (release == std::end(RELEASES)) return;
    engine::World& world = m_kOwner.world();
    // A world without an audio manager only loses the sound; the rest of the release goes on.
    if (AudioManager* audio = AudioManager::Of(world); audio && release->szSound) {
        audio->PlaySound(release->szSound);
        if (eSkill == SkillTypes::UNSTABLE_CHARGE) audio->Play(UNSTABLE_CHARGE_SPARKS);
    }
    // Stamped at release, before the projectile exists, and only for this client's own hero.
    if (eSkill == SkillTypes::FIREBOLT && kCaster.IsLocalHero())
        kCaster.castingFireBoltForAchiTimer = world.time().time;
    switch (release->eSpawns) {
        case Spawns::Projectiles: {
            // Only BOLT_OF_LIGHT passes the aimed direction on. The other projectiles get a
            // default vector, whatever the caller gave.
            const engine::Vector3 direction = eSkill == SkillTypes::BOLT_OF_LIGHT ? kDirection : engine::Vector3{};
            AddProjectiles(release->szEffect, release->iCount, kCaster, kSkill, pTarget,
                           kPosition + engine::Vector3::up() * PROJECTILE_HEIGHT, direction);
            break;
        }
        case Spawns::OneShotArea: {
            // A row may report as another skill: TOTEM reports as FROST_NOVA, so that skill's data
            // is fetched from the field. If the field has none, no area appears, though the sound
            // has already played.
            const Skill* reported = eSkill == release->eReported ? &kSkill : m_kField.GetSkill(release->eReported);
            if (reported) AddOneShotArea(release->szEffect, kCaster, *reported, false, kPosition);
            break;
        }
        case Spawns::LastingArea: AddLastingArea(release->szEffect, kCaster, kSkill, kPosition); break;
        case Spawns::HitAtOnce: {
            // This is the caster's current target, the same one ReportAtOnce reads, and not
            // pTarget.
            const Hero* target = kCaster.m_pTarget.Get();
            if (release->szEffect && target)
                if (EffectsManager* effects = EffectsManager::Of(world))
                    effects->AddEffect(release->szEffect, target->transform().position());
            // Runs with or without an effect, so POLYMORPH and FEAR, whose rows name none, still
            // report their hit.
            ReportAtOnce(kCaster, eSkill);
            break;
        }
        case Spawns::Nothing: break;
    }
}

// All projectiles of one release start at the same point with the same target and direction.
// LAVA_LASH, with a count of 3, runs the loop three times.
void SpellSpawner::AddProjectiles(const char* szEffect, int iCount, Hero& kCaster, const Skill& kSkill, Hero* pTarget,
                                  engine::Vector3 kAt, engine::Vector3 kDirection) {
    EffectsManager* effects = EffectsManager::Of(m_kOwner.world());
    if (!effects) return;
    for (int i = 0; i < iCount; ++i) {
        engine::GameObject* object = effects->AddEffect(szEffect, kAt);
        // One failed effect doesn't stop the others of the same release.
        if (!object) continue;
        // The component must be on the effect's root object. Without it the effect stays in the
        // world uninitialised and only the log tells of it.
        if (auto* projectile = object->GetComponent<SpellProjectile>())
            projectile->Init(kSkill, pTarget, kCaster, kDirection, SpellFieldLink(m_kField, m_kOwner));
        else
            engine::LogError(std::string(szEffect) + " has no SpellProjectile");
    }
}

// kReported can differ from the skill released, as with a totem's nova, and it is the one the area
// is initialised with.
void SpellSpawner::AddOneShotArea(const char* szEffect, Hero& kCaster, const Skill& kReported,
                                  bool bForceCasterPosition, engine::Vector3 kAt) {
    EffectsManager* effects = EffectsManager::Of(m_kOwner.world());
    // A missing manager and a failed effect both end as null, so one test covers them.
    engine::GameObject* object = effects ? effects->AddEffect(szEffect, kAt) : nullptr;
    if (!object) return;
    if (auto* area = object->GetComponent<SpellAOE>())
        area->Init(kReported, kCaster, bForceCasterPosition, SpellFieldLink(m_kField, m_kOwner));
    else
        engine::LogError(std::string(szEffect) + " has no SpellAOE");
}

void SpellSpawner::AddLastingArea(const char* szEffect, Hero& kCaster, const Skill& kSkill, engine::Vector3 kAt) {
    EffectsManager* effects = EffectsManager::Of(m_kOwner.world());
    engine::GameObject* object = effects ? effects->AddEffect(szEffect, kAt) : nullptr;
    if (!object) return;
    // The flames are an optional child. They are switched both ways, so the state the effect
    // arrived with doesn't matter.
    if (engine::GameObject* fire = object->Find(ENEMY_FIRE))
        fire->SetActive(kCaster.PlayerType == Hero::PlayerTypes::Enemy);
    // Unlike a one-shot area, this one also gets the delay before its first hits, and it is always
    // told to use the caster's position.
    if (auto* area = object->GetComponent<SpellAOE>())
        area->InitPermanent(LASTING_AREA_DELAY, kSkill, kCaster, true, SpellFieldLink(m_kField, m_kOwner));
    else
        engine::LogError(std::string(szEffect) + " has no SpellAOE");
}

// Only the client answering for the caster sends the hit, so clients that merely show a remote
// player's spell don't send it too. Without a target nothing is sent.
void SpellSpawner::ReportAtOnce(Hero& kCaster, SkillTypes eSkill) {
    Hero* target = kCaster.m_pTarget.Get();
    if (target && SpellTargets::ReportsFor(kCaster)) m_kField.SendSkillHit(eSkill, *target, kCaster);
}

void SpellSpawner::AddFrostNovaBurst(Hero& kOwner) {
    // The burst needs the FROST_NOVA data even though nobody released that skill here; without it
    // there is no burst.
    if (const Skill* nova = m_kField.GetSkill(SkillTypes::FROST_NOVA))
        AddOneShotArea(FROST_NOVA_EFFECT, kOwner, *nova, true, kOwner.transform().position());
}

void SpellSpawner::LaunchBolt(SkillTypes eSkill, Hero& kFrom, Hero& kTo) {
    // Any other skill leaves the name null and returns below without an effect.
    const char* name = eSkill == SkillTypes::INCINERATE    ? INCINERATE_EFFECT
                       : eSkill == SkillTypes::THUNDERBOLT ? THUNDERBOLT_EFFECT
                                                           : nullptr;
    EffectsManager* effects = EffectsManager::Of(m_kOwner.world());
    if (!name || !effects) return;
    engine::GameObject* object =
        effects->AddEffect(name, kFrom.transform().position() + engine::Vector3::up() * BOLT_HEIGHT);
    if (!object) return;
    // The bolt is given only the object to reach, with no skill, caster or field link, unlike
    // projectiles and areas.
    if (auto* bolt = object->GetComponent<SpellBolt>())
        bolt->SetTarget(&kTo.gameObject());
    else
        engine::LogError(std::string(name) + " has no bolt");
}

}  // namespace vornith
