/*
 * Checks what SpellSpawner leaves in the scene and which hits reach the field's kHits, mostly
 * without running a frame, so that only the effects of the release itself count. Each test places
 * heroes, sets the caster's target where it matters, calls Spawn, then compares the effects found
 * by name and the recorded hits. Only the reuse test lets time pass, because a projectile has to
 * land before it can fly again. The last test skips the spawner and instantiates the effects
 * directly to check the components they carry. Where a test loops over cases in one world, hits
 * and effects left by one case can carry into the next.
 */
#include <string_view>
#include <vector>

#include "SpellDeliveryFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "net/EnumNames.h"
#include "spells/SpellAOE.h"
#include "spells/SpellBolt.h"
#include "spells/SpellProjectile.h"
#include "spells/SpellSpawner.h"

namespace vornith::spelltest {
namespace {

using SpawnTest = SpellWorldTest;

// What each release puts on the field for the local caster with an enemy 3 units ahead as its target, and what
// it reports at once.
TEST_F(SpawnTest, EveryReleaseShowsItsEffectsAndReportsItsAtOnceHits) {
    struct Case {
        SkillTypes eSkill;
        std::string_view strEffect;
        size_t iCount;
        std::vector<SkillTypes> kReportedAtOnce;
    };
    // The effect and the reported skill need not match the skill released: TOTEM is expected to
    // show a FrostNova and to report FROST_NOVA. An empty effect name goes with a count of 0, and
    // INCINERATE, IMMOLATE and FREEZE are expected to show none of the listed effects and to
    // report nothing.
    const Case cases[] = {
        {SkillTypes::FIREBOLT, "Firebolt", 1, {}},
        {SkillTypes::FROSTBOLT, "Frostbolt", 1, {}},
        {SkillTypes::ICE_LANCE, "IceLance", 1, {}},
        {SkillTypes::FROST_NOVA, "FrostNova", 1, {SkillTypes::FROST_NOVA}},
        {SkillTypes::TOTEM, "FrostNova", 1, {SkillTypes::FROST_NOVA}},
        {SkillTypes::POLYMORPH, "", 0, {SkillTypes::POLYMORPH}},
        {SkillTypes::FLASH_OF_LIGHT, "FlashOfLight", 1, {SkillTypes::FLASH_OF_LIGHT}},
        {SkillTypes::SHADOWBOLT, "Shadowbolt", 1, {}},
        {SkillTypes::CHAOS_BOLT, "ChaosBolt", 1, {}},
        {SkillTypes::FEAR, "", 0, {SkillTypes::FEAR}},
        {SkillTypes::INCINERATE, "", 0, {}},
        {SkillTypes::IMMOLATE, "", 0, {}},
        {SkillTypes::MAGIC_MISSILE, "MagicMissile", 2, {}},
        {SkillTypes::UNSTABLE_CHARGE, "UnstableCharge", 1, {SkillTypes::UNSTABLE_CHARGE}},
        {SkillTypes::RING_OF_FROST, "RingOfFrost", 1, {}},
        {SkillTypes::BOLT_OF_LIGHT, "BoltOfLight", 1, {}},
        {SkillTypes::FROST_BLAST, "FrostBlast", 1, {}},
        {SkillTypes::LAVA_LASH, "LavaLash", 3, {}},
        {SkillTypes::FREEZE, "", 0, {}},
    };
    Hero& caster = MakeLocal({0, 0, 0});
    Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 3});
    caster.m_pTarget = &enemy;
    // Every name here is looked up for every case, so a release that also spawns a second,
    // unexpected effect fails. A new effect has to be added here too, or its case would never
    // compare its count.
    const std::string_view everything[] = {"Firebolt",    "Frostbolt",  "IceLance",     "FrostNova",   "FlashOfLight",
                                           "Shadowbolt",  "ChaosBolt",  "MagicMissile", "RingOfFrost", "UnstableCharge",
                                           "BoltOfLight", "FrostBlast", "LavaLash"};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumText(c.eSkill));
        // All cases share one world, so hits from the previous release must go before the next one
        // is judged.
        m_pField->kHits.clear();
        SpellSpawner(*m_pField, *m_pOwner).Spawn(caster, SkillOf(c.eSkill), &enemy, {0, 0, 0}, {0, 0, -1});
        // An empty strEffect equals none of these names, so such a case expects 0 for each of
        // them.
        for (std::string_view effect : everything)
            EXPECT_EQ(Shown(effect).size(), effect == c.strEffect ? c.iCount : 0u) << effect;
        // Hits are collected in the order they were recorded, and the comparison below checks
        // order and number as well as the skills. No frame has run since Spawn, so a hit that
        // needs a flight cannot be among them.
        std::vector<SkillTypes> reported;
        for (const ReportedHit& hit : m_pField->kHits) {
            EXPECT_EQ(hit.iTarget, 23);
            EXPECT_EQ(hit.iCaster, LOCAL_ID);
            reported.push_back(hit.eSkill);
        }
        EXPECT_EQ(reported, c.kReportedAtOnce);
        // Clears the field for the next case. Without this the FrostNova of FROST_NOVA would still
        // stand when TOTEM is released, and the count would be 2 instead of 1. FlashOfLight is
        // matched by its name rather than by a component.
        for (engine::GameObject* root : m_pWorld->scene().Roots())
            if (root->GetComponent<SpellProjectile>() || root->GetComponent<SpellAOE>() ||
                root->name().starts_with("FlashOfLight"))
                m_pWorld->scene().DestroyImmediate(root);
    }
}

