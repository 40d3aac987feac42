#include <vector>

#include "SpellDeliveryFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "match/GameScene.h"
#include "spells/SpellSpawner.h"

namespace vornith::spelltest {
namespace {

// Heroes walk through the arenas' standing pieces, so a caster may stand in one or against it when it releases
// a bolt. Its sight ray at chest height decides whether it may cast; the bolt must agree with that ray.
class ReleaseTest : public SpellWorldTest {
protected:
    void SetUp() override {
        GameScene::NameLayers();
        SpellWorldTest::SetUp();
    }
    void TearDown() override {
        for (int iLayer :
             {GameScene::HERO_LAYER, GameScene::GROUND_LAYER, GameScene::OBSTACLE_LAYER, GameScene::WAYPOINTS_LAYER})
            engine::LayerMask::SetLayerName(iLayer, "");
    }

    // A pillar or crystal cluster as the arenas build it: a capsule standing on the ground, fStraight the height
    // of its straight part.
    void MakePillar(engine::Vector3 kFoot, float fRadius, float fStraight) {
        engine::GameObject* pillar = m_pWorld->scene().CreateGameObject("Pillar");
        pillar->layer = GameScene::OBSTACLE_LAYER;
        pillar->transform().SetPosition(kFoot);
        auto* body = pillar->AddComponent<engine::CapsuleCollider>();
        body->center = {0, fStraight / 2, 0};
        body->radius = fRadius;
        body->height = fStraight + 2 * fRadius;
        m_pField->kWalls.push_back(body);
    }
    Hero& OnHeroLayer(Hero& kHero) {
        kHero.gameObject().layer = GameScene::HERO_LAYER;
        return kHero;
    }
};

// Casters where a brawl on the colosseum lost its bolts, by where they stood: the centre crystals (radius 1.5) and a
// ring pillar (radius 0.8). The bolt (radius 0.3) starts at the caster's chest.
TEST_F(ReleaseTest, ABoltReleasedInOrAgainstAPillarFliesWhereTheSightRayGoes) {
    struct Case {
        const char* szLayout;
        engine::Vector3 kPillar;
        float fRadius;
        float fStraight;
        engine::Vector3 kCaster;
        engine::Vector3 kTarget;
        bool bInSight;
    };
    const Case cases[] = {
        {"in the crystals' middle", {0, 0, 0}, 1.5f, 2.6f, {0.07f, 0, -0.02f}, {2.5f, 0, 5.4f}, true},
        {"body in the crystals' edge", {0, 0, 0}, 1.5f, 2.6f, {1.3f, 0, 0.93f}, {-0.1f, 0, 4.44f}, true},
        {"middle in a pillar's edge", {-3.44f, 0, 8.31f}, 0.8f, 3.6f, {-3.18f, 0, 9.03f}, {-6.94f, 0, 13.14f}, true},
        {"against a pillar, target behind it", {0, 0, 1}, 0.8f, 3.6f, {0, 0, 0}, {0, 0, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szLayout);
        SetUp();
        MakePillar(c.kPillar, c.fRadius, c.fStraight);
        Hero& caster = OnHeroLayer(MakeLocal(c.kCaster));
        Hero& enemy = OnHeroLayer(MakeHero("Bob", 23, PlayerTeams::Red, c.kTarget));
        ASSERT_EQ(Hero::CanSeeTarget(caster, &enemy), c.bInSight);
        SpellSpawner(*m_pField, *m_pOwner).Spawn(caster, SkillOf(SkillTypes::FROSTBOLT), &enemy, c.kCaster, {});
        Frames(1.5f);
        const std::vector<ReportedHit> reported =
            c.bInSight ? std::vector<ReportedHit>{{SkillTypes::FROSTBOLT, 23, LOCAL_ID}} : std::vector<ReportedHit>{};
        EXPECT_EQ(m_pField->kHits, reported);
        ASSERT_EQ(Shown("FrostboltImpact").size(), 1u);
        const engine::Vector3 landed = First("FrostboltImpact")->transform().position();
        EXPECT_EQ(engine::Vector3::Distance(landed, c.kTarget) < 1.5f, c.bInSight) << "landed at the target";
    }
}

// Released clear of the pillar, the bolt still stops where it flies into it, and a wall it was released against
// excuses it only from that wall.
TEST_F(ReleaseTest, AWallFlownIntoAfterTheReleaseStillStopsTheBolt) {
    MakePillar({-1.0f, 0, 0}, 0.8f, 3.6f);
    MakePillar({0, 0, 4}, 0.8f, 3.6f);
    Hero& caster = OnHeroLayer(MakeLocal({0, 0, 0}));
    Hero& enemy = OnHeroLayer(MakeHero("Bob", 23, PlayerTeams::Red, {0, 0, 8}));
    SpellSpawner(*m_pField, *m_pOwner).Spawn(caster, SkillOf(SkillTypes::FROSTBOLT), &enemy, {0, 0, 0}, {});
    Frames(1.5f);
    EXPECT_TRUE(m_pField->kHits.empty());
    ASSERT_EQ(Shown("FrostboltImpact").size(), 1u);
    EXPECT_NEAR(First("FrostboltImpact")->transform().position().z, 3.0f, 0.5f) << "at the near side of the pillar";
}

}  // namespace
}  // namespace vornith::spelltest
