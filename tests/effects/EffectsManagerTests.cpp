/*
 * Tests how EffectsManager hands out effect instances and takes them back. The fixture registers a
 * scene template and a record for each effect, drives time by hand and collects log lines. Cached
 * effects are followed through showing, hiding after their lifetime and reuse, the non-cached one
 * through its destruction. Further tests end effects early with ClearEffects, Release or
 * TakeBackFrom, destroy an instance behind the manager's back, and prewarm a cache.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/DeactivateAfter.h"
#include "effects/EffectsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace vornith {
namespace {

// Seconds per world step, so a lifetime of 1 second is about ten steps.
constexpr float FRAME = 0.1f;

// A world with three hand-made effects: two cached texts and one that is made and destroyed.
class EffectsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kWorld.time().UseManualClock(FRAME);
        m_pEffects = &m_kWorld.AddService<EffectsManager>(m_kWorld);
        Add("DamageText", true, 1.0f);
        Add("HealText", true, 1.0f);
        Add("Heal", false, 1.5f);
        // The listener captures this fixture, so TearDown has to remove it before the members are
        // destroyed; otherwise a later log line would be written into a dead vector.
        m_iListener =
            engine::AddLogListener([this](engine::LogLevel, std::string_view line) { m_kLog.emplace_back(line); });
    }
    void TearDown() override { engine::RemoveLogListener(m_iListener); }

    // Registers the template under the effect's own name and leaves the record's second field
    // empty. The child "Part" lets a test see that the whole template was copied.
    void Add(const std::string& strName, bool bCached, float fLifetime) {
        m_kWorld.scene().RegisterTemplate(strName, [](engine::Scene& kScene, engine::GameObject* pParent) {
            engine::GameObject* root = kScene.CreateGameObject("Template", pParent);
            kScene.CreateGameObject("Part", root);
            return root;
        });
        ASSERT_TRUE(m_pEffects->AddRecord({strName, {}, bCached, fLifetime}));
    }
    void Seconds(float fSeconds) {
        // The half frame absorbs rounding in the summed floats. For 0.5 the limit is 0.45, so t
        // runs through 0, 0.1, 0.2, 0.3 and 0.4 and gives five steps; without the margin a sum
        // just under 0.5 could add a sixth.
        for (float t = 0; t < fSeconds - FRAME / 2; t += FRAME) m_kWorld.Step();
    }
    // Matches any part of a line, so a search for a short name also finds longer names that begin
    // with it.
    bool Logged(const std::string& strLine) const {
        for (const std::string& line : m_kLog)
            if (line.find(strLine) != std::string::npos) return true;
        return false;
    }

    engine::World m_kWorld;
    EffectsManager* m_pEffects = nullptr;
    std::vector<std::string> m_kLog;
    int m_iListener = 0;
};

TEST_F(EffectsManagerTest, AnInstanceShowsAtThePlaceSwitchedOn) {
    engine::GameObject* text = m_pEffects->AddEffect("DamageText", {1, 2, 3});
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->activeInHierarchy());
    EXPECT_EQ(text->transform().position(), (engine::Vector3{1, 2, 3}));
    EXPECT_NE(text->FindChild("Part"), nullptr) << "the template's own parts come along";
}

TEST_F(EffectsManagerTest, AnUnknownNameIsLoggedAndGivesNothing) {
    EXPECT_EQ(m_pEffects->AddEffect("Fireworks", {}), nullptr);
    EXPECT_TRUE(Logged("Effect Fireworks not found!"));
}

// Refused in turn for a taken name, an underscore and an empty name, leaving the three records of
// the fixture. Instances are named with the effect's name, an underscore and a number, a form that
// records themselves may not use.
TEST_F(EffectsManagerTest, RecordsNeedAFreeNameWithoutUnderscore) {
    EXPECT_FALSE(m_pEffects->AddRecord({"DamageText", {}, true, 1}));
    EXPECT_FALSE(m_pEffects->AddRecord({"Damage_Text", {}, true, 1}));
    EXPECT_FALSE(m_pEffects->AddRecord({"", {}, true, 1}));
    EXPECT_EQ(m_pEffects->GetTotalEffectsCount(), 3);
}

// One counter serves all effects: the second DamageText gets 3 because HealText took 2.
TEST_F(EffectsManagerTest, InstanceNamesCountUpAcrossAllEffects) {
    EXPECT_EQ(m_pEffects->AddEffect("DamageText", {})->name(), "DamageText_1");
    EXPECT_EQ(m_pEffects->AddEffect("HealText", {})->name(), "HealText_2");
    EXPECT_EQ(m_pEffects->AddEffect("DamageText", {})->name(), "DamageText_3");
    EXPECT_EQ(m_pEffects->AddEffect("Heal", {})->name(), "Heal_4");
}

// After 0.5 of 1.0 seconds the first instance still shows, so it must not be moved to the new
// place.
TEST_F(EffectsManagerTest, ACachedEffectTwiceWithinItsLifetimeMakesASecondInstance) {
    engine::GameObject* first = m_pEffects->AddEffect("DamageText", {});
    Seconds(0.5f);
    engine::GameObject* second = m_pEffects->AddEffect("DamageText", {});
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf());
    // Counts instances, not records: two DamageText objects give 2.
    EXPECT_EQ(m_pEffects->GetTotalCachedEffectsCount(), 2);
}

TEST_F(EffectsManagerTest, ACachedInstanceHidesAfterItsLifetimeAndIsReused) {
    engine::GameObject* first = m_pEffects->AddEffect("DamageText", {});
    ASSERT_NE(first->GetComponent<DeactivateAfter>(), nullptr);
    // Nine steps end at 0.9, before the lifetime of 1.0; three more reach 1.2, after it.
    Seconds(0.9f);
    EXPECT_TRUE(first->activeSelf());
    Seconds(0.3f);
    EXPECT_FALSE(first->activeSelf()) << "switched off after its lifetime";
    engine::GameObject* again = m_pEffects->AddEffect("DamageText", {4, 0, 0});
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    // Reuse takes a new number from the counter, so the same object changes from DamageText_1 to
    // DamageText_2.
    EXPECT_EQ(again->name(), "DamageText_2");
    EXPECT_EQ(m_pEffects->GetTotalCachedEffectsCount(), 1);
    // Reuse has to restart the timer: 0.9 seconds after the second start is about 2.1 after the
    // first.
    Seconds(0.9f);
    EXPECT_TRUE(again->activeSelf()) << "re-armed from its new start";
}

TEST_F(EffectsManagerTest, AReusedInstanceLeavesTheSwitchedOffHeroItWasAttachedTo) {
    engine::GameObject* hero = m_kWorld.scene().CreateGameObject("Hero");
    hero->transform().SetPosition({10, 0, 0});
    engine::GameObject* first = m_pEffects->AddEffect("DamageText", {10, 1, 0});
    first->SetParent(hero);
    // No time passes, so the instance's own timer has not switched it off; it is hidden just
    // because its parent is. For reuse it has to leave the hero, or it would stay invisible.
    hero->SetActive(false);
    engine::GameObject* again = m_pEffects->AddEffect("DamageText", {-3, 1, 0});
    ASSERT_EQ(again, first) << "an instance under a switched-off parent is idle";
    EXPECT_EQ(again->parent(), nullptr);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().position(), (engine::Vector3{-3, 1, 0}));
}

TEST_F(EffectsManagerTest, ANonCachedInstanceIsDestroyedAfterItsLifetime) {
    // A handle turns false once its object is gone, where a raw pointer would dangle.
    engine::Handle<engine::GameObject> heal = m_pEffects->AddEffect("Heal", {});
    // Steps to 1.3, short of the lifetime of 1.5, then on to 1.7.
    Seconds(1.3f);
    EXPECT_TRUE(heal);
    Seconds(0.4f);
    EXPECT_FALSE(heal);
    EXPECT_NE(m_pEffects->AddEffect("Heal", {}), nullptr);
}

TEST_F(EffectsManagerTest, ClearEffectsHidesCachedDestroysTheOthersAndLeavesHiddenOnesAlone) {
    engine::GameObject* hidden = m_pEffects->AddEffect("HealText", {});
    Seconds(1.2f);
    ASSERT_FALSE(hidden->activeSelf());
    // Drops the lines logged so far, so that the checks below see what ClearEffects wrote.
    m_kLog.clear();
    engine::GameObject* text = m_pEffects->AddEffect("DamageText", {});
    engine::Handle<engine::GameObject> heal = m_pEffects->AddEffect("Heal", {});
    m_pEffects->ClearEffects();
    m_kWorld.Step();
    EXPECT_FALSE(text->activeSelf());
    EXPECT_FALSE(heal);
    EXPECT_TRUE(Logged("claring efc DamageText"));
    EXPECT_TRUE(Logged("claring efc Heal"));
    // Needed beside the check above, because a line for HealText would also contain "claring efc
    // Heal".
    EXPECT_FALSE(Logged("claring efc HealText")) << "already off";
    EXPECT_EQ(m_pEffects->AddEffect("DamageText", {}), text) << "a cleared cached instance waits for reuse";
}

TEST_F(EffectsManagerTest, ACachedInstanceDestroyedElsewhereLeavesTheCache) {
    engine::GameObject* first = m_pEffects->AddEffect("DamageText", {});
    // The cache still lists the object at this point. The next AddEffect finds the dead entry,
    // logs it, drops it and makes a new instance, so the count ends at 1 and not 2.
    m_kWorld.scene().DestroyImmediate(first);
    m_kLog.clear();
    engine::GameObject* next = m_pEffects->AddEffect("DamageText", {});
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Logged("removing dead object in cache"));
    EXPECT_EQ(m_pEffects->GetTotalCachedEffectsCount(), 1);
}

// An effect that ends early (a projectile that landed) keeps the cache's rules: cached waits, the rest is gone.
TEST_F(EffectsManagerTest, ReleasingHidesACachedInstanceForReuseAndDestroysAnyOther) {
    engine::GameObject* text = m_pEffects->AddEffect("DamageText", {});
    engine::Handle<engine::GameObject> heal = m_pEffects->AddEffect("Heal", {});
    // Comes from the same template and gets the plain effect name, but was made by the scene.
    // Release must therefore not judge by template or name: it destroys this one, and the cached
    // count stays 1.
    engine::Handle<engine::GameObject> stray = m_kWorld.scene().Instantiate("DamageText");
    stray->SetName("DamageText");
    m_pEffects->Release(*text);
    m_pEffects->Release(*heal);
    m_pEffects->Release(*stray);
    m_kWorld.Step();
    EXPECT_FALSE(text->activeSelf());
    EXPECT_FALSE(heal);
    EXPECT_FALSE(stray) << "an instance the cache never handed out is not the cache's";
    EXPECT_EQ(m_pEffects->AddEffect("DamageText", {}), text);
    EXPECT_EQ(m_pEffects->GetTotalCachedEffectsCount(), 1);
}

// Heroes leave with the match; what the cache made for them must not leave with them.
TEST_F(EffectsManagerTest, CachedInstancesOnAHolderAreTakenBackBeforeItGoes) {
    engine::GameObject* hero = m_kWorld.scene().CreateGameObject("Hero");
    hero->transform().SetPosition({4, 0, 0});
    engine::GameObject* showing = m_pEffects->AddEffect("DamageText", {4, 1, 0});
    showing->SetParent(hero);
    engine::GameObject* over = m_pEffects->AddEffect("HealText", {4, 1, 0});
    over->SetParent(hero);
    Seconds(0.5f);
    engine::GameObject* later = m_pEffects->AddEffect("DamageText", {4, 2, 0});
    later->SetParent(hero);
    // At 1.2 seconds the first two instances are past their lifetime of 1.0, while the later one
    // has run for 0.7 and still shows. TakeBackFrom thus meets hidden and visible instances under
    // one hero.
    Seconds(0.7f);
    ASSERT_FALSE(over->activeSelf());
    engine::Handle<engine::GameObject> shield = m_pEffects->AddEffect("Heal", {4, 0, 0});
    shield->SetParent(hero);

    // Has to come before the hero is destroyed, since children go with their parent, as the shield
    // shows.
    m_pEffects->TakeBackFrom(*hero);
    m_kWorld.scene().Destroy(hero);
    m_kWorld.Step();
    EXPECT_FALSE(shield) << "a made-and-destroyed effect goes with its holder";
    for (engine::GameObject* instance : {showing, over, later}) {
        EXPECT_EQ(instance->parent(), nullptr) << instance->name();
        EXPECT_FALSE(instance->activeSelf()) << instance->name();
    }
    EXPECT_NEAR(later->transform().position().x, 4.0f, 1e-4f) << "taken back where it was";
    m_kLog.clear();
    EXPECT_EQ(m_pEffects->AddEffect("HealText", {}), over);
    EXPECT_FALSE(Logged("removing dead object in cache"));
    // The three taken back are still the whole cache: reusing the HealText neither met a dead
    // entry nor made a fourth.
    EXPECT_EQ(m_pEffects->GetTotalCachedEffectsCount(), 3);
}

TEST_F(EffectsManagerTest, APrewarmedEffectHandsOutItsWaitingInstancesBeforeMakingMore) {
    // The template must exist before AddRecord, which makes the waiting instances right away.
    m_kWorld.scene().RegisterTemplate("Spark", [](engine::Scene& kScene, engine::GameObject* pParent) {
        return kScene.CreateGameObject("Template", pParent);
    });
    // The last field asks for two instances up front; the count is 2 before any AddEffect.
    ASSERT_TRUE(m_pEffects->AddRecord({"Spark", {}, true, 1.0f, 2}));
    EXPECT_EQ(m_pEffects->GetTotalCachedEffectsCount(), 2);
    std::vector<engine::GameObject*> waiting;
    for (engine::GameObject* root : m_kWorld.scene().Roots())
        if (root->name() == "Spark") waiting.push_back(root);
    ASSERT_EQ(waiting.size(), 2u);
    for (const engine::GameObject* instance : waiting) EXPECT_FALSE(instance->activeSelf());

    EXPECT_EQ(m_pEffects->AddEffect("Spark", {}), waiting[0]);
    EXPECT_EQ(m_pEffects->AddEffect("Spark", {}), waiting[1]);
    EXPECT_EQ(m_pEffects->GetTotalCachedEffectsCount(), 2);
    // Both prewarmed instances are still within their lifetime, so a third has to be made.
    engine::GameObject* third = m_pEffects->AddEffect("Spark", {});
    EXPECT_NE(third, waiting[0]);
    EXPECT_NE(third, waiting[1]);
    EXPECT_EQ(m_pEffects->GetTotalCachedEffectsCount(), 3);
}

}  // namespace
}  // namespace vornith
