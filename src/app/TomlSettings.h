#pragma once

#include <istream>
#include <vector>

#include <CLI/CLI.hpp>

namespace vornith::app {

// Reads a --settings file in TOML: top-level keys named like the long flags, with plain values
// (headless = true, frames = 60, fixed-dt = 0.016, profile = "/path"). Flags on the command line win.
class TomlSettings : public CLI::ConfigBase {
public:
    // Keys are checked against the flags of cli, which must outlive this reader.
    explicit TomlSettings(const CLI::App& cli) : m_kCli(cli) {}
    std::vector<CLI::ConfigItem> from_config(std::istream& input) const override;

private:
    const CLI::App& m_kCli;
};

}  // namespace vornith::app
