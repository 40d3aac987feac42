/*
 * Starts matches in the scene and hero template from the content directory, so that content and
 * code which no longer fit together fail here. BuildScene loads that scene, the tests log in and
 * send a start message naming the map, and the results are read from scene nodes by path.
 */
#include "MatchFixture.h"
#include "bots/BotAI.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentTypes.h"
#include "match/GameScene.h"
#include "match/Waypoint.h"

namespace vornith::matchtest {
namespace {

// The match in the scene and hero template the game ships.
class ShippedSceneTest : public MatchTest {
protected:
    // Both services are added before the load, so they already exist while the scene's objects are
    // built.
    void BuildScene() override {
        m_pWorld->AddService<engine::Physics>(*m_pWorld);
        m_pWorld->AddService<engine::ComponentTypes>();
        GameScene::Load(*m_pWorld, VORNITH_CONTENT_DIR);
    }
};

TEST_F(ShippedSceneTest, AMatchStartsOnAShippedMapWithHeroesFromTheShippedTemplate) {
    LoginAsMerlin();
    StartMatch("{l7_42_7_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_ArenaRuins_0_0}");
    EXPECT_TRUE(Active("Enviroment/ArenaRuins"));
    EXPECT_FALSE(Active("Enviroment/WarsongValley"));
    // The start message lists two heroes, but the local one is reached through Player(), which
    // leaves only the bot here.
    ASSERT_EQ(Heroes().size(), 1u);
    const Hero& bot = *Heroes()[0];
    EXPECT_TRUE(bot.IsBot);
    EXPECT_TRUE(bot.Grave) << "the template's parts are found by name";
    EXPECT_FALSE(bot.Grave->activeSelf());
    // Read from the map rather than written as numbers, so moving the spawn point in the content
    // does not break the test.
    const engine::Vector3 spawn = Node("Enviroment/ArenaRuins/SpawnPositions/Red/0")->transform().position();
    EXPECT_NEAR(bot.transform().position().x, spawn.x, 1e-4f);
    EXPECT_NEAR(bot.transform().position().z, spawn.z, 1e-4f);

    std::vector<Waypoint*> waypoints;
    Node("Enviroment/ArenaRuins")->GetComponentsInChildren(waypoints);
    EXPECT_FALSE(waypoints.empty()) << "the map's waypoints are the game's component";
}

TEST_F(ShippedSceneTest, ABotSeesTheShippedCentreFlagAndItsOwnBase) {
    LoginAsMerlin();
    StartMatch("{l7_42_8_Merlin$7$2$44$0$5|Bot1$901$3$66$0$-1|_3_WarsongValley_0_0}");
    ASSERT_TRUE(SendAndStepUntil("{Z0}", [&] { return Active("CenterFlag"); }));
    Hero& bot = *Heroes()[0];
    Player().transform().SetPosition({-20, 0, -20});
    BotAI& bots = TheMatch().TheBots();
    engine::Physics& physics = m_pWorld->GetService<engine::Physics>();
    // The bot keeps the height its spawn gave it; only x and z change below.
    const float y = bot.transform().position().y;
    const engine::Vector3 base = Node("Enviroment/WarsongValley/FlagBase_Red/flagbase")->transform().position();

    bot.transform().SetPosition({0, y, -4});
    // The bot was moved outside a physics step. Without this the sight queries could still meet
    // colliders at their old places.
    physics.SyncTransforms();
    EXPECT_TRUE(bots.CanSeeFlag(bot)) << "the flag's zone stands on a layer that sight rays meet";
    EXPECT_FALSE(bots.CanSeeBase(bot)) << "its base is out of reach";

    bot.transform().SetPosition({base.x, y, base.z - 4});
    physics.SyncTransforms();
    EXPECT_TRUE(bots.CanSeeBase(bot));
    EXPECT_FALSE(bots.CanSeeFlag(bot));
}

}  // namespace
}  // namespace vornith::matchtest
