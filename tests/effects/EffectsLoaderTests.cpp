#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/EffectsLoader.h"
#include "effects/EffectsManager.h"
#include "effects/FloatingText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Text3D.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneError.h"

namespace vornith {
namespace {

namespace fs = std::filesystem;

constexpr float FRAME = 1.0f / 30.0f;

// Tests run from the source tree, where the shipped content lives.
const fs::path SHIPPED = "content";

// Every effect of the combat, bubbles and objectives that is not a projectile, area or bolt.
const std::vector<std::string> SHIPPED_EFFECTS = {"FireboltImpact",   "FrostboltImpact", "IceLanceImpact",
                                                  "ShadowboltImpact", "ChaosBoltImpact", "MagicMissileImpact",
                                                  "FrostBlastImpact", "FireBlastImpact", "ThunderboltImpact",
                                                  "DispelImpact",     "FlashOfLight",    "ArcaneBlast",
                                                  "Rejuvenation",     "ManaDrain",       "Immolate",
                                                  "MindRot",          "DrainLife",       "Heal",
                                                  "Invisibility",     "MagicBarrier",    "IceBarrier",
                                                  "HolyShield",       "AbsorbText",      "DamageText",
                                                  "CriticalText",     "HealText",        "PoweredUpText",
                                                  "ChatBaloon",       "Bonus",           "FlagCaptureFx"};

class EffectsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        m_kWorld.time().UseManualClock(FRAME);
        m_kWorld.AddService<engine::RenderRegistry>();
        m_kWorld.AddService<engine::ComponentTypes>();
        m_pEffects = &m_kWorld.AddService<EffectsManager>(m_kWorld);
    }
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) m_kWorld.Step();
    }

    engine::World m_kWorld;
    EffectsManager* m_pEffects = nullptr;
};

class ShippedEffects : public EffectsWorld {
protected:
    void SetUp() override {
        EffectsWorld::SetUp();
        EffectsLoader::Load(m_kWorld, SHIPPED);
    }
    engine::Text3D* TextOf(engine::GameObject* pEffect) { return pEffect->GetComponent<engine::Text3D>(); }
};

TEST_F(ShippedEffects, EveryNameTheGameAddsInstantiates) {
    for (const std::string& name : SHIPPED_EFFECTS) {
        engine::GameObject* effect = m_pEffects->AddEffect(name, {0, 1, 0});
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_TRUE(effect->activeInHierarchy()) << name;
    }
    Frames(2);
}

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
        if (c.szSet) text->text = c.szSet;
        Frames(2);
        EXPECT_EQ(text->text, c.szShown) << c.szName;
        EXPECT_TRUE(text->isActiveAndEnabled()) << c.szName;
        const float alpha = text->color.a;
        Frames(24);
        EXPECT_GT(effect->transform().position().y, 2.5f) << c.szName << " rises";
        EXPECT_LT(text->color.a, alpha) << c.szName << " fades";
        Frames(30);
        EXPECT_FALSE(effect->activeSelf()) << c.szName << " is gone after about a second";
    }
}

TEST_F(ShippedEffects, AReusedTextStartsAgainFromItsNewPlace) {
    engine::GameObject* first = m_pEffects->AddEffect("DamageText", {0, 2, 0});
    Frames(60);
    ASSERT_FALSE(first->activeSelf());
    engine::GameObject* again = m_pEffects->AddEffect("DamageText", {5, 0, 0});
    ASSERT_EQ(again, first);
    Frames(1);
    EXPECT_NEAR(again->transform().position().x, 5, 1e-4f);
    EXPECT_LT(again->transform().position().y, 0.3f);
    EXPECT_NEAR(TextOf(again)->color.a, 1.0f, 1e-3f);
}

TEST_F(ShippedEffects, TheChatBubbleHoldsSixBubbles) {
    engine::GameObject* effect = m_pEffects->AddEffect("ChatBaloon", {});
    engine::GameObject* bubbles = effect->FindChild("ChatBaloons");
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->children().size(), 6u);
    for (int i = 1; i <= 6; ++i) EXPECT_NE(bubbles->FindChild("ChatBaloon_" + std::to_string(i)), nullptr) << i;
}

TEST_F(ShippedEffects, TheBonusShowsTheIconsOfItsKinds) {
    engine::GameObject* effect = m_pEffects->AddEffect("Bonus", {});
    EXPECT_NE(effect->Find("Icons/HEAL"), nullptr);
    EXPECT_NE(effect->Find("Icons/POWER"), nullptr);
}

