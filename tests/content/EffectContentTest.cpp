/*
 * Loads the shipped effects and checks that the names the game uses can be added and behave as
 * expected when stepped. EffectsWorld sets up the services and a fixed clock, and ShippedEffects
 * registers the component types and loads the content on top. The tests then add effects by name
 * through EffectsManager, advance time with Frames, and look at the particles, texts and child
 * objects. Time passes only through Frames, so the frame counts in the tests are durations.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "effects/EffectsLoader.h"
#include "effects/EffectsManager.h"
#include "effects/FloatingText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Text3D.h"
#include "engine/scene/ComponentTypes.h"
#include "hero/HeroEffects.h"
#include "match/GameComponents.h"
#include "match/Objectives.h"
#include "spells/SpellComponents.h"
#include "spells/SpellProjectile.h"
#include "spells/SpellSpawner.h"

namespace vornith {
namespace {

// At 30 frames a second, the 24 frames waited for a text to rise are 0.8 s, and the 60 before its
// reuse are 2 s. Changing the step changes what those counts mean.
constexpr float FRAME = 1.0f / 30.0f;

// Tests run from the source tree, where the shipped content lives.
const char* const SHIPPED = "content";

// Every effect the combat, the bubbles and the objectives add by name.
const std::vector<std::string> SHIPPED_EFFECTS = {"FireboltImpact",   "FrostboltImpact", "IceLanceImpact",
                                                  "ShadowboltImpact", "ChaosBoltImpact", "MagicMissileImpact",
                                                  "FrostBlastImpact", "FireBlastImpact", "ThunderboltImpact",
                                                  "DispelImpact",     "FlashOfLight",    "ArcaneBlast",
                                                  "Rejuvenation",     "ManaDrain",       "Immolate",
                                                  "MindRot",          "DrainLife",       "Heal",
                                                  "Invisibility",     "MagicBarrier",    "IceBarrier",
                                                  "HolyShield",       "AbsorbText",      "DamageText",
                                                  "CriticalText",     "HealText",        "PoweredUpText",
                                                  "ChatBaloon",       "Bonus",           "FlagCaptureFx",
                                                  "Firebolt",         "Frostbolt",       "IceLance",
                                                  "Shadowbolt",       "ChaosBolt",       "MagicMissile",
                                                  "BoltOfLight",      "FrostBlast",      "LavaLash",
                                                  "FrostNova",        "RingOfFrost",     "UnstableCharge",
                                                  "Incinerate",       "Thunderbolt"};

class EffectsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        m_kWorld.time().UseManualClock(FRAME);
        m_kWorld.AddService<engine::RenderRegistry>();
        m_kWorld.AddService<engine::ComponentTypes>();
        // The spells' trigger colliders.
        m_kWorld.AddService<engine::Physics>(m_kWorld);
        // The manager is a service of the world, which owns it; the fixture just keeps a pointer
        // for the tests.
        m_pEffects = &m_kWorld.AddService<EffectsManager>(m_kWorld);
    }
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) m_kWorld.Step();
    }

    engine::World m_kWorld;
    EffectsManager* m_pEffects = nullptr;
};

// Adds the real content to the bare world. A test that wants effects of its own can derive from
// EffectsWorld and skip the load.
class ShippedEffects : public EffectsWorld {
protected:
    void SetUp() override {
        EffectsWorld::SetUp();
        // The spell and game component types are registered before the load, so that they are
        // known by the time the effect content is read. The base SetUp must have run, since it
        // adds the ComponentTypes service.
        RegisterSpellComponents(m_kWorld.GetService<engine::ComponentTypes>());
        RegisterGameComponents(m_kWorld.GetService<engine::ComponentTypes>());
        EffectsLoader::Load(m_kWorld, SHIPPED);
    }
    engine::Text3D* TextOf(engine::GameObject* pEffect) { return pEffect->GetComponent<engine::Text3D>(); }
};

TEST_F(ShippedEffects, EveryNameTheGameAddsInstantiates) {
    for (const std::string& name : SHIPPED_EFFECTS) {
        engine::GameObject* effect = m_pEffects->AddEffect(name, {0, 1, 0});
        // Asserted rather than expected, because the next line reads through the pointer.
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(effect->activeInHierarchy()) << name;
    }
    // All the effects are still in the world here, so their components also get through their
    // first updates side by side.
    Frames(2);
}

// The names come from the tables the code adds effects from, so a name added there without its content fails here.
TEST_F(ShippedEffects, EveryNameTheCodeAddsExistsInTheContent) {
    std::vector<std::string_view> names(std::begin(heroeffects::ALL), std::end(heroeffects::ALL));
    for (std::string_view name : SpellSpawner::EffectNames()) names.push_back(name);
    for (std::string_view name : SpellProjectile::ImpactEffectNames()) names.push_back(name);
    names.push_back(Objectives::BONUS_EFFECT);
    names.push_back(Objectives::CAPTURE_EFFECT);
    for (std::string_view name : names) {
        // The two checks tell failures apart: a name missing from the content fails both, while
        // one that is present but cannot be built fails just the second. Neither stops the loop,
        // so a single run reports all the bad names.
        EXPECT_TRUE(m_pEffects->HasEffect(name)) << name;
        EXPECT_NE(m_pEffects->AddEffect(name, {}), nullptr) << name;
    }
}

// Particles are counted two frames after the effect is added, and summed over the systems below it
// because one effect may spread its burst over several. The bounds catch both an effect that
// hardly emits and one that floods the screen.
TEST_F(ShippedEffects, ImpactsBurstIntoParticles) {
    for (const char* name : {"FireboltImpact", "FrostboltImpact", "ShadowboltImpact", "ArcaneBlast", "FlashOfLight"}) {
        engine::GameObject* effect = m_pEffects->AddEffect(name, {});
        Frames(2);
        std::vector<engine::ParticleSystem*> systems;
        effect->GetComponentsInChildren(systems);
        int live = 0;
        for (const engine::ParticleSystem* system : systems) live += system->particleCount();
        EXPECT_GE(live, 20) << name;
        EXPECT_LE(live, 80) << name;
    }
}

// Runs each text through its whole life: the mark is added, the text rises and fades, then the
// object is switched off. Cases that already carry their mark, such as "120!" and "+40", must come
// out unchanged, so the mark is not doubled. A null szSet leaves the template's own text in place.
TEST_F(ShippedEffects, FloatingTextsCarryTheirMarkOnceRiseAndFade) {
    struct Case {
        const char* szName;
        const char* szSet;
        const char* szShown;
    };
    const Case cases[] = {{"DamageText", "57", "57"},
                          {"CriticalText", "120", "120!"},
                          {"CriticalText", "120!", "120!"},
                          {"HealText", "40", "+40"},
                          {"HealText", "+40", "+40"},
                          {"AbsorbText", nullptr, "Absorbed"},
                          {"PoweredUpText", "Power Up!", "Power Up!"}};
    for (const Case& c : cases) {
        engine::GameObject* effect = m_pEffects->AddEffect(c.szName, {0, 2, 0});
        engine::Text3D* text = TextOf(effect);
        ASSERT_NE(text, nullptr) << c.szName << ": the text sits on the effect's root";
        // The text is set after AddEffect but before the first step, as the mark is expected to be
        // there once frames have run.
        if (c.szSet) text->text = c.szSet;
        Frames(2);
        EXPECT_EQ(text->text, c.szShown) << c.szName;
        EXPECT_TRUE(text->isActiveAndEnabled()) << c.szName;
        // Taken after two frames as the baseline for the fade, so the template's starting alpha
        // does not matter.
        const float alpha = text->color.a;
        Frames(24);
        // 26 frames, about 0.87 s, have passed, and the text must have climbed more than 0.5 from
        // its start at y = 2.
        EXPECT_GT(effect->transform().position().y, 2.5f) << c.szName << " rises";
        EXPECT_LT(text->color.a, alpha) << c.szName << " fades";
        // 56 frames in all, about 1.9 s, which leaves room beyond the expected lifetime of about a
        // second.
        Frames(30);
        EXPECT_FALSE(effect->activeSelf()) << c.szName << " is gone after about a second";
    }
}

// A finished effect is handed out again instead of a new one being built, so anything the first
// run changed must be reset.
TEST_F(ShippedEffects, AReusedTextStartsAgainFromItsNewPlace) {
    engine::GameObject* first = m_pEffects->AddEffect("DamageText", {0, 2, 0});
    Frames(60);
    ASSERT_FALSE(first->activeSelf());
    engine::GameObject* again = m_pEffects->AddEffect("DamageText", {5, 0, 0});
    // If a new object came back, the checks below would prove nothing about reuse.
    ASSERT_EQ(again, first);
    Frames(1);
    EXPECT_NEAR(again->transform().position().x, 5, 1e-4f);
    // Had the height of the first run been kept, y would be above 2. One frame of rising from 0
    // stays under 0.3, and the alpha must be back near 1 after having faded.
    EXPECT_LT(again->transform().position().y, 0.3f);
    EXPECT_NEAR(TextOf(again)->color.a, 1.0f, 1e-3f);
}

TEST_F(ShippedEffects, TheChatBubbleHoldsSixBubbles) {
    engine::GameObject* effect = m_pEffects->AddEffect("ChatBaloon", {});
    engine::GameObject* bubbles = effect->FindChild("ChatBaloons");
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->children().size(), 6u);
    // The bubbles are looked up by names numbered from 1, not 0. Together with the size check this
    // rules out both a missing number and an extra child.
    for (int i = 1; i <= 6; ++i) EXPECT_NE(bubbles->FindChild("ChatBaloon_" + std::to_string(i)), nullptr) << i;
}

TEST_F(ShippedEffects, TheBonusShowsTheIconsOfItsKinds) {
    engine::GameObject* effect = m_pEffects->AddEffect("Bonus", {});
    // Find takes a path with slashes from the effect's root, so renaming or moving the Icons node
    // breaks the lookup just as a missing icon does.
    EXPECT_NE(effect->Find("Icons/HEAL"), nullptr);
    EXPECT_NE(effect->Find("Icons/POWER"), nullptr);
}

}  // namespace
}  // namespace vornith
