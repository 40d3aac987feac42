/*
 * Builds the demo scene in a headless world, steps it a few frames and checks what it registered
 * for drawing. It then collects the interface's draw list and projects the main object through the
 * camera, so a scene that builds but shows nothing would fail.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "app/DemoScene.h"
#include "app/EngineServices.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDrawList.h"

using namespace vornith::engine;
using vornith::app::BuildDemoScene;
using vornith::app::DemoScene;

namespace {

TEST(DemoSceneTest, BuildsAndRunsWithoutABackend) {
    World world;
    vornith::app::AppOptions options;
    options.headless = true;
    vornith::app::CreateEngineServices(world, options);
    // A fixed step makes the ten frames below exactly a sixth of a second, whatever the machine's
    // speed.
    world.time().UseManualClock(1.0f / 60.0f);
    const DemoScene demo = BuildDemoScene(world);
    for (int i = 0; i < 10; ++i) world.Step();

    const RenderRegistry& registry = world.GetService<RenderRegistry>();
    EXPECT_EQ(Camera::main(world), demo.camera.Get());
    EXPECT_GE(registry.meshes.size(), 10u);
    EXPECT_GE(registry.lights.size(), 2u);
    EXPECT_EQ(registry.texts.size(), 1u);
    EXPECT_GT(demo.outlined->outlineWidth(), 0.0f);
    EXPECT_TRUE(demo.burst->isPlaying());
    EXPECT_GE(demo.burst->particleCount(), 20) << "the opening burst";

    ui::UIDrawList list;
    ui::BuildDrawList(world, list);
    bool buttonDrawn = false;
    // Items are matched by the object they came from, as a button may add several.
    for (const ui::UIDrawItem& item : list.items)
        buttonDrawn = buttonDrawn || item.source == &demo.button->gameObject();
    EXPECT_TRUE(buttonDrawn);

    // What the player looks at lies in front of the camera, on screen.
    const Vector3 hero = demo.camera->WorldToScreenPoint(demo.outlined->transform().position());
    // The z value is the depth, positive in front of the camera. The options set no size, so the
    // bounds rely on the default of 1280 by 720.
    EXPECT_GT(hero.z, 0);
    EXPECT_GT(hero.x, 0);
    EXPECT_LT(hero.x, 1280);
    EXPECT_GT(hero.y, 0);
    EXPECT_LT(hero.y, 720);
}

}  // namespace