// Content folders written by the test, one effects file each.
class BadEffects : public EffectsWorld {
protected:
    void SetUp() override {
        EffectsWorld::SetUp();
        m_kRoot = fs::temp_directory_path() / ("vornith-effects-" + std::to_string(::getpid()));
        fs::remove_all(m_kRoot);
        fs::create_directories(m_kRoot / "effects");
        fs::create_directories(m_kRoot / "prefabs");
        Write("prefabs/Spark.json", R"({"object": {"name": "Spark"}})");
    }
    void TearDown() override { fs::remove_all(m_kRoot); }
    void Write(const std::string& strFile, const std::string& strText) { std::ofstream(m_kRoot / strFile) << strText; }
    std::string LoadError() {
        try {
            EffectsLoader::Load(m_kWorld, m_kRoot);
        } catch (const engine::SceneError& e) {
            return e.what();
        }
        return {};
    }

    fs::path m_kRoot;
};

TEST_F(BadEffects, EveryFileOfTheFolderAddsItsRecords) {
    Write("effects/a.json", R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "Lifetime": 1}]})");
    Write("effects/b.json",
          R"({"Effects": [{"Name": "Glow", "Prefab": "prefabs/Spark.json", "IsCached": true, "Lifetime": 2}]})");
    Write("effects/notes.txt", "not an effects file");
    EXPECT_EQ(LoadError(), "");
    EXPECT_EQ(m_pEffects->GetTotalEffectsCount(), 2);
    EXPECT_NE(m_pEffects->AddEffect("Glow", {}), nullptr);
}

TEST_F(BadEffects, AFaultNamesTheFileAndTheEffect) {
    struct Case {
        const char* szText;
        const char* szExpected;
    };
    const Case cases[] = {
        {"{", "effects/bad.json: is not valid JSON"},
        {R"({"Effects": {}})", "effects/bad.json: expected {\"Effects\": [...]}"},
        {R"({"Effects": [], "More": 1})", "effects/bad.json: expected"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Gone.json", "Lifetime": 1}]})",
         "effects/bad.json, object \"Spark\": its prefab does not load: prefabs/Gone.json"},
        {R"({"Effects": [{"Name": "Spark_2", "Prefab": "prefabs/Spark.json", "Lifetime": 1}]})",
         "effects/bad.json, object \"Spark_2\": \"Name\" must hold neither '_' nor '/'"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "Lifetime": 0}]})",
         "effects/bad.json, object \"Spark\": \"Lifetime\" must be seconds above 0"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json"}]})",
         "effects/bad.json, object \"Spark\": \"Lifetime\" must be a number"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "Lifetime": 1, "Cached": true}]})",
         "effects/bad.json, object \"Effects[0]\": unknown field \"Cached\""},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "IsCached": 1, "Lifetime": 1}]})",
         "effects/bad.json, object \"Spark\": \"IsCached\" must be true or false"},
        {R"({"Effects": [{"Prefab": "prefabs/Spark.json", "Lifetime": 1}]})",
         "effects/bad.json, object \"Effects[0]\": \"Name\" must be a text"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "Lifetime": 1},
                         {"Name": "Spark", "Prefab": "prefabs/Spark.json", "Lifetime": 1}]})",
         "effects/bad.json, object \"Spark\": the name is taken"},
    };
    for (const Case& c : cases) {
        engine::World world;
        world.AddService<engine::ComponentTypes>();
        world.AddService<EffectsManager>(world);
        Write("effects/bad.json", c.szText);
        std::string error;
        try {
            EffectsLoader::Load(world, m_kRoot);
        } catch (const engine::SceneError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.szExpected), std::string::npos) << c.szText << "\n gave: " << error;
    }
}

TEST_F(BadEffects, APrefabWithABadComponentFieldIsNamed) {
    Write("prefabs/Bad.json",
          R"({"object": {"name": "Bad", "components": [{"type": "ParticleSystem", "shape": "Cube"}]}})");
    Write("effects/bad.json", R"({"Effects": [{"Name": "Bad", "Prefab": "prefabs/Bad.json", "Lifetime": 1}]})");
    const std::string error = LoadError();
    EXPECT_NE(error.find("effects/bad.json, object \"Bad\""), std::string::npos) << error;
    EXPECT_NE(error.find("shape"), std::string::npos) << error;
}

}  // namespace
}  // namespace vornith
