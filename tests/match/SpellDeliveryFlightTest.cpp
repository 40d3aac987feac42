#include <algorithm>
#include <vector>

#include "SpellDeliveryFixture.h"
#include "engine/core/Scene.h"
#include "net/EnumNames.h"
#include "spells/SpellProjectile.h"
#include "spells/SpellSpawner.h"

namespace vornith::spelltest {
namespace {

// One projectile launched by hand from a caster, so each flight rule can be watched frame by frame.
class FlightTest : public SpellWorldTest {
protected:
    SpellProjectile& Launch(SkillTypes eSkill, const char* szEffect, Hero& kCaster, Hero* pTarget,
                            engine::Vector3 kDirection = {}) {
        engine::GameObject* object = m_pWorld->scene().Instantiate(szEffect);
        object->transform().SetPosition(kCaster.transform().position() + engine::Vector3::up());
        auto* projectile = object->GetComponent<SpellProjectile>();
        projectile->Init(SkillOf(eSkill), pTarget, kCaster, kDirection, Link());
        return *projectile;
    }
    // Walks a hero toward kTo at fSpeed, as the server's positions would.
    static void Walk(Hero& kHero, engine::Vector3 kTo, float fSpeed) {
        kHero.MoveSpeed = fSpeed;
        kHero.m_kDestination = kTo;
    }
};

TEST_F(FlightTest, AHomingProjectileReachesAMovingTargetAndItsCasterReportsOnce) {
    Hero& caster = MakeLocal({0, 0, 0});
    Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 8});
    Walk(enemy, {10, 0, 8}, 4.0f);
    engine::Handle<SpellProjectile> projectile = &Launch(SkillTypes::FIREBOLT, "Firebolt", caster, &enemy);
    Frames(2.0f);
    EXPECT_FALSE(projectile) << "it landed";
    EXPECT_EQ(m_pField->kHits, (std::vector<ReportedHit>{{SkillTypes::FIREBOLT, 23, LOCAL_ID}}));
    EXPECT_EQ(Shown("FireboltImpact").size(), 1u);
    EXPECT_GT(enemy.transform().position().x, 1.0f) << "the target was moving";
}

// Whose projectile it is decides who reports the touch; the impact shows on every client.
TEST_F(FlightTest, OnlyTheLocalHerosAndBotsProjectilesAreReported) {
    struct Case {
        const char* szCaster;
        bool bLocalCaster;
        bool bBot;
        size_t iReports;
    };
    const Case cases[] = {
        {"local hero's", true, false, 1}, {"bot's", false, true, 1}, {"remote player's", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szCaster);
        SetUp();
        Hero& local = MakeLocal({0, 0, 0});
        Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 6}, c.bBot);
        Hero& caster = c.bLocalCaster ? local : enemy;
        Hero& target = c.bLocalCaster ? enemy : local;
        Launch(SkillTypes::SHADOWBOLT, "Shadowbolt", caster, &target);
        Frames(1.5f);
        EXPECT_EQ(m_pField->kHits.size(), c.iReports);
        EXPECT_EQ(Shown("ShadowboltImpact").size(), 1u);
        EXPECT_TRUE(Shown("Shadowbolt").empty());
    }
}

// An ally in the way: a FIREBOLT flies through to the enemy behind, a BOLT_OF_LIGHT lands on the ally.
TEST_F(FlightTest, ProjectilesPassThroughAlliesExceptTheBoltOfLight) {
    struct Case {
        SkillTypes eSkill;
        const char* szEffect;
        int iHit;
    };
    const Case cases[] = {{SkillTypes::FIREBOLT, "Firebolt", 23}, {SkillTypes::BOLT_OF_LIGHT, "BoltOfLight", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumText(c.eSkill));
        SetUp();
        Hero& caster = MakeLocal({0, 0, 0});
        MakeHero("Ann", 24, PlayerTeams::Blue, {0, 0, 3});
        Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 6});
        // The bolt of light is aimed at the enemy: its direction runs from the aimed point back to the caster.
        Launch(c.eSkill, c.szEffect, caster, &enemy, {0, 0, -1});
        Frames(2.0f);
        ASSERT_EQ(m_pField->kHits.size(), 1u);
        EXPECT_EQ(m_pField->kHits[0].iTarget, c.iHit);
    }
}

TEST_F(FlightTest, AWallStopsAProjectileWithItsImpactAndNoReport) {
    Hero& caster = MakeLocal({0, 0, 0});
    Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 8});
    MakeWall({0, 1, 4}, {4, 3, 0.5f});
    Launch(SkillTypes::FROSTBOLT, "Frostbolt", caster, &enemy);
    Frames(2.0f);
    EXPECT_TRUE(m_pField->kHits.empty());
    ASSERT_EQ(Shown("FrostboltImpact").size(), 1u);
    EXPECT_LT(First("FrostboltImpact")->transform().position().z, 4.0f);
    EXPECT_TRUE(Shown("Frostbolt").empty());
}

// A target that is gone, dead or unseen takes its projectile with it: no impact, no report.
TEST_F(FlightTest, AProjectileVanishesSilentlyWithItsTarget) {
    enum class Loss { Dead, Invisible, Destroyed };
    for (Loss eLoss : {Loss::Dead, Loss::Invisible, Loss::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(eLoss));
        SetUp();
        Hero& caster = MakeLocal({0, 0, 0});
        Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 9});
        Launch(SkillTypes::CHAOS_BOLT, "ChaosBolt", caster, &enemy);
        Frames(0.2f);
        ASSERT_EQ(Shown("ChaosBolt").size(), 1u);
        if (eLoss == Loss::Dead) enemy.ForceSetHp(0);
        if (eLoss == Loss::Invisible) enemy.SetInvisible(true);
        if (eLoss == Loss::Destroyed) m_pWorld->scene().Destroy(&enemy.gameObject());
        Frames(0.1f);
        EXPECT_TRUE(Shown("ChaosBolt").empty());
        EXPECT_TRUE(Shown("ChaosBoltImpact").empty());
        EXPECT_TRUE(m_pField->kHits.empty());
    }
}

