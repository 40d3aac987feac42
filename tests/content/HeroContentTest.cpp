/*
 * Checks that the shipped hero template and class records fit what the Hero code looks up. The
 * fixture loads the scene data and the content into a world with the services they need, and
 * NewHero instantiates the template the session uses. One test compares the parts of an untouched
 * hero with a table; the other dresses a fresh hero for each class record and inspects the model,
 * its animator and the particles in its hands. No frame is stepped, so everything checked must be
 * in place after the calls themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/ContentLoader.h"
#include "effects/EffectsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "hero/Hero.h"
#include "match/GameScene.h"
#include "session/Session.h"

namespace vornith {
namespace {

// Tests run from the source tree, where the shipped content lives.
const char* const CONTENT = "content";

using Part = engine::Handle<engine::GameObject> Hero::*;

// szName serves both as the expected name of the object and as the trace printed on failure. pPart
// is a pointer to a member, which lets one loop read a different handle of the hero for each row.
struct PartCase {
    const char* szName;
    Part pPart;
    bool bShownAtStart;  // status visuals, the grave and effects wait until the game turns them on
};

// A part added to Hero needs a row here to be checked. Of the two team markers the friendly one
// starts shown and the enemy one hidden.
const PartCase PARTS[] = {
    {"HeroContainer", &Hero::HeroContainer, true},
    {"Grave", &Hero::Grave, false},
    {"FrozenBlock", &Hero::FrozenBlock, false},
    {"StunnedStatus", &Hero::StunnedStatus, false},
    {"SilencedStatus", &Hero::SilencedStatus, false},
    {"PolymorphStatus", &Hero::PolymorphStatus, false},
    {"RootedStatus", &Hero::RootedStatus, false},
    {"FearedStatus", &Hero::FearedStatus, false},
    {"PlayerIndicator", &Hero::PlayerIndicator, true},
    {"TargetedFeedback", &Hero::TargetedFeedback, false},
    {"UIObjects", &Hero::UIObjects, true},
    {"AoeRange", &Hero::AoeRange, false},
    {"PlayerLight", &Hero::PlayerLight, false},
    {"PlayerMarker", &Hero::PlayerMarker, true},
    {"PlayerMarker_Friendly", &Hero::PlayerMarker_Friendly, true},
    {"PlayerMarker_Enemy", &Hero::PlayerMarker_Enemy, false},
    {"PowerFx", &Hero::PowerFx, false},
    {"BlazingSpeedFx", &Hero::BlazingSpeedFx, false},
    {"CastLoopSounds", &Hero::CastLoopSounds, true},
    {"InvisibleStatus", &Hero::InvisibleStatus, false},
    {"DebugControlled", &Hero::DebugControlled, false},
    {"PlayerFlag", &Hero::PlayerFlag, false},
    {"PlayerFlagSheep", &Hero::PlayerFlagSheep, false},
};

// Required both of the animator on the hero's own object and of the one in each class model. The
// match is by exact name, and the sheep's states are spelled with capitals instead.
const char* const HERO_STATES[] = {"idle", "run", "cast", "death"};

// Dresses heroes from the shipped class records and nothing else.
class ClassesOnlyContext : public engine::Component, public HeroContext {
public:
    // Keeps a pointer to the content, not a copy, so the records must stay where they are while
    // heroes ask for them.
    explicit ClassesOnlyContext(const GameContent& kContent) : m_pContent(&kContent) {}

    Hero* LocalHero() const override { return nullptr; }
    Hero* GetRandomOpponent() const override { return nullptr; }
    float GetRTT() const override { return 0; }
    void SendPosition(float, float, float, int) override {}
    GameplayTypes GetCurrentGameplay() const override { return GameplayTypes::PRACTICE; }
    bool IsGameEnded() const override { return false; }
    BotsDifficulties GetBotsDifficulty() const override { return BotsDifficulties::EASY; }
    const ClassData& GetClassData(HeroClasses eClass) const override {
        for (const ClassData& data : m_pContent->ClassDataList)
            if (data.Class == eClass) return data;
        // A reference has to be returned even when no record matches. The failure is recorded and
        // the first record handed back, so the test goes on without a crash; the list is known not
        // to be empty because SetUp asserts it.
        ADD_FAILURE() << "no class record for " << static_cast<int>(eClass);
        return m_pContent->ClassDataList.front();
    }
    // Returning the lower bound makes anything the hero picks at random the same on every run.
    float RandomRange(float fMin, float) override { return fMin; }
    void BlockInput(float) override {}
    bool IsDirectionalIndicatorShown() const override { return false; }
    bool IsDebugEnabled() const override { return false; }

private:
    const GameContent* m_pContent;
};

// Climbs from the parent to the root, so any depth counts, but an object is not under itself.
bool IsUnder(const engine::GameObject& kObject, const engine::GameObject& kAncestor) {
    for (const engine::GameObject* at = kObject.parent(); at; at = at->parent())
        if (at == &kAncestor) return true;
    return false;
}

// The shipped scene data as the game loads it, with the shipped class records.
class HeroContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kWorld.AddService<engine::Physics>(m_kWorld);
        m_kWorld.AddService<engine::RenderRegistry>();
        m_kWorld.AddService<engine::ComponentTypes>();
        m_kWorld.AddService<EffectsManager>(m_kWorld);
        // The services are added before this call, because the scene data is loaded into the world
        // that holds them.
        GameScene::Load(m_kWorld, CONTENT);
        m_kContent = ContentLoader::Load(CONTENT);
        // GetClassData falls back on the first record, and with an empty list the loop over the
        // classes would pass without checking anything.
        ASSERT_FALSE(m_kContent.ClassDataList.empty());
    }
    // Layer names are set through a static call that takes no world, so they outlive m_kWorld and
    // would carry over into the next test.
    void TearDown() override {
        for (int layer :
             {GameScene::HERO_LAYER, GameScene::GROUND_LAYER, GameScene::OBSTACLE_LAYER, GameScene::WAYPOINTS_LAYER})
            engine::LayerMask::SetLayerName(layer, "");
    }

    // Gives null both when the template cannot be instantiated and when it has no Hero component,
    // so callers assert the result before using it.
    Hero* NewHero() {
        engine::GameObject* object = m_kWorld.scene().Instantiate(Session::HERO_PREFAB);
        return object ? object->GetComponent<Hero>() : nullptr;
    }

    engine::World m_kWorld;
    GameContent m_kContent;
};

TEST_F(HeroContentTest, TheHeroTemplateHoldsEveryPartTheHeroLooksUp) {
    Hero* hero = NewHero();
    ASSERT_TRUE(hero);
    for (const PartCase& part : PARTS) {
        SCOPED_TRACE(part.szName);
        // Initialize has not been called, so the handles must already be filled by instantiating
        // the template.
        const engine::GameObject* object = (hero->*part.pPart).Get();
        ASSERT_TRUE(object);
        EXPECT_EQ(object->name(), part.szName);
        EXPECT_EQ(object->activeSelf(), part.bShownAtStart);
    }
    ASSERT_TRUE(hero->PlayerIndicator->GetComponent<engine::MeshRenderer>()) << "the team colour tints its mesh";
    // An object below an inactive parent is not shown, so the sheep's flag can appear only while
    // the polymorph visual is on.
    EXPECT_TRUE(IsUnder(*hero->PlayerFlagSheep, *hero->PolymorphStatus)) << "the sheep carries the flag";

    engine::Animator* sheep = hero->SheepAnim.Get();
    ASSERT_TRUE(sheep) << "the sheep model's animator";
    EXPECT_TRUE(IsUnder(sheep->gameObject(), *hero->PolymorphStatus));
    for (const char* state : {"Idle", "Run"}) EXPECT_TRUE(sheep->HasState(state)) << state;

    const auto* animator = hero->gameObject().GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    for (const char* state : HERO_STATES) EXPECT_TRUE(animator->HasState(state)) << state;
}

TEST_F(HeroContentTest, EveryClassDressesTheHeroInItsModelWithParticlesInBothHands) {
    engine::Scene& scene = m_kWorld.scene();
    // The one component is passed to SetContext twice, as it is both the engine component and the
    // HeroContext.
    auto* context = scene.CreateGameObject("Match")->AddComponent<ClassesOnlyContext>(m_kContent);
    for (const ClassData& data : m_kContent.ClassDataList) {
        SCOPED_TRACE(data.ClassModel);
        // Checked before the hero is built, so a class naming an unknown model fails here with a
        // clear message rather than later as a missing model.
        ASSERT_TRUE(scene.HasTemplate(data.ClassModel)) << "registered with the scene data";
        Hero* hero = NewHero();
        ASSERT_TRUE(hero);
        // The context must be set before Initialize, which is given just the class and needs the
        // context to find its record.
        hero->SetContext(*context, *context);
        hero->Initialize("Bot", 2, data.Class, PlayerTeams::Red, -1);

        const engine::GameObject* model = hero->m_pCurrentClassModel.Get();
        ASSERT_TRUE(model);
        // The model must hang directly under HeroContainer, not merely somewhere below the hero.
        EXPECT_EQ(model->parent(), hero->HeroContainer.Get());
        EXPECT_FALSE(hero->m_Renderers.empty()) << "the model is drawn";
        const engine::Animator* anim = hero->Anim.Get();
        ASSERT_TRUE(anim) << "the model's animator";
        for (const char* state : HERO_STATES) EXPECT_TRUE(anim->HasState(state)) << state;
        // These two are asked of the class models alone; the test of the bare template does not
        // require them.
        for (const char* state : {"CastEnd", "CastEnd_Run"}) EXPECT_TRUE(anim->HasState(state)) << state;

        const engine::GameObject* right = hero->CastParticlesR.Get();
        const engine::GameObject* left = hero->CastParticlesL.Get();
        ASSERT_TRUE(right) << data.RightParticlesJointName;
        ASSERT_TRUE(left) << data.LeftParticlesJointName;
        // The class record names the joints. Comparing the parents' names shows that the particles
        // were attached to those joints and not left at the model's root.
        EXPECT_EQ(right->parent()->name(), data.RightParticlesJointName);
        EXPECT_EQ(left->parent()->name(), data.LeftParticlesJointName);
        EXPECT_TRUE(IsUnder(*right, *model));
        // Guards against a record that names the same joint for both hands, which the name checks
        // above would accept.
        EXPECT_NE(right->parent(), left->parent());
        for (const char* element : {"Fire", "Frost", "Arcane", "Shadow", "Holy", "Nature", "Wind"}) {
            const engine::GameObject* glow = right->FindChild(element);
            ASSERT_TRUE(glow) << "a hand glows in every element: " << element;
            EXPECT_TRUE(glow->GetComponent<engine::ParticleSystem>()) << element;
            // The element objects exist from the start but are switched off, so a cast has one to
            // turn on and an idle hand stays dark.
            EXPECT_FALSE(glow->activeSelf()) << "nothing glows before a cast: " << element;
        }
    }
}

}  // namespace
}  // namespace vornith
