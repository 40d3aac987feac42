/*
 * Reads one JSON record field by field, turning a missing, mistyped or out-of-range value into a
 * ContentError. The typed readers reach the JSON through Find, which notes each requested name in
 * m_kRead. Finish compares the record against that set, so it has to run after the last read. The
 * record is held by reference and must outlive this reader.
 */
#include "data/ContentRecord.h"

#include <cmath>
#include <limits>
#include <utility>

namespace vornith {

ContentRecord::ContentRecord(std::string strFile, const nlohmann::json& kRecord, size_t iIndex)
    : m_strFile(std::move(strFile)), m_kRecord(kRecord), m_iIndex(iIndex) {
    if (!m_kRecord.is_object()) Fail("", "a record must be a JSON object");
    // Until this read succeeds, errors can name the record by its number only. Reading through
    // Text also marks "Asset" as known for Finish.
    m_strAsset = Text("Asset");
    if (m_strAsset.empty()) Fail("Asset", "every record needs a non-empty asset name");
}

const nlohmann::json* ContentRecord::Find(const char* szField, bool bRequired) {
    // Noted before the search, so an optional field counts as known whether or not it is present.
    m_kRead.insert(szField);
    const auto it = m_kRecord.find(szField);
    if (it == m_kRecord.end()) {
        if (bRequired) Fail(szField, "the field is required");
        return nullptr;
    }
    return &*it;
}

std::string ContentRecord::Text(const char* szField, std::string strDefault) {
    const nlohmann::json* value = Find(szField, false);
    if (!value) return strDefault;
    if (!value->is_string()) Fail(szField, "expected a text, got " + value->dump());
    return value->get<std::string>();
}

int32_t ContentRecord::Int(const char* szField, int32_t iDefault) {
    const nlohmann::json* value = Find(szField, false);
    if (!value) return iDefault;
    if (!value->is_number_integer()) Fail(szField, "expected a whole number, got " + value->dump());
    const int64_t number = value->get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        Fail(szField, "the number " + value->dump() + " is out of range");
    }
    return static_cast<int32_t>(number);
}

int32_t ContentRecord::RequiredInt(const char* szField) {
    // Throws when the field is absent, so the default of 0 inside Int is never used here.
    Find(szField, true);
    return Int(szField);
}

float ContentRecord::Float(const char* szField, float fDefault) {
    const nlohmann::json* value = Find(szField, false);
    if (!value) return fDefault;
    if (!value->is_number()) Fail(szField, "expected a number, got " + value->dump());
    const double number = value->get<double>();
    // Checked as a double, because converting a value beyond the float range is undefined
    // behaviour.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Fail(szField, "the number " + value->dump() + " is out of range");
    }
    return static_cast<float>(number);
}

bool ContentRecord::Bool(const char* szField, bool bDefault) {
    const nlohmann::json* value = Find(szField, false);
    if (!value) return bDefault;
    if (!value->is_boolean()) Fail(szField, "expected true or false, got " + value->dump());
    return value->get<bool>();
}

Color ContentRecord::ColorValue(const char* szField) {
    const std::string text = Text(szField);
    Color color;
    // An absent or empty text skips the parser and yields a default-constructed Color.
    if (!text.empty() && (text.front() != '#' || !Color::TryParseHex(text, color))) {
        Fail(szField, "\"" + text + "\" is not a colour of the form #rrggbb or #rrggbbaa");
    }
    return color;
}

void ContentRecord::Fail(const std::string& strField, const std::string& strProblem) const {
    // Records count from 1 in messages: index 0 with asset "abc" reads "1 (abc)".
    std::string record = std::to_string(m_iIndex + 1);
    if (!m_strAsset.empty()) record += " (" + m_strAsset + ")";
    throw ContentError(m_strFile, record, strField, strProblem);
}

void ContentRecord::Finish() const {
    for (const auto& item : m_kRecord.items()) {
        if (!m_kRead.contains(item.key())) Fail(item.key(), "unknown field");
    }
}

}  // namespace vornith
