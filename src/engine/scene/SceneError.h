#pragma once

#include <stdexcept>
#include <string>

namespace vornith::engine {

// A fault in a scene or prefab file. File() is relative to the content folder ("maps/ArenaRuins.json"), the
// object path runs from the outermost object being built ("Enviroment/ArenaRuins/SpawnPositions/Blue/0"), and
// Field() names the field inside that object ("position", "components[1].size"). Either may be empty when the
// fault is in the file as a whole.
class SceneError : public std::runtime_error {
public:
    SceneError(std::string strFile, std::string strObjectPath, std::string strField, const std::string& strProblem);

    const std::string& File() const { return m_strFile; }
    const std::string& ObjectPath() const { return m_strObjectPath; }
    const std::string& Field() const { return m_strField; }

private:
    std::string m_strFile;
    std::string m_strObjectPath;
    std::string m_strField;
};

}  // namespace vornith::engine
