/*
 * Walks the heroes of a running match against a pillar, a wall and a low column, and checks where
 * their bodies stop, slide or pass. The fixture adds physics and the obstacles to the match scene;
 * Begin logs in, starts the match and parks the heroes away from them, and must run before a test
 * touches a hero. Put then places a hero and WalkWatching steps frames, failing as soon as the
 * body overlaps an obstacle. The local hero and the bot are held back by obstacles, whereas a
 * remote player follows its reports through them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "hero/WallSlide.h"
#include "match/GameScene.h"
#include "net/WireText.h"

namespace vornith::matchtest {
namespace {

// These ids must agree with the players listed in the start message that Begin sends.
constexpr int ANN = 24;
constexpr int BOT = 901;
constexpr float TOLERANCE = 0.01f;
// Where a hero's centre stops against the pillar: its radius and the hero's.
constexpr float PILLAR_RADIUS = 0.8f;
// Positions are those of the hero's centre, so the hero's own radius is added to the pillar's.
constexpr float AGAINST_PILLAR = PILLAR_RADIUS + WallSlide::RADIUS;
// The wall's near face and its ends, and where a hero's centre stops against the face.
constexpr float WALL_FACE_Z = -0.4f;
// The wall's centre at x 10 plus half of its 8 units of length.
constexpr float WALL_END_X = 14.0f;
// Heroes come at this face from negative z, so their radius is subtracted.
constexpr float AGAINST_WALL_Z = WALL_FACE_Z - WallSlide::RADIUS;

// Merlin and Ann (a remote player) on Blue, a bot on Red, on ArenaRuins with one pillar at the origin and one wall from
// x 6 to 14 across z 0, as the maps ship them: an upright capsule and a box on the obstacle layer.
class HeroWallsTest : public MatchTest {
protected:
    void BuildScene() override {
        m_pWorld->AddService<engine::Physics>(*m_pWorld);
        GameScene::NameLayers();
        MatchTest::BuildScene();
        m_pWorld->scene().RegisterTemplate(
            std::string(Session::HERO_PREFAB),
            [](engine::Scene& kScene, engine::GameObject* pParent) { return BuildTestHero(kScene, pParent, true); });
        engine::GameObject* pillar = Obstacle("Pillar", {0, 0, 0});
        auto* shaft = pillar->AddComponent<engine::CapsuleCollider>();
        shaft->center = {0, 1.8f, 0};
        shaft->radius = PILLAR_RADIUS;
        shaft->height = 5.2f;
        auto* block = Obstacle("Wall", {10, 0, 0})->AddComponent<engine::BoxCollider>();
        // Half the height of 1.8 lifts the box to stand on the ground, and half the depth of 0.8
        // puts its near face at z -0.4, the value of WALL_FACE_Z. Change these together.
        block->center = {0, 0.9f, 0};
        block->size = {8, 1.8f, 0.8f};
        // A fallen column: lower than the chest-height sight ray, high enough to stop a body.
        auto* column = Obstacle("Column", {0, 0, 10})->AddComponent<engine::BoxCollider>();
        // Stands on the ground with its top at 0.8, and covers z 9.5 to 10.5 around the object's
        // place at z 10.
        column->center = {0, 0.4f, 0};
        column->size = {4, 0.8f, 1.0f};
    }

    engine::GameObject* Obstacle(const char* szName, engine::Vector3 kAt) {
        engine::GameObject* object = m_pWorld->scene().CreateGameObject(szName);
        // The overlap and ray queries in these tests are masked to this layer, so an object left
        // on another one would not be found by them.
        object->layer = GameScene::OBSTACLE_LAYER;
        object->transform().SetPosition(kAt);
        return object;
    }

    void Begin() {
        LoginAsMerlin();
        StartMatch("{l7_42_6_Merlin$7$2$44$0$5|Ann$24$1$44$1$3|Aldric$901$1$66$0$-1|_3_ArenaRuins_0_0}");
        Frame();
        std::vector<Hero*> heroes = Heroes();
        heroes.push_back(&Player());
        // Heroes are parked at 30, 40 and 50 on both axes, clear of the obstacles and of each
        // other, so a test only has to place the hero it is about.
        float fFar = 30.0f;
        for (Hero* hero : heroes) {
            hero->SetHpMax(100);
            hero->ForceSetHp(100);
            hero->MoveSpeed = 5.0f;
            Put(*hero, {fFar, 0, fFar});
            fFar += 10.0f;
        }
    }

    // Moves the goals along with the hero, since an old destination would make it walk off in the
    // next frame. The sync lets physics queries see the new place at once, without a frame in
    // between.
    void Put(Hero& kHero, engine::Vector3 kAt) {
        kHero.transform().SetPosition(kAt);
        kHero.m_kDestination = kAt;
        kHero.botMovePos = kAt;
        m_pWorld->GetService<engine::Physics>().SyncTransforms();
    }

    // Inside an obstacle: its footprint reaches past a hair of the hero's.
    bool Inside(const Hero& kHero) {
        // The radius is reduced by the tolerance so that a hero resting exactly against a face
        // counts as outside; an overlap has to be deeper than 0.01 to register.
        return m_pWorld->GetService<engine::Physics>().OverlapCylinder(
                   kHero.transform().position(), WallSlide::RADIUS - TOLERANCE, WallSlide::HEIGHT,
                   engine::LayerMask::LayerBit(GameScene::OBSTACLE_LAYER), m_kContacts) > 0;
    }

    // Walks for fSeconds, failing the first frame the hero stands inside an obstacle.
    void WalkWatching(Hero& kHero, float fSeconds) {
        for (float t = 0; t < fSeconds; t += FRAME) {
            Frame();
            // A failed ASSERT leaves only this helper, and the calling test carries on with its
            // own checks.
            ASSERT_FALSE(Inside(kHero)) << "at " << kHero.transform().position().x << ", "
                                        << kHero.transform().position().z;
        }
    }

    // Filled by the query in Inside, which uses only the returned count. Keeping it as a member
    // lets the vector's storage be reused from frame to frame.
    std::vector<engine::FlatContact> m_kContacts;
};

TEST_F(HeroWallsTest, TheLocalHeroNeverEntersAPillarOrWallAndGetsAsFarAsTheSlideTakesIt) {
    struct Case {
        const char* Name;
        engine::Vector3 Start, Goal;
        engine::Vector3 End;  // where it stops
        bool Arrives;         // End is the goal
    };
    // A hero heading for the pillar's exact centre has no sideways part of its way to slide along,
    // so it stops; starting 0.3 off the axis is enough to carry it round. The goal inside the
    // pillar ends at the near side, at AGAINST_PILLAR on x.
    const Case CASES[] = {
        {"straight at the pillar stops before it", {0, 0, -4}, {0, 0, 4}, {0, 0, -AGAINST_PILLAR}, false},
        {"a little off the axis slides round", {0.3f, 0, -4}, {0.3f, 0, 4}, {0.3f, 0, 4}, true},
        {"grazing the side slides past", {1.2f, 0, -4}, {1.2f, 0, 4}, {1.2f, 0, 4}, true},
        {"clear of the side walks on", {1.3f, 0, -4}, {1.3f, 0, 4}, {1.3f, 0, 4}, true},
        {"starting against it, into it", {0, 0, -AGAINST_PILLAR}, {0, 0, 4}, {0, 0, -AGAINST_PILLAR}, false},
        {"starting against it, away", {0, 0, -AGAINST_PILLAR}, {0, 0, -4}, {0, 0, -4}, true},
        {"a goal inside the pillar", {3, 0, 0}, {0.2f, 0, 0}, {AGAINST_PILLAR, 0, 0}, false},
        {"straight at the wall stops before it", {10, 0, -3}, {10, 0, 3}, {10, 0, AGAINST_WALL_Z}, false},
        {"round the wall's end", {15, 0, -2}, {13, 0, 2}, {13, 0, 2}, true},
    };
    Begin();
    Hero& hero = Player();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.Name);
        Put(hero, c.Start);
        hero.m_kDestination = c.Goal;
        // Four seconds at speed 5 allow 20 units, while the longest straight way here is 8, so
        // there is ample time for a detour.
        WalkWatching(hero, 4.0f);
        const engine::Vector3 at = hero.transform().position();
        // An arrival gets 0.1 of slack, but a hero held by an obstacle must rest within 0.01 of
        // the computed contact.
        EXPECT_NEAR(at.x, c.End.x, c.Arrives ? 0.1f : TOLERANCE);
        EXPECT_NEAR(at.z, c.End.z, c.Arrives ? 0.1f : TOLERANCE);
        EXPECT_EQ(at.y, 0.0f) << "walls leave the height alone";
        EXPECT_FALSE(hero.IsMoving()) << "a blocked hero stops instead of pressing on";
    }
}

TEST_F(HeroWallsTest, SlidingAlongAWallKeepsTheWayAlongItAndStopsWhereItLeadsNoFurther) {
    Begin();
    Hero& hero = Player();
    Put(hero, {8, 0, -2});
    // The goal lies behind the wall, at an x within its span of 6 to 14. Sliding toward it
    // therefore ends near x 12, opposite the goal, and never reaches the corner.
    hero.m_kDestination = {12, 0, 2};
    WalkWatching(hero, 4.0f);
    const engine::Vector3 at = hero.transform().position();
    EXPECT_NEAR(at.z, AGAINST_WALL_Z, TOLERANCE);
    EXPECT_GT(at.x, 11.5f) << "slid along the face toward the goal";
    EXPECT_LE(at.x, 12.0f);
    EXPECT_LT(at.x, WALL_END_X);
}

TEST_F(HeroWallsTest, TheReportLeadsOnlyAsFarAsTheWallLetsTheHeroGo) {
    Begin();
    Hero& hero = Player();
    Put(hero, {10, 0, -2});
    hero.m_kDestination = {10, 0, 3};
    // Counted before the walk so that reports sent earlier are left out of the check.
    const size_t iBefore = Sent('o').size();
    // A walking hero reports a place ahead of itself. With a lead of one unit and no limit, a hero
    // at z -1.3 would report -0.3, which is inside the wall.
    WalkWatching(hero, 1.0f);
    ASSERT_TRUE(WaitForSent('o', iBefore + 2));
    const std::vector<std::string> moves = Sent('o');
    for (size_t i = iBefore; i < moves.size(); ++i) {
        // {o7_x_z_rtt}: the reported z stays in front of the wall.
        const std::string payload = moves[i].substr(2, moves[i].size() - 3);
        const std::vector<std::string_view> fields = wire::Split(payload, '_');
        ASSERT_GE(fields.size(), 3u) << moves[i];
        EXPECT_LE(std::stof(std::string(fields[2])), AGAINST_WALL_Z + TOLERANCE) << moves[i];
    }
}

// A remote player's position was walked by its own client: it is followed wherever it goes, a pillar included, and
// walks out again when told.
TEST_F(HeroWallsTest, ARemotePlayerFollowsItsReportsThroughObstaclesAndNeverSticks) {
    Begin();
    Hero& ann = *TheMatch().GetHero(ANN);
    Put(ann, {0, 0, -2});
    // The way is 2.5 units, under the snap distance of 3, so Ann walks into the pillar instead of
    // jumping.
    ann.Move(0, 0, 0.5f, 40.0f);
    Frames(1.0f);
    EXPECT_NEAR(ann.transform().position().z, 0.5f, 0.2f) << "inside the pillar, as its client reported";
    ann.Move(0, 0, 2.5f, 40.0f);
    Frames(1.0f);
    EXPECT_NEAR(ann.transform().position().z, 2.5f, 0.2f) << "and out again";
    ann.Move(0, 0, -1.0f, 40.0f);
    // Far beyond the snap distance, so the hero lands within the call and no frame is needed
    // before the check. The target is in the middle of the wall's depth.
    ann.Move(12, 0, 0, 40.0f);
    EXPECT_EQ(ann.transform().position().x, 12.0f) << "a snap lands even inside a wall";
}

TEST_F(HeroWallsTest, ABotWalksAgainstObstaclesToo) {
    Begin();
    Hero& bot = *TheMatch().GetHero(BOT);
    Put(bot, {0, 0, -4});
    bot.m_kDestination = {0, 0, 4};
    // Put has set both the destination and botMovePos to the start, so both have to be given the
    // new goal.
    bot.botMovePos = bot.m_kDestination;
    for (float t = 0; t < 2.0f; t += FRAME) {
        Frame();
        ASSERT_FALSE(Inside(bot));
    }
}

TEST_F(HeroWallsTest, AStraightWayIsClearOnlyWhenTheBodyWouldMeetNothingOnIt) {
    struct Case {
        const char* name;
        engine::Vector3 from, to;
        bool clear;
    };
    const Case cases[] = {
        {"through the pillar", {0, 0, -4}, {0, 0, 4}, false},
        {"beside the pillar, a body's width off",
         {PILLAR_RADIUS + WallSlide::RADIUS + 0.1f, 0, -4},
         {PILLAR_RADIUS + WallSlide::RADIUS + 0.1f, 0, 4},
         true},
        {"grazing the pillar's edge", {PILLAR_RADIUS + 0.2f, 0, -4}, {PILLAR_RADIUS + 0.2f, 0, 4}, false},
        {"across the wall", {10, 0, -3}, {10, 0, 3}, false},
        {"round the wall's end", {WALL_END_X + 1, 0, -3}, {WALL_END_X + 1, 0, 3}, true},
        {"over the fallen column", {0, 0, 7}, {0, 0, 13}, false},
        {"standing still in the open", {-5, 0, -5}, {-5, 0, -5}, true},
    };
    Begin();
    Hero& merlin = Player();
    for (const Case& c : cases) {
        // The question is asked from the hero's current place, so each case has to move the hero
        // first; nothing is walked.
        Put(merlin, c.from);
        EXPECT_EQ(merlin.CanWalkStraightTo(c.to), c.clear) << c.name;
    }
    // Covers the same stretch as the column case above, z 7 to 13, but as a ray at sight height.
    // It finds nothing where the body check reports the way as blocked, so a clear view does not
    // mean a clear walk.
    const engine::Vector3 chest{0, Hero::SIGHT_HEIGHT, 0};
    engine::RaycastHit hit;
    EXPECT_FALSE(m_pWorld->GetService<engine::Physics>().Raycast(
        engine::Vector3{0, 0, 7} + chest, {0, 0, 1}, 6.0f, engine::LayerMask::LayerBit(GameScene::OBSTACLE_LAYER), hit))
        << "the sight ray passes over the column the body stops at";
}

}  // namespace
}  // namespace vornith::matchtest
