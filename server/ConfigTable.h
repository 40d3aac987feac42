#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vornith::server {

// The server's configuration table as sent in START field 1: "key-value$key-value...". Keys beginning with "?" hold
// text, all others non-negative numbers (a minus sign would read as the separator).
class ConfigTable {
public:
    struct Entry {
        std::string Key;
        std::variant<double, std::string> Value;
    };

    // Reads content/config.json (an object of key to number or text); throws ContentError naming the bad entry.
    static ConfigTable Load(const std::filesystem::path& file);

    const std::vector<Entry>& Entries() const { return m_kEntries; }
    const std::string& WireText() const { return m_strWireText; }
    // The number under a key; fDefault when the key is missing or holds text (the client reads such keys as 0).
    double Number(std::string_view strKey, double fDefault = 0.0) const;

private:
    std::vector<Entry> m_kEntries;
    std::string m_strWireText;
};

}  // namespace vornith::server
