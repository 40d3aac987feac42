#pragma once

#include <filesystem>

namespace vornith {

namespace engine {
class World;
}

// The game's scene data: names the physics layers the maps use (Hero, Ground, Obstacle, Waypoints), registers
// the game's component types, builds the main scene (the arenas under "Enviroment", the stage, cameras, markers),
// registers the hero template and the class models, and loads the effects of effects/*.json into the world's
// EffectsManager (which must exist). Before the session controller is made. A malformed file throws
// engine::SceneError naming the file, the object path and the field.
class GameScene {
public:
    static constexpr int HERO_LAYER = 20;
    static constexpr int GROUND_LAYER = 21;
    static constexpr int OBSTACLE_LAYER = 22;
    static constexpr int WAYPOINTS_LAYER = 23;

    static void NameLayers();
    static void Load(engine::World& kWorld, const std::filesystem::path& kContent);
};

}  // namespace vornith
