/*
 * Puts the parts of a loading fault into one message and keeps file, object path and field apart
 * for handlers to query.
 */
#include "engine/scene/SceneError.h"

#include <utility>

namespace vornith::engine {

namespace {

// Empty parts are left out: file a.json with no object, field tag and problem "expected a text"
// gives a.json, field "tag": expected a text.
std::string Describe(const std::string& strFile, const std::string& strObjectPath, const std::string& strField,
                     const std::string& strProblem) {
    std::string text = strFile;
    if (!strObjectPath.empty()) text += ", object \"" + strObjectPath + "\"";
    if (!strField.empty()) text += ", field \"" + strField + "\"";
    return text + ": " + strProblem;
}

}  // namespace

// The base is initialised before the members, so Describe reads the strings before they are moved
// from.
SceneError::SceneError(std::string strFile, std::string strObjectPath, std::string strField,
                       const std::string& strProblem)
    : std::runtime_error(Describe(strFile, strObjectPath, strField, strProblem)),
      m_strFile(std::move(strFile)),
      m_strObjectPath(std::move(strObjectPath)),
      m_strField(std::move(strField)) {}

}  // namespace vornith::engine
