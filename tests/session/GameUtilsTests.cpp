/*
 * Checks the GameUtils helpers for duration texts, work on the object tree, animation reset and
 * random picks. The tree tests share a fixture that builds a small scene in a real world, with two
 * nodes of the same name so that search order matters. Durations are compared against a table, and
 * random picks are drawn often enough to reach each element. Null nodes and empty lists are
 * covered along with the ordinary cases.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Animation.h"
#include "session/GameUtils.h"

namespace vornith {

namespace {
// Values run from 0 without gaps, so together with the count of 3 they describe the whole range a
// random pick may return.
enum class Element { Fire = 0, Frost = 1, Shadow = 2 };
}  // namespace

// A specialisation has to stand in a namespace that encloses the primary template, so the unnamed
// namespace is closed around it and opened again afterwards.
template <>
inline constexpr int ENUM_COUNT<Element> = 3;

namespace {

// Seconds appear only below one hour, so 3659 gives "1h " with the 59 seconds dropped. Parts that
// are zero are left out, and hours and minutes keep their trailing space. The two texts differ
// from 86400 on: 90061 seconds read "25h 1min " or "1 days 1h 1min ". Zero and negative values
// give an empty text.
TEST(GameUtilsDurations, TimerTextsWithAndWithoutDays) {
    struct Case {
        int64_t seconds;
        const char* plain;
        const char* withDays;
    };
    // clang-format off
    const Case cases[] = {
        {-5, "", ""},
        {0, "", ""},
        {1, "1sec", "1sec"},
        {59, "59sec", "59sec"},
        {60, "1min ", "1min "},
        {120, "2min ", "2min "},
        {150, "2min 30sec", "2min 30sec"},
        {3599, "59min 59sec", "59min 59sec"},
        {3600, "1h ", "1h "},
        {3659, "1h ", "1h "},
        {2 * 3600 + 65, "2h 1min ", "2h 1min "},
        {7200, "2h ", "2h "},
        {86399, "23h 59min ", "23h 59min "},
        {86400, "24h ", "1 days "},
        {86400 + 3600 + 61, "25h 1min ", "1 days 1h 1min "},
        {2 * 86400 + 120, "48h 2min ", "2 days 2min "},
        {3 * 86400 + 5 * 3600, "77h ", "3 days 5h "},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::GetTimeStringFromSeconds(c.seconds), c.plain) << c.seconds;
        EXPECT_EQ(GameUtils::GetTimeStringFromSecondsWithDays(c.seconds), c.withDays) << c.seconds;
    }
}

// Root with children A (holding A/Deep), B and C, B holding Target and C holding another Target.
class GameUtilsTree : public ::testing::Test {
protected:
    engine::GameObject* Make(const char* szName, engine::GameObject* pParent) {
        return world.scene().CreateGameObject(szName, pParent);
    }
    // Members are initialised in the order they are declared. The world must come before the
    // nodes, since Make uses it, and each parent before its children.
    engine::World world;
    engine::GameObject* root = Make("Root", nullptr);
    engine::GameObject* a = Make("A", root);
    engine::GameObject* deep = Make("Deep", a);
    engine::GameObject* b = Make("B", root);
    engine::GameObject* bTarget = Make("Target", b);
    engine::GameObject* c = Make("C", root);
    engine::GameObject* cTarget = Make("Target", c);
};

TEST_F(GameUtilsTree, ActivateChildLeavesOnlyTheNamedChildOn) {
    EXPECT_EQ(GameUtils::ActivateChild(root, "B"), b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());

    EXPECT_EQ(GameUtils::ActivateChild(root, "Missing"), nullptr);
    EXPECT_FALSE(b->activeSelf()) << "every child is off even when the named one is missing";

    // The earlier calls switched A off, but the lookup still reaches Deep through it.
    EXPECT_EQ(GameUtils::ActivateChild(root, "A/Deep"), deep) << "a path below the node";
    EXPECT_EQ(GameUtils::ActivateChild(nullptr, "A"), nullptr);
    GameUtils::DeactivateChildren(nullptr);
}

// Both B and C hold a Target. The bare name finds the one under B, which comes first, while
// "C/Target" is resolved as a path and reaches the other.
TEST_F(GameUtilsTree, FindChildRecursiveTriesThePathThenSearchesDepthFirstInOrder) {
    struct Case {
        const char* name;
        engine::GameObject* expected;
    };
    const Case cases[] = {
        {"B", b}, {"A/Deep", deep}, {"Deep", deep}, {"Target", bTarget}, {"C/Target", cTarget}, {"Nowhere", nullptr}};
    for (const Case& kCase : cases)
        EXPECT_EQ(GameUtils::FindChildRecursive(root, kCase.name), kCase.expected) << kCase.name;
    EXPECT_EQ(GameUtils::FindChildRecursive(nullptr, "B"), nullptr);
}

TEST_F(GameUtilsTree, DestroyChildrenAtOnceOrAtTheEndOfTheFrame) {
    GameUtils::DestroyChildren(b, true);
    EXPECT_TRUE(b->children().empty());

    GameUtils::DestroyChildren(root, false);
    EXPECT_EQ(root->children().size(), 3u) << "deferred: still there during the frame";
    // The deferred removal takes effect in this step; until then the children can still be reached
    // through root.
    world.Step();
    EXPECT_TRUE(root->children().empty());
    GameUtils::DestroyChildren(nullptr, true);
}

TEST_F(GameUtilsTree, GetAllComponentsTakesTheNodeThenEachSubtreeInOrderSwitchedOffOrNot) {
    // Components are added in an order unlike that of the tree, so the expected list can only come
    // from walking the tree and not from the order of creation.
    for (engine::GameObject* node : {cTarget, root, deep, bTarget}) {
        node->AddComponent<engine::ui::Animation>()->playAutomatically = false;
    }
    // Deep sits below A and must still be found, which shows that inactive branches are searched
    // too.
    a->SetActive(false);
    std::vector<engine::GameObject*> order;
    for (const engine::ui::Animation* anim : GameUtils::GetAllComponents<engine::ui::Animation>(*root))
        order.push_back(&anim->gameObject());
    EXPECT_EQ(order, (std::vector<engine::GameObject*>{root, deep, bTarget, cTarget}));
}

TEST_F(GameUtilsTree, ResetPosesTheDefaultClipAtItsStart) {
    auto* anim = a->AddComponent<engine::ui::Animation>();
    anim->playAutomatically = false;
    anim->AddClip({"Grow", 1.0f, false, {{engine::ui::AnimatedProperty::Scale, {{0, 0.5f}, {1, 2.0f}}}}});
    anim->AddClip({"Other", 1.0f, false, {{engine::ui::AnimatedProperty::Scale, {{0, 3.0f}}}}});
    // Leaves the scale at 3.0, away from the 0.5 at which Grow starts. Reset must therefore pick
    // Grow, the clip added first, and actually apply its first key.
    anim->Sample("Other", 0);
    GameUtils::Reset(anim);
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 0.5f);
    EXPECT_FALSE(anim->isPlaying());
    GameUtils::Reset(nullptr);
}

TEST(GameUtilsRandom, PicksEveryElementAndNothingFromAnEmptyList) {
    engine::Random random(7);
    const std::vector<std::string> list{"a", "b", "c"};
    const std::array<int, 4> array{10, 20, 30, 40};
    std::map<std::string, int> fromList;
    std::map<int, int> fromArray;
    std::map<Element, int> fromEnum;
    for (int i = 0; i < 600; ++i) {
        // The list and array forms return a pointer to the chosen element, which is null for an
        // empty list. The enum form returns the value itself.
        ++fromList[*GameUtils::Random(random, list)];
        ++fromArray[*GameUtils::Random(random, array)];
        ++fromEnum[GameUtils::Random(random, Element::Fire)];
    }
    EXPECT_EQ(fromList.size(), 3u);
    EXPECT_EQ(fromArray.size(), 4u);
    EXPECT_EQ(fromEnum.size(), 3u);
    for (const auto& [element, count] : fromEnum) {
        EXPECT_GE(static_cast<int>(element), 0);
        EXPECT_LT(static_cast<int>(element), 3);
        // 600 draws over three values average 200 each, so a bound of 100 leaves ample room for
        // chance.
        EXPECT_GT(count, 100) << "roughly uniform";
    }
    EXPECT_EQ(GameUtils::Random(random, std::vector<int>{}), nullptr);
}

}  // namespace
}  // namespace vornith
