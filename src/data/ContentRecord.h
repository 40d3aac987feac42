#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "data/Color.h"
#include "data/ContentError.h"
#include "net/EnumNames.h"

namespace vornith {

// Reads the fields of one authored JSON record; every problem becomes a ContentError naming the
// file, the record and the field. Fields not read by the time Finish() runs are unknown fields.
class ContentRecord {
public:
    ContentRecord(std::string strFile, const nlohmann::json& kRecord, size_t iIndex);

    // "Asset", required in every record; also names the record in errors.
    const std::string& Asset() const { return m_strAsset; }

    std::string Text(const char* szField, std::string strDefault = {});
    int32_t Int(const char* szField, int32_t iDefault = 0);
    int32_t RequiredInt(const char* szField);
    float Float(const char* szField, float fDefault = 0.0f);
    bool Bool(const char* szField, bool bDefault = false);
    Color ColorValue(const char* szField);

    // An enumeration given by its name or its number.
    template <typename E>
    E Enum(const char* szField, E eDefault, bool bRequired = false) {
        const nlohmann::json* value = Find(szField, bRequired);
        if (!value) return eDefault;
        return EnumFromJson<E>(szField, *value);
    }
    template <typename E>
    E EnumFromJson(const char* szField, const nlohmann::json& kValue) {
        E result{};
        if (kValue.is_string()) {
            if (TryParseEnum(kValue.get<std::string>(), result)) return result;
            Fail(szField, "\"" + kValue.get<std::string>() + "\" is not a known value");
        }
        if (kValue.is_number_integer() && TryEnumFromNumber(kValue.get<int64_t>(), result)) return result;
        Fail(szField, "expected a value name or its number, got " + kValue.dump());
    }

    // The raw value of a field that has its own shape (arrays, objects); none when absent.
    const nlohmann::json* Raw(const char* szField, bool bRequired = false) { return Find(szField, bRequired); }

    [[noreturn]] void Fail(const std::string& strField, const std::string& strProblem) const;
    // Rejects fields that no reader asked for (misspelt names would otherwise read as defaults).
    void Finish() const;

private:
    const nlohmann::json* Find(const char* szField, bool bRequired);

    std::string m_strFile;
    const nlohmann::json& m_kRecord;
    size_t m_iIndex;
    std::string m_strAsset;
    std::set<std::string, std::less<>> m_kRead;
};

}  // namespace vornith
