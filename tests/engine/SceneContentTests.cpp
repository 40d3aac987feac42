/*
 * Loads the shipped main scene and hero prefab and checks that the objects, components and
 * animation states looked up by name are there. Stub components stand in for the game's types, so
 * the content loads without game code. The stubs must be registered before a load, because an
 * unregistered component type is an error. A renamed object in the content files shows up here as
 * a failed lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneFileFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"
#include "engine/scene/SceneFile.h"

using namespace vornith::engine;

namespace {

// Tests run from the source tree, where the shipped content lives.
const char* const CONTENT = "content";

// Stands in for a game component: the engine only needs its name registered.
struct GameStub : Component {
    // The name this stub was registered under. Every registered name builds the same class, so
    // this is the only way to tell a Hero from a Waypoint.
    std::string strType;
};

class SceneContentTest : public SceneFileFixture {
protected:
    void SetUp() override {
        SceneFileFixture::SetUp();
        // The lambda keeps a copy of the pointer, which stays valid after the loop because it
        // points to a string literal.
        for (const char* type : {"Hero", "Waypoint", "Obstacle", "Flag", "WorldAmbientSound"})
            m_pTypes.Register(type, [type](GameObject& kObject, const ComponentFields&) -> Component& {
                auto& stub = *kObject.AddComponent<GameStub>();
                stub.strType = type;
                return stub;
            });
        m_pTypes.Register("FlagBase", [](GameObject& kObject, const ComponentFields& kFields) -> Component& {
            // The value is read but not kept, since the stub stores only its type name.
            kFields.GetString("Team");
            auto& stub = *kObject.AddComponent<GameStub>();
            stub.strType = "FlagBase";
            return stub;
        });
    }
};

TEST_F(SceneContentTest, TheMainSceneHoldsEveryObjectTheGameLooksUp) {
    // The working directory must be the source tree, as the content path is relative.
    SceneFile::LoadScene(m_kWorld, CONTENT, "Main");
    Scene& scene = m_kWorld.scene();
    for (const char* name : {"Stage", "OffgameEnv", "OffgameCamera", "IngameCamera", "CenterFlag", "TargetMarker"})
        EXPECT_TRUE(scene.Find(name)) << name;
    EXPECT_TRUE(scene.Find("OffgameCamera")->GetComponent<Camera>());
    EXPECT_TRUE(scene.Find("IngameCamera")->GetComponent<Camera>());

    // Spelled as in the scene data; the lookup must match that name letter for letter.
    GameObject* environment = scene.Find("Enviroment");
    ASSERT_TRUE(environment);
    for (const char* map : {"ArenaRuins", "ArenaGrove", "ArenaColosseum", "WarsongValley"}) {
        SCOPED_TRACE(map);
        GameObject* root = environment->FindChild(map);
        ASSERT_TRUE(root);
        // Each map is present but off, so its parts must be reachable by path while the map is
        // inactive.
        EXPECT_FALSE(root->activeSelf()) << "the game switches on the map it plays";
        for (const char* path :
             {"SpawnPositions/Blue/0", "SpawnPositions/Red/0", "BonusPositions/BonusPos_0", "MaxDistance", "Ground"})
            EXPECT_TRUE(root->Find(path)) << path;
        GameObject* ground = root->Find("Ground");
        ASSERT_TRUE(ground);
        EXPECT_EQ(ground->layer, LayerMask::NameToLayer("Ground"));
        EXPECT_TRUE(ground->GetComponent<BoxCollider>());
        // Flag bases are optional per map. Where one exists it must hold both team variants,
        // whichever side it belongs to.
        for (const char* flag : {"FlagBase_Blue", "FlagBase_Red"})
            if (GameObject* base = root->FindChild(flag)) {
                EXPECT_TRUE(base->Find("flagbase/Blue")) << flag;
                EXPECT_TRUE(base->Find("flagbase/Red")) << flag;
            }
    }
}

TEST_F(SceneContentTest, TheHeroPrefabBuildsAHeroWithItsParts) {
    SceneFile::RegisterPrefab(m_kWorld, CONTENT, "HeroPrefab", "prefabs/HeroPrefab.json");
    // Instantiate takes the name given at registration, not the file path.
    GameObject* hero = m_kWorld.scene().Instantiate("HeroPrefab");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->layer, LayerMask::NameToLayer("Hero"));
    EXPECT_TRUE(hero->GetComponent<CapsuleCollider>());
    const auto* stub = hero->GetComponent<GameStub>();
    ASSERT_TRUE(stub);
    EXPECT_EQ(stub->strType, "Hero");

    const auto* animator = hero->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    for (const char* state : {"idle", "run", "cast", "death"}) EXPECT_TRUE(animator->HasState(state)) << state;
    // No frame has been stepped, so the default state must be in place straight after
    // instantiation.
    EXPECT_EQ(animator->currentState(), "idle");

    ASSERT_TRUE(hero->FindChild("PlayerIndicator"));
    EXPECT_TRUE(hero->FindChild("PlayerIndicator")->GetComponent<MeshRenderer>());
    ASSERT_TRUE(hero->Find("UIObjects/NameLabel"));
    EXPECT_TRUE(hero->Find("UIObjects/NameLabel")->GetComponent<Text3D>());
    ASSERT_TRUE(hero->FindChild("Grave"));
    // The grave has to exist from the start but stay hidden on a new hero.
    EXPECT_FALSE(hero->FindChild("Grave")->activeSelf());
}

}  // namespace