TEST_F(FlightTest, AProjectileThatTouchesNothingIsGoneAfterTenSeconds) {
    Hero& caster = MakeLocal({0, 0, 0});
    // Aimed away from everyone, without a target.
    Launch(SkillTypes::BOLT_OF_LIGHT, "BoltOfLight", caster, nullptr, {0, 0, 1});
    Frames(9.9f);
    ASSERT_EQ(Shown("BoltOfLight").size(), 1u) << "a directional skillshot flies without a target";
    EXPECT_NEAR(First("BoltOfLight")->transform().position().z,
                -SkillOf(SkillTypes::BOLT_OF_LIGHT).SkillProjectileSpeed * 9.9f, 0.5f);
    Frames(0.2f);
    EXPECT_TRUE(Shown("BoltOfLight").empty());
    EXPECT_TRUE(Shown("FlashOfLight").empty());
}

// A straight-path projectile keeps the line from its caster to where the target stood, at a speed its caster's
// latency sets: the own client slows its own, other clients' projectiles catch up against laggy targets.
TEST_F(FlightTest, AStraightPathKeepsItsLineAtTheSpeedTheLatencySets) {
    struct Case {
        const char* szName;
        bool bLocalCaster;
        float fRtt;
        float fTargetRtt;
        float fFactor;
    };
    const Case cases[] = {
        {"own, fast link", true, 30, 0, 1.0f},
        {"own, 85 ms", true, 85, 0, 0.925f},
        {"own, 150 ms and more", true, 400, 0, 0.85f},
        {"other's, laggy target", false, 100, 300, 1.15f},
        {"other's, quick target", false, 100, 150, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        SetUp();
        Hero& local = MakeLocal({0, 0, 0});
        Hero& other = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 12});
        Hero& caster = c.bLocalCaster ? local : other;
        Hero& target = c.bLocalCaster ? other : local;
        target.otherHeroRTT = c.fTargetRtt;
        m_pField->fRtt = c.fRtt;
        SpellProjectile& lance = Launch(SkillTypes::ICE_LANCE, "IceLance", caster, &target);
        const engine::Vector3 start = lance.transform().position();
        // The target steps aside after the launch; the lance keeps its line.
        Walk(target, target.transform().position() + engine::Vector3{6, 0, 0}, 6.0f);
        constexpr int FRAMES = 9;
        for (int i = 0; i < FRAMES; ++i) Frame();
        const engine::Vector3 flown = lance.transform().position() - start;
        EXPECT_NEAR(flown.x, 0.0f, 1e-4f);
        EXPECT_NEAR(std::abs(flown.z), SkillOf(SkillTypes::ICE_LANCE).SkillProjectileSpeed * c.fFactor * FRAMES * FRAME,
                    0.02f);
    }
}

TEST_F(FlightTest, AnAcceleratingProjectileRisesToItsLaunchPointThenNeverFliesAbove15) {
    Hero& caster = MakeLocal({0, 0, 0});
    Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 40});
    SpellProjectile& missile = Launch(SkillTypes::MAGIC_MISSILE, "MagicMissile", caster, &enemy);
    engine::Handle<SpellProjectile> alive = &missile;
    // Chance answers the middle of each range: the launch point is straight above the caster.
    EXPECT_EQ(missile.m_kNextPos, (engine::Vector3{0, 0.75f, 0}));
    float fFastest = 0.0f;
    engine::Vector3 last = missile.transform().position();
    for (int i = 0; i < 150 && alive; ++i) {
        Frame();
        if (!alive) break;
        const engine::Vector3 now = alive->transform().position();
        if (alive->reachedDest) fFastest = std::max(fFastest, engine::Vector3::Distance(now, last) / FRAME);
        EXPECT_LE(alive->SpellSpeed, SpellProjectile::MAX_ACCELERATED_SPEED);
        last = now;
    }
    EXPECT_FALSE(alive) << "it reached its target";
    EXPECT_GT(fFastest, 14.0f);
    EXPECT_LE(fFastest, SpellProjectile::MAX_ACCELERATED_SPEED + 1e-3f);
    EXPECT_EQ(m_pField->kHits.size(), 1u);
}

// Two MAGIC_MISSILE and three LAVA_LASH projectiles from one release: each reports its own hit.
TEST_F(FlightTest, EveryProjectileOfAReleaseReportsItsOwnHit) {
    const std::pair<SkillTypes, size_t> cases[] = {{SkillTypes::MAGIC_MISSILE, 2}, {SkillTypes::LAVA_LASH, 3}};
    for (const auto& [eSkill, iCount] : cases) {
        SCOPED_TRACE(EnumText(eSkill));
        SetUp();
        Hero& caster = MakeLocal({0, 0, 0});
        Hero& enemy = MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 8});
        caster.m_pTarget = &enemy;
        SpellSpawner(*m_pField, *m_pOwner).Spawn(caster, SkillOf(eSkill), &enemy, {0, 0, 0}, {});
        Frames(4.0f);
        EXPECT_EQ(m_pField->kHits, std::vector<ReportedHit>(iCount, ReportedHit{eSkill, 23, LOCAL_ID}));
    }
}

}  // namespace
}  // namespace vornith::spelltest
