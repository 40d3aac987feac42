/*
 * Compiles a scene or prefab file into a tree and builds objects from it. Both entry points check
 * the path before reading a file, then pass the tree from SceneCompiler to BuildSceneTree. A
 * scene's tree is built once and dropped, while a prefab's tree is kept by its template and built
 * again for each instance. The types a file names must be in the world's ComponentTypes service
 * before either call.
 */
#include "engine/scene/SceneFile.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/internal/SceneBuilder.h"
#include "engine/scene/internal/SceneCompiler.h"

namespace vornith::engine {

void SceneFile::LoadScene(World& kWorld, const std::filesystem::path& kContentRoot, std::string_view strScene) {
    const std::string file = "scenes/" + std::string(strScene) + ".json";
    if (!SceneCompiler::IsContentPath(file))
        throw SceneError(file, "", "", "a scene is named by a file name inside scenes/");
    SceneCompiler compiler(kContentRoot, kWorld.GetService<ComponentTypes>());
    const SceneTree tree = compiler.CompileScene(file);
    BuildSceneTree(tree, kWorld.scene(), nullptr, true);
}

void SceneFile::RegisterPrefab(World& kWorld, const std::filesystem::path& kContentRoot, std::string_view strTemplate,
                               std::string_view strFile) {
    const std::string file(strFile);
    if (!SceneCompiler::IsContentPath(file))
        throw SceneError(file, "", "", "expected a .json file inside the content folder");
    SceneCompiler compiler(kContentRoot, kWorld.GetService<ComponentTypes>());
    // The template's callback outlives this call, so it shares ownership of the tree, whose
    // documents the component fields point into.
    auto tree = std::make_shared<const SceneTree>(compiler.CompilePrefab(file));
    // Built once now, switched off, and thrown away: a fault in a field shows at start-up, not at the first
    // Instantiate in the middle of a match.
    Scene& scene = kWorld.scene();
    for (GameObject* root : BuildSceneTree(*tree, scene, nullptr, false)) scene.DestroyImmediate(root);
    scene.RegisterTemplate(std::string(strTemplate), [tree](Scene& kScene, GameObject* pParent) {
        // A prefab file holds a single object, so the list has exactly one root.
        return BuildSceneTree(*tree, kScene, pParent, true).front();
    });
}

}  // namespace vornith::engine
