/*
 * Checks that a TransformWatch reports a change when the pose of the transform it is asked about
 * may differ from the one it saw at its last look. The fixture builds a chain of parents, and a
 * parameterised test runs a table of edits against it. Separate tests cover forgetting, switching
 * transforms, the depth limit and NaN. Each look both answers and records, so the number and order
 * of Changed calls matter, even where the result is ignored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/TransformWatch.h"
#include "engine/core/World.h"

using namespace vornith::engine;

namespace {

// A chain root <- middle <- leaf (and a spare object off to the side), the leaf watched.
class TransformWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        middle->SetParent(root);
        leaf->SetParent(middle);
        root->transform().localPosition = {1, 2, 3};
        middle->transform().localRotation = Quaternion::Euler(0, 30, 0);
        leaf->transform().localScale = {2, 2, 2};
    }

    // Declaration order matters here: scene refers into world, and the objects are created through
    // scene by their initialisers.
    World world;
    Scene& scene = world.scene();
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* middle = scene.CreateGameObject("Middle");
    GameObject* leaf = scene.CreateGameObject("Leaf");
    GameObject* spare = scene.CreateGameObject("Spare");
    TransformWatch watch;
};

struct ChangeCase {
    const char* name;
    // Takes the four objects as arguments because the table is built before any fixture exists.
    std::function<void(GameObject& root, GameObject& middle, GameObject& leaf, GameObject& spare)> change;
    bool changed;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class TransformWatchChangeTest : public TransformWatchTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TransformWatchChangeTest, SeesEveryChangeOfTheWorldPoseAndNothingElse) {
    EXPECT_TRUE(watch.Changed(leaf->transform())) << "the first look";
    // The second look proves that the baseline is settled, so a later true can only come from the
    // edit.
    EXPECT_FALSE(watch.Changed(leaf->transform()));
    const Vector3 position = leaf->transform().position();
    const Quaternion rotation = leaf->transform().rotation();
    const Vector3 scale = leaf->transform().lossyScale();

    GetParam().change(*root, *middle, *leaf, *spare);
    EXPECT_EQ(watch.Changed(leaf->transform()), GetParam().changed);
    // Only unchanged cases compare poses. A reported change need not alter the world pose, as
    // MovedUnderALookAlike shows, but a pose that did move must not go unreported.
    if (!GetParam().changed) {
        EXPECT_EQ(leaf->transform().position(), position);
        EXPECT_EQ(leaf->transform().rotation(), rotation);
        EXPECT_EQ(leaf->transform().lossyScale(), scale);
    }
    EXPECT_FALSE(watch.Changed(leaf->transform())) << "a change is told once";
}

INSTANTIATE_TEST_SUITE_P(
    Transform, TransformWatchChangeTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](GameObject&, GameObject&, GameObject&, GameObject&) {}, false},
        ChangeCase{"SameValuesWrittenAgain",
                   [](GameObject& root, GameObject&, GameObject&, GameObject&) {
                       root.transform().localPosition = {1, 2, 3};
                   },
                   false},
        ChangeCase{"ASiblingMoves",
                   [](GameObject&, GameObject&, GameObject&, GameObject& spare) {
                       spare.transform().localPosition = {9, 9, 9};
                   },
                   false},
        ChangeCase{
            "OwnPosition",
            [](GameObject&, GameObject&, GameObject& leaf, GameObject&) { leaf.transform().localPosition.x += 0.001f; },
            true},
        ChangeCase{"OwnScale",
                   [](GameObject&, GameObject&, GameObject& leaf, GameObject&) { leaf.transform().localScale.z = 3; },
                   true},
        ChangeCase{"ParentTurns",
                   [](GameObject&, GameObject& middle, GameObject&, GameObject&) {
                       middle.transform().Rotate({0, 1, 0});
                   },
                   true},
        ChangeCase{
            "GrandparentMoves",
            [](GameObject& root, GameObject&, GameObject&, GameObject&) { root.transform().localPosition.y = -2; },
            true},
        ChangeCase{"GrandparentScales",
                   [](GameObject& root, GameObject&, GameObject&, GameObject&) {
                       root.transform().localScale = {1, 1, 0.5f};
                   },
                   true},
        // Same local pose under a parent with the same local pose: only who the parent is differs.
        ChangeCase{"MovedUnderALookAlike",
                   [](GameObject&, GameObject& middle, GameObject& leaf, GameObject& spare) {
                       spare.transform().localRotation = middle.transform().localRotation;
                       // The parent of middle is root, so spare gets the same ancestors as middle
                       // and the world pose of leaf comes out equal too.
                       spare.SetParent(middle.parent(), false);
                       leaf.SetParent(&spare, false);
                   },
                   true},
        ChangeCase{"Unparented",
                   [](GameObject&, GameObject&, GameObject& leaf, GameObject&) { leaf.SetParent(nullptr, false); },
                   true},
        ChangeCase{"ParentGainsAParent",
                   [](GameObject& root, GameObject&, GameObject&, GameObject& spare) { root.SetParent(&spare, false); },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformWatchTest, ForgetMakesTheNextLookAChange) {
    // The result is ignored: this look only records a pose, so that without Forget the next one
    // would return false.
    watch.Changed(leaf->transform());
    watch.Forget();
    EXPECT_TRUE(watch.Changed(leaf->transform()));
    EXPECT_FALSE(watch.Changed(leaf->transform()));
}

TEST_F(TransformWatchTest, AWatchMovedToAnotherTransformSeesIt) {
    watch.Changed(leaf->transform());
    EXPECT_TRUE(watch.Changed(spare->transform()));
    // Only the last look is remembered, so coming back to leaf counts as a change although leaf
    // itself never moved.
    EXPECT_TRUE(watch.Changed(leaf->transform()));
}

TEST_F(TransformWatchTest, AChainDeeperThanItKeepsAlwaysReadsAsChanged) {
    // Despite its name, top is the deepest object so far. It starts at leaf, the third in its
    // chain, so counting from 3 gives a chain of exactly DEPTH objects; a DEPTH of 8 would add
    // five.
    GameObject* top = leaf;
    for (int i = 3; i < TransformWatch::DEPTH; ++i) top = scene.CreateGameObject("Level", top);
    EXPECT_TRUE(watch.Changed(top->transform()));
    EXPECT_FALSE(watch.Changed(top->transform())) << "as deep as it keeps";
    GameObject* deeper = scene.CreateGameObject("Deeper", top);
    EXPECT_TRUE(watch.Changed(deeper->transform()));
    // Past the limit, even an untouched object keeps reading as changed, which costs needless work
    // but never hides a move.
    EXPECT_TRUE(watch.Changed(deeper->transform()));
}

TEST_F(TransformWatchTest, ANaNIsNeverTheSame) {
    leaf->transform().localPosition.x = std::numeric_limits<float>::quiet_NaN();
    // NaN compares unequal to itself, so the pose recorded here cannot match at the next look.
    watch.Changed(leaf->transform());
    EXPECT_TRUE(watch.Changed(leaf->transform()));
}

}  // namespace
