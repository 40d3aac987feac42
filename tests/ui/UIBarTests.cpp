/*
 * Checks how UIBar turns a value and its maximum into the local scale of a child object handed to
 * it as Bar, stepping a manual clock by hand where the change is spread over frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "ui/UIBar.h"

namespace vornith {
namespace {

class UIBarTest : public ::testing::Test {
protected:
    UIBarTest() {
        world.time().UseManualClock(1.0f / 60.0f);
        engine::GameObject* root = world.scene().CreateGameObject("ManaBar");
        fill = world.scene().CreateGameObject("Fill", root);
        bar = root->AddComponent<UIBar>();
        bar->Bar = engine::Handle<engine::GameObject>(fill);
    }
    float FillX() const { return fill->transform().localScale.x; }

    engine::World world;
    engine::GameObject* fill;
    UIBar* bar;
};

TEST_F(UIBarTest, FirstValueJumpsThenTheUpdateTypeMovesTowardsTheNext) {
    bar->UpdateType = UIBar::UpdateTypes::SMOOTH;
    bar->UpdateSpeed = 0.1f;
    bar->SetValue(10, 10);
    EXPECT_FLOAT_EQ(FillX(), 1.0f);
    bar->SetValue(5, 10);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    world.Step();
    // UpdateSpeed acts as scale per frame here: 1.0 less 0.1 gives 0.9, and ten more frames stop
    // at 0.5 without passing it.
    EXPECT_NEAR(FillX(), 0.9f, 1e-5f);
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_FLOAT_EQ(FillX(), 0.5f);
    EXPECT_FLOAT_EQ(bar->Value(), 5.0f);
}

TEST_F(UIBarTest, FillIsClampedAndAZeroMaximumChangesNothing) {
    bar->SetValue(30, 10);
    EXPECT_FLOAT_EQ(FillX(), 1.0f);
    bar->SetValue(-3, 10);
    world.Step();
    EXPECT_FLOAT_EQ(FillX(), 0.0f);
    // The fill stays at the 0 left by -3 of 10; dividing 4 by 0 and clamping would have filled the
    // bar.
    bar->SetValue(4, 0);
    world.Step();
    EXPECT_FLOAT_EQ(FillX(), 0.0f);
}

TEST_F(UIBarTest, VerticalBarsFillAlongY) {
    bar->BarType = UIBar::BarTypes::VERTICAL;
    bar->SetValue(1, 4);
    EXPECT_FLOAT_EQ(fill->transform().localScale.y, 0.25f);
    EXPECT_FLOAT_EQ(FillX(), 1.0f);
}

}  // namespace
}  // namespace vornith
