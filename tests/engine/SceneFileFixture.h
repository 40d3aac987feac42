#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "TempDir.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"

// A world that can load scene files, a content folder of its own to write them into, and the layers the game
// names before it loads its scenes.
class SceneFileFixture : public ::testing::Test {
protected:
    static constexpr std::array<std::pair<int, const char*>, 4> LAYERS = {
        {{20, "Hero"}, {21, "Ground"}, {22, "Obstacle"}, {23, "Waypoints"}}};

    void SetUp() override {
        for (const auto& [layer, name] : LAYERS) ASSERT_TRUE(vornith::engine::LayerMask::SetLayerName(layer, name));
    }
    void TearDown() override {
        for (const auto& [layer, name] : LAYERS) vornith::engine::LayerMask::SetLayerName(layer, "");
    }

    // strFile relative to the content folder.
    void Write(const std::string& strFile, const std::string& strText) const {
        const std::filesystem::path path = m_kContent.path() / strFile;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << strText;
    }
    void WriteScene(const std::string& strObjects) const {
        Write("scenes/T.json", "{\"objects\": [" + strObjects + "]}");
    }

    TempDir m_kContent;
    vornith::engine::World m_kWorld;
    vornith::engine::ComponentTypes& m_pTypes = m_kWorld.AddService<vornith::engine::ComponentTypes>();
    vornith::engine::RenderRegistry& m_pRegistry = m_kWorld.AddService<vornith::engine::RenderRegistry>();
    vornith::engine::Physics& m_pPhysics = m_kWorld.AddService<vornith::engine::Physics>(m_kWorld);
};
