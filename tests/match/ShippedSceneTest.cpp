#include "MatchFixture.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentTypes.h"
#include "match/GameScene.h"
#include "match/Waypoint.h"

namespace vornith::matchtest {
namespace {

// The match in the scene and hero template the game ships.
class ShippedSceneTest : public MatchTest {
protected:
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
    ASSERT_EQ(Heroes().size(), 1u);
    const Hero& bot = *Heroes()[0];
    EXPECT_TRUE(bot.IsBot);
    EXPECT_TRUE(bot.Grave) << "the template's parts are found by name";
    EXPECT_FALSE(bot.Grave->activeSelf());
    const engine::Vector3 spawn = Node("Enviroment/ArenaRuins/SpawnPositions/Red/0")->transform().position();
    EXPECT_NEAR(bot.transform().position().x, spawn.x, 1e-4f);
    EXPECT_NEAR(bot.transform().position().z, spawn.z, 1e-4f);

    std::vector<Waypoint*> waypoints;
    Node("Enviroment/ArenaRuins")->GetComponentsInChildren(waypoints);
    EXPECT_FALSE(waypoints.empty()) << "the map's waypoints are the game's component";
}

}  // namespace
}  // namespace vornith::matchtest