TEST_F(SpawnTest, ProjectilesStartAboveTheReleasePointAndAreasOnIt) {
    Hero& caster = MakeLocal({0, 0, 0});
    Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 8});
    caster.m_pTarget = &enemy;
    SpellSpawner spawner(*m_pField, *m_pOwner);
    // The release points differ from the caster's own position at the origin, so the test can tell
    // which of the two places the effect. The bolt released at {2, 0, 1} must start one unit
    // higher, at {2, 1, 1}, while the ring stays exactly at {-3, 0, 4}.
    spawner.Spawn(caster, SkillOf(SkillTypes::FIREBOLT), &enemy, {2, 0, 1}, {});
    spawner.Spawn(caster, SkillOf(SkillTypes::RING_OF_FROST), &enemy, {-3, 0, 4}, {});
    ASSERT_NE(First("Firebolt"), nullptr);
    ASSERT_NE(First("RingOfFrost"), nullptr);
    EXPECT_EQ(First("Firebolt")->transform().position(), (engine::Vector3{2, 1, 1}));
    EXPECT_EQ(First("RingOfFrost")->transform().position(), (engine::Vector3{-3, 0, 4}));
}

// Projectiles come from the effects' cache: once one has landed, the next cast flies the same object again, from
// its own start, and it lands and reports again.
TEST_F(SpawnTest, ALandedProjectileIsReusedForTheNextCastAndFliesAFreshFlight) {
    Hero& caster = MakeLocal({0, 0, 0});
    Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 6});
    caster.m_pTarget = &enemy;
    SpellSpawner spawner(*m_pField, *m_pOwner);
    spawner.Spawn(caster, SkillOf(SkillTypes::FROSTBOLT), &enemy, {}, {});
    // A handle rather than a raw pointer, so that it can be tested after the landing to see
    // whether the object still exists.
    engine::Handle<engine::GameObject> first = First("Frostbolt");
    ASSERT_TRUE(first);
    Frames(3.0f);
    ASSERT_TRUE(first) << "a cached projectile is switched off, not destroyed";
    EXPECT_FALSE(first->activeSelf());
    ASSERT_EQ(m_pField->kHits.size(), 1u);

    // Long enough after the first launch that a start time kept from it would end the second flight at once.
    Frames(8.0f);
    spawner.Spawn(caster, SkillOf(SkillTypes::FROSTBOLT), &enemy, {}, {});
    // Same object as before, checked before any frame runs, so the position below is the start of
    // the new flight and not a point along it.
    EXPECT_EQ(First("Frostbolt"), first.Get());
    EXPECT_EQ(first->transform().position(), (engine::Vector3{0, 1, 0}));
    Frames(3.0f);
    // The hits are not cleared between the casts, so 2 is the first landing plus the second.
    EXPECT_EQ(m_pField->kHits.size(), 2u);
    EXPECT_EQ(Shown("Frostbolt").size(), 0u);
}

