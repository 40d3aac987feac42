/*
 * Builds one readable message from the place and the problem, and keeps the place's parts for the
 * accessors.
 */
#include "data/ContentError.h"

#include <utility>

namespace vornith {

namespace {

std::string Describe(const std::string& strFile, const std::string& strRecord, const std::string& strField,
                     const std::string& strProblem) {
    std::string text = strFile;
    if (!strRecord.empty()) text += ", record " + strRecord;
    if (!strField.empty()) text += ", field \"" + strField + "\"";
    return text + ": " + strProblem;
}

}  // namespace

// The base class is initialised first, so Describe reads the strings before they are moved into
// the members. Empty record or field names are left out of the message.
ContentError::ContentError(std::string strFile, std::string strRecord, std::string strField,
                           const std::string& strProblem)
    : std::runtime_error(Describe(strFile, strRecord, strField, strProblem)),
      m_strFile(std::move(strFile)),
      m_strRecord(std::move(strRecord)),
      m_strField(std::move(strField)) {}

}  // namespace vornith
