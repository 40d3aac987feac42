/*
 * Runs EffectsLoader::Load on small content folders written to the temp directory and checks what
 * reaches the EffectsManager or which message the SceneError carries. EffectsWorld supplies a
 * world with the services, and BadEffects adds the folder, a writer for its files and LoadError,
 * which turns the outcome into a string. One test loads two good files, one goes through a table
 * of faults with a fresh world for each, and the last puts the fault inside a prefab.
 */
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

// World with the services the effects need. AddService returns a reference to the manager, whose
// address the tests keep to query it after a load.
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

// Content folders written by the test, one effects file each.
class BadEffects : public EffectsWorld {
protected:
    void SetUp() override {
        EffectsWorld::SetUp();
        // The process id keeps test programs running in parallel apart. Tests within one process
        // share the path, so the folder is emptied before each test and removed after it.
        m_kRoot = fs::temp_directory_path() / ("vornith-effects-" + std::to_string(::getpid()));
        fs::remove_all(m_kRoot);
        fs::create_directories(m_kRoot / "effects");
        fs::create_directories(m_kRoot / "prefabs");
        // The one prefab that loads; records pointing at it can fail only through their own
        // fields.
        Write("prefabs/Spark.json", R"({"object": {"name": "Spark"}})");
    }
    void TearDown() override { fs::remove_all(m_kRoot); }
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. Writing to the same name again replaces the old content.
    void Write(const std::string& strFile, const std::string& strText) { std::ofstream(m_kRoot / strFile) << strText; }
    // Empty when the load succeeds, otherwise the message. Exceptions of another type pass through
    // and fail the test.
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
    // A file without the .json ending must be passed over: its text would not parse, yet no error
    // may come back and the count stays at 2.
    Write("effects/notes.txt", "not an effects file");
    EXPECT_EQ(LoadError(), "");
    EXPECT_EQ(m_pEffects->GetTotalEffectsCount(), 2);
    // Glow stands in the second file, so finding it shows that loading did not stop after a.json.
    EXPECT_NE(m_pEffects->AddEffect("Glow", {}), nullptr);
}

// Each expected text is a part of the message: the file relative to the content root, then the
// record, then the reason. A record goes by its name where that can be used, else by its position,
// such as Effects[0].
TEST_F(BadEffects, AFaultNamesTheFileAndTheEffect) {
    struct Case {
        const char* szText;
        const char* szExpected;
    };
    // The unknown field "Cached" is reported under Effects[0] although that record has a good
    // name. The numbers probe the limits: a Lifetime of 0 is refused because it must be above 0,
    // and Prewarm fails with 1.5, 100000 and -1 because it must be whole and lie from 0 to 64.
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
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "IsCached": true, "Lifetime": 1,
                          "Prewarm": 1.5}]})",
         "effects/bad.json, object \"Spark\": \"Prewarm\" must be a whole number from 0 to 64"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "IsCached": true, "Lifetime": 1,
                          "Prewarm": 100000}]})",
         "effects/bad.json, object \"Spark\": \"Prewarm\" must be a whole number"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "IsCached": true, "Lifetime": 1,
                          "Prewarm": -1}]})",
         "effects/bad.json, object \"Spark\": \"Prewarm\" must be a whole number"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "Lifetime": 1, "Prewarm": 2}]})",
         "effects/bad.json, object \"Spark\": only a cached effect is prewarmed"},
        {R"({"Effects": [{"Prefab": "prefabs/Spark.json", "Lifetime": 1}]})",
         "effects/bad.json, object \"Effects[0]\": \"Name\" must be a text"},
        {R"({"Effects": [{"Name": "Spark", "Prefab": "prefabs/Spark.json", "Lifetime": 1},
                         {"Name": "Spark", "Prefab": "prefabs/Spark.json", "Lifetime": 1}]})",
         "effects/bad.json, object \"Spark\": the name is taken"},
    };
    for (const Case& c : cases) {
        // A new world for each case, since nearly all records are called "Spark": a record left
        // over from an earlier case would make a later one fail with "the name is taken" instead
        // of its own fault.
        engine::World world;
        world.AddService<engine::ComponentTypes>();
        world.AddService<EffectsManager>(world);
        // The same file is overwritten each time, so the folder holds one effects file per case.
        Write("effects/bad.json", c.szText);
        // Stays empty if nothing is thrown; the search below then finds nothing and the case
        // fails.
        std::string error;
        try {
            EffectsLoader::Load(world, m_kRoot);
        } catch (const engine::SceneError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.szExpected), std::string::npos) << c.szText << "\n gave: " << error;
    }
}

// The prefab is valid JSON and the effects record is sound; the fault is a shape value inside a
// component. The message must lead from the record that asked for the prefab down to the field.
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
