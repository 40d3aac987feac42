/*
 * Tests QueuePool with 15 coins made from a scene template under one parent. GetItemFromPool takes
 * idle items in the order they were released and makes a new one when none is left; ReleaseItem
 * and ReleaseAllItems switch items off and queue them again. Count covers items in use and idle
 * ones, IdleCount the idle ones alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/QueuePool.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace vornith {
namespace {

// Empty component whose type the pool uses to hand out its items.
class Coin : public engine::Component {};

class QueuePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kWorld.scene().RegisterTemplate("Coin", [](engine::Scene& kScene, engine::GameObject* pParent) {
            engine::GameObject* root = kScene.CreateGameObject("Coin", pParent);
            root->transform().localPosition = {0, 5, 0};
            kScene.CreateGameObject("Shine", root);
            root->AddComponent<Coin>();
            return root;
        });
        m_pParent = m_kWorld.scene().CreateGameObject("Flying");
        // Parent and template have different offsets, so a mix-up of local and world position
        // would show in the placement check.
        m_pParent->transform().SetPosition({100, 0, 0});
        // Needs the template and the parent from above.
        m_kPool.Create(m_kWorld.scene(), "Coin", m_pParent, 15);
    }

    engine::World m_kWorld;
    engine::GameObject* m_pParent = nullptr;
    QueuePool<Coin> m_kPool;
};

TEST_F(QueuePoolTest, InstancesAreMadeUpFrontSwitchedOffUnderTheParent) {
    EXPECT_EQ(m_kPool.Count(), 15u);
    ASSERT_EQ(m_pParent->children().size(), 15u);
    for (engine::GameObject* coin : m_pParent->children()) {
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(coin->transform().localPosition, (engine::Vector3{0, 5, 0})) << "local placement kept";
    }
}

TEST_F(QueuePoolTest, ASixteenthIsMadeWhenAllFifteenAreInUse) {
    std::vector<Coin*> used;
    for (int i = 0; i < 15; ++i) used.push_back(m_kPool.GetItemFromPool());
    for (Coin* coin : used) EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_EQ(m_kPool.Count(), 15u) << "no new instance while idle ones are left";
    Coin* sixteenth = m_kPool.GetItemFromPool();
    ASSERT_NE(sixteenth, nullptr);
    EXPECT_EQ(std::count(used.begin(), used.end(), sixteenth), 0);
    EXPECT_EQ(m_kPool.Count(), 16u);
    // Releasing keeps the extra item: all 16 are idle afterwards and the pool does not shrink back
    // to 15.
    m_kPool.ReleaseAllItems();
    EXPECT_EQ(m_kPool.Count(), 16u);
    EXPECT_EQ(m_kPool.IdleCount(), 16u);
}

TEST_F(QueuePoolTest, TheOldestReleasedInstanceComesBackFirst) {
    Coin* a = m_kPool.GetItemFromPool();
    Coin* b = m_kPool.GetItemFromPool();
    // Two and thirteen empty the idle queue, so the items released next are the only ones in it. b
    // goes back first and is handed out first.
    for (int i = 0; i < 13; ++i) m_kPool.GetItemFromPool();
    m_kPool.ReleaseItem(b);
    m_kPool.ReleaseItem(a);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(m_kPool.GetItemFromPool(), b);
    EXPECT_EQ(m_kPool.GetItemFromPool(), a);
}

TEST_F(QueuePoolTest, ClearDestroysOnlyTheIdleInstances) {
    engine::Handle<Coin> inUse = m_kPool.GetItemFromPool();
    m_kPool.Clear();
    // The children are counted after a step, once the destroyed coins have left the parent.
    m_kWorld.Step();
    EXPECT_EQ(m_kPool.Count(), 1u);
    EXPECT_EQ(m_kPool.IdleCount(), 0u);
    EXPECT_TRUE(inUse);
    EXPECT_EQ(m_pParent->children().size(), 1u);
    // The pool still knows its template and parent after Clear.
    EXPECT_EQ(m_kPool.GetItemFromPool()->gameObject().parent(), m_pParent) << "a new one when all are gone";
}

}  // namespace
}  // namespace vornith
