/*
 * Turns a TOML settings file into the config items CLI11 applies to its options. The whole stream
 * is parsed first, then each top-level key is matched to a configurable long flag and its value
 * written back as text, so one bad key or value rejects the file.
 */
#include "app/TomlSettings.h"

#include <charconv>
#include <iterator>
#include <string>

#include <toml++/toml.h>

namespace vornith::app {

namespace {

// Gives the shortest text that reads back as the same double, so 0.016 stays "0.016"; 64
// characters hold any such result.
std::string FormatFloat(double dValue) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), dValue);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::vector<CLI::ConfigItem> TomlSettings::from_config(std::istream& input) const {
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    toml::table table;
    try {
        table = toml::parse(text);
    } catch (const toml::parse_error& error) {
        // Rethrown as CLI11's own error type, so a syntax error reaches the caller the same way as
        // a bad key.
        throw CLI::ConfigError("settings file, line " + std::to_string(error.source().begin.line) + ": " +
                                   std::string(error.description()),
                               CLI::ExitCodes::ConfigError);
    }
    std::vector<CLI::ConfigItem> items;
    for (const auto& [key, node] : table) {
        CLI::ConfigItem item;
        item.name = std::string(key.str());
        const CLI::Option* option = m_kCli.get_option_no_throw("--" + item.name);
        if (!option || !option->get_configurable())
            throw CLI::ConfigError(
                "settings file: \"" + item.name + "\" is not a setting (keys are the long flag names)",
                CLI::ExitCodes::ConfigError);
        // Arrays, dates and nested tables match no branch here and end in the error, even under a
        // valid flag name.
        if (const auto* flag = node.as_boolean())
            item.inputs = {flag->get() ? "true" : "false"};
        else if (const auto* whole = node.as_integer())
            item.inputs = {std::to_string(whole->get())};
        else if (const auto* real = node.as_floating_point())
            item.inputs = {FormatFloat(real->get())};
        else if (const auto* words = node.as_string())
            item.inputs = {words->get()};
        else
            throw CLI::ConfigError("settings file: \"" + item.name + "\" must be true/false, a number or a quoted text",
                                   CLI::ExitCodes::ConfigError);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace vornith::app
