/*
 * Reads the configuration from a JSON object and keeps it in two forms: typed entries, which
 * Number searches, and one text for the wire. Load checks each key and value before storing it and
 * throws at the first bad one, so a caller gets a whole table or none. The text is built once,
 * after all entries are in, and later calls only read.
 */
#include "server/ConfigTable.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/ContentError.h"

namespace vornith::server {

namespace {

bool IsKeyChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Text values travel inside the table, so they may hold neither of its separators nor the packet's.
bool IsTextValueChar(char c) {
    return c >= ' ' && c <= '~' && c != '$' && c != '-' && c != '_' && c != '{' && c != '}';
}

std::string FormatNumber(double value) {
    char buffer[64];
    // Whole numbers go through long long to print as plain digits: for 100000 the double overload
    // would choose the shorter 1e+05. The upper bound keeps the cast in range.
    if (value == std::floor(value) && value < 1e15) {
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<long long>(value));
        return std::string(buffer, result.ptr);
    }
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

ConfigTable ConfigTable::Load(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(where + ": cannot be read");
    // The ordered variant keeps the keys in the order of the file, which the entries and the wire
    // text then follow.
    nlohmann::ordered_json root;
    try {
        root = nlohmann::ordered_json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(where + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) throw ContentError(where + ": expected an object of key to number or text");

    ConfigTable table;
    for (const auto& [key, value] : root.items()) {
        const std::string entry = where + ": key \"" + key + "\": ";
        const bool isText = !key.empty() && key.front() == '?';
        // The '?' is cut off only to check the name. The stored entry keeps it, so a lookup needs
        // the full key, and a lone '?' counts as empty.
        const std::string_view name = isText ? std::string_view(key).substr(1) : std::string_view(key);
        if (name.empty()) throw ContentError(entry + "empty key");
        for (char c : name) {
            if (!IsKeyChar(c)) throw ContentError(entry + "keys hold only letters and digits after an optional '?'");
        }
        if (isText) {
            if (!value.is_string()) throw ContentError(entry + "keys beginning with '?' hold text");
            const std::string text = value.get<std::string>();
            for (char c : text) {
                if (!IsTextValueChar(c)) {
                    throw ContentError(entry + "text may hold printable ASCII except '$', '-', '_' and braces");
                }
            }
            table.m_kEntries.push_back(Entry{key, text});
            continue;
        }
        if (!value.is_number()) throw ContentError(entry + "expected a number (text keys begin with '?')");
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < 0) throw ContentError(entry + "numbers must be finite and not negative");
        table.m_kEntries.push_back(Entry{key, number});
    }

    // An entry mpreg with 5 followed by an entry ?title with Hi gives mpreg-5$?title-Hi.
    for (const Entry& e : table.m_kEntries) {
        if (!table.m_strWireText.empty()) table.m_strWireText.push_back('$');
        table.m_strWireText += e.Key;
        table.m_strWireText.push_back('-');
        if (const auto* number = std::get_if<double>(&e.Value)) {
            table.m_strWireText += FormatNumber(*number);
        } else {
            table.m_strWireText += std::get<std::string>(e.Value);
        }
    }
    return table;
}

double ConfigTable::Number(std::string_view strKey, double fDefault) const {
    for (const Entry& e : m_kEntries) {
        if (e.Key != strKey) continue;
        // A key that holds text ends the search here, with the default as the answer.
        const auto* number = std::get_if<double>(&e.Value);
        return number ? *number : fDefault;
    }
    return fDefault;
}

}  // namespace vornith::server
