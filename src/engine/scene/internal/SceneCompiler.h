#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/ComponentTypes.h"
#include "engine/scene/internal/SceneTree.h"

namespace vornith::engine {

// Reads a scene or prefab file and the prefab files it names, each once, and turns them into a SceneTree. The
// object tree is walked with an explicit stack, so a deep file costs memory, never the call stack.
class SceneCompiler {
public:
    SceneCompiler(std::filesystem::path kContentRoot, const ComponentTypes& kTypes);

    // {"objects": [...]}; strFile relative to the content folder.
    SceneTree CompileScene(const std::string& strFile);
    // {"object": {...}}
    SceneTree CompilePrefab(const std::string& strFile);

    // A relative path down into the content folder naming a .json file ("maps/ArenaRuins.json").
    static bool IsContentPath(std::string_view strPath);

private:
    enum class FileKind { Scene, Prefab };
    // A prefab file being expanded, and the one around it.
    struct Expansion {
        int File;
        int Outer;
        int Nesting;
    };
    struct Work {
        const nlohmann::json* Object;
        int File;
        int Parent;
        int Depth;
        int Expansion;
        std::string Where;  // "objects[2]", "children[0]": names the object before its own name is known
    };
    struct Layer {
        const nlohmann::json* Object;
        int File;
    };

    // The file's index in the tree, read and parsed on first use; fnMissing throws when there is no such file.
    int Load(const std::string& strFile, FileKind eKind, const std::function<void()>& fnMissing);
    void Walk(std::vector<Work>& kStack);
    const std::string& CheckObject(const nlohmann::json& kObject, int iFile, int iParent,
                                   const std::string& strWhere) const;
    void ReadFields(const nlohmann::json& kObject, int iFile, const std::string& strPath, SceneNode& kNode) const;
    void ReadComponents(const nlohmann::json& kObject, int iFile, const std::string& strPath);

    std::filesystem::path m_kContentRoot;
    const ComponentTypes& m_kTypes;
    SceneTree m_kTree;
    std::map<std::string, std::pair<int, FileKind>, std::less<>> m_kLoaded;
    std::vector<Expansion> m_kExpansions;
};

}  // namespace vornith::engine
