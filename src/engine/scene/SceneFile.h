#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace vornith::engine {

class World;

// Scenes and prefabs as data: JSON files under the content folder, built into the world's scene.
//
// A scene file (scenes/<Name>.json) is {"objects": [<object>, ...]}; a prefab file (prefabs/<Name>.json, and each
// map, maps/<Name>.json) is {"object": <object>}. An <object> holds
//   "name"       required, not empty, no '/'
//   "active"     default true
//   "position", "rotation" (Euler degrees), "scale"   local, [x, y, z]; defaults [0,0,0], [0,0,0], [1,1,1]
//   "layer"      a layer name the game gave (LayerMask), default "Default"
//   "tag"        default "Untagged"
//   "prefab"     "maps/ArenaRuins.json": this object is an instance of that prefab file's object; only "name",
//                "active", the transform and "layer" may sit beside it, and they override the prefab's own
//   "components" [{"type": "<registered name>", <its fields>}, ...] (see ComponentTypes)
//   "children"   [<object>, ...]
// The engine's component types and their fields, all optional:
//   BoxCollider {center, size, isTrigger}, SphereCollider {center, radius, isTrigger},
//   CapsuleCollider {center, radius, height, direction 0|1|2, isTrigger},
//   MeshRenderer {mesh "Cube"|"Sphere"|"Capsule"|"Cylinder"|"Cone"|"Plane"|"Disc"|"Ring", color, castShadows, lit,
//                 material {"<parameter>": number or colour}},
//   Light {kind "Directional"|"Point"|"Ambient", color, intensity, range}, Text3D {text, color, size},
//   Camera {fieldOfView, near, far}, Animator {states [{name, length, loop}], defaultState (else the first)}.
// Colours are "#rrggbb" or "#rrggbbaa".
//
// Any fault (unknown field or type, wrong kind of value, bad name, unknown layer, missing prefab file, prefab
// cycle, a bound below exceeded) stops the load with a SceneError and leaves nothing of it in the scene. No
// component wakes before the objects it was loaded with stand, all fields set.
class SceneFile {
public:
    // Objects nested in one tree, a root at depth 1, prefab instances counted where they sit.
    static constexpr int MAX_DEPTH = 64;
    // Prefab files expanded one inside another.
    static constexpr int MAX_PREFAB_NESTING = 8;
    static constexpr size_t MAX_FILE_BYTES = size_t{4} << 20;
    // Objects one load may make, prefab instances expanded.
    static constexpr size_t MAX_OBJECTS = 65536;

    // Builds scenes/<strScene>.json's objects into kWorld.scene() as roots. kContentRoot is the content folder.
    static void LoadScene(World& kWorld, const std::filesystem::path& kContentRoot, std::string_view strScene);
    // Reads the prefab file (strFile relative to the content folder, "prefabs/HeroPrefab.json") once, checks it by
    // building it once switched off, and registers the template strTemplate that builds it for
    // Scene::Instantiate(strTemplate, parent).
    static void RegisterPrefab(World& kWorld, const std::filesystem::path& kContentRoot, std::string_view strTemplate,
                               std::string_view strFile);
};

}  // namespace vornith::engine