// The at-once hits are the caster's client's to report: the local hero's and a bot's, never a remote player's.
TEST_F(SpawnTest, AtOnceHitsAreReportedOnlyForTheLocalHeroAndBots) {
    struct Case {
        const char* szCaster;
        bool bLocal;
        bool bBot;
        bool bReported;
    };
    const Case cases[] = {
        {"local hero", true, false, true}, {"bot", false, true, true}, {"remote", false, false, false}};
    Hero& local = MakeLocal({0, 0, 0});
    Hero& other = MakeHero("Ann", 30, PlayerTeams::Red, {0, 0, 5});
    Hero& target = MakeHero("Cid", 31, PlayerTeams::Red, {5, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szCaster);
        Hero& caster = c.bLocal ? local : other;
        // The same hero serves as the bot and as the remote player; only this flag changes between
        // those cases.
        other.IsBot = c.bBot;
        // The bot's target for the local hero's cast is an enemy of the local hero.
        caster.m_pTarget = c.bLocal ? &target : &local;
        m_pField->kHits.clear();
        // FEAR reports its hit at the release and shows no effect in the table above, so the loop
        // has no objects to clean up between cases.
        SpellSpawner(*m_pField, *m_pOwner).Spawn(caster, SkillOf(SkillTypes::FEAR), caster.m_pTarget.Get(), {}, {});
        EXPECT_EQ(m_pField->kHits.size(), c.bReported ? 1u : 0u);
    }
}

TEST_F(SpawnTest, TheRingOfFrostShowsItsFlamesOnlyForAnEnemysRing) {
    Hero& local = MakeLocal({0, 0, 0});
    Hero& ally = MakeHero("Ann", 24, PlayerTeams::Blue, {2, 0, 0});
    Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {-2, 0, 0});
    for (Hero* caster : {&local, &ally, &enemy}) {
        SCOPED_TRACE(caster->Nickname);
        SpellSpawner(*m_pField, *m_pOwner).Spawn(*caster, SkillOf(SkillTypes::RING_OF_FROST), nullptr, {}, {});
        // Rings from earlier passes are still in the scene, so the last one listed is taken as the
        // ring just cast.
        engine::GameObject* ring = Shown("RingOfFrost").back();
        ASSERT_NE(ring->Find("anim/EnemyFire"), nullptr);
        // Expected off for the local hero's and Ann's rings and on for Bob's alone.
        EXPECT_EQ(ring->Find("anim/EnemyFire")->activeSelf(), caster == &enemy);
    }
}

// Every shipped spell effect builds with the parts its callers use.
TEST_F(SpawnTest, TheShippedSpellEffectsCarryTheirComponents) {
    using Types = SpellProjectile::ProjectileTypes;
    // The flight type is part of the shipped effect, so a changed type here would alter how the
    // spell flies without any change at the call to Spawn.
    const std::pair<const char*, Types> projectiles[] = {{"Firebolt", Types::FollowTarget},
                                                         {"Frostbolt", Types::FollowTarget},
                                                         {"IceLance", Types::StraightPath},
                                                         {"Shadowbolt", Types::FollowTarget},
                                                         {"ChaosBolt", Types::FollowTarget},
                                                         {"MagicMissile", Types::FollowTargetAccelerate},
                                                         {"BoltOfLight", Types::SkillshotDirectional},
                                                         {"FrostBlast", Types::StraightPath},
                                                         {"LavaLash", Types::FollowTargetAccelerate}};
    engine::Scene& scene = m_pWorld->scene();
    for (const auto& [name, type] : projectiles) {
        engine::GameObject* object = scene.Instantiate(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_NE(object->GetComponent<SpellProjectile>(), nullptr) << name;
        EXPECT_EQ(object->GetComponent<SpellProjectile>()->ProjectileType, type) << name;
        EXPECT_NE(object->GetComponent<engine::Collider>(), nullptr) << name;
        // The collider has to be a trigger as well as present.
        EXPECT_TRUE(object->GetComponent<engine::Collider>()->isTrigger) << name;
    }
    for (const char* name : {"FrostNova", "RingOfFrost", "UnstableCharge"}) {
        engine::GameObject* object = scene.Instantiate(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(object->GetComponent<SpellAOE>(), nullptr) << name;
    }
    EXPECT_NE(scene.Instantiate("Incinerate")->GetComponent<Incinerate>(), nullptr);
    EXPECT_NE(scene.Instantiate("Thunderbolt")->GetComponent<Thunderbolt>(), nullptr);
}

}  // namespace
}  // namespace vornith::spelltest
