#pragma once

#include <stdexcept>
#include <string>

namespace vornith {

// An authoring error in the shipped content; start-up stops with its message.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string strFile, std::string strRecord, std::string strField, const std::string& strProblem);

    const std::string& File() const { return m_strFile; }
    const std::string& Record() const { return m_strRecord; }
    const std::string& Field() const { return m_strField; }

private:
    std::string m_strFile;
    std::string m_strRecord;
    std::string m_strField;
};

}  // namespace vornith
