#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/Protocol.h"

namespace vornith::app {

// Everything the command line (or the --settings file, whose keys are the long flag names) can set.
struct AppOptions {
    bool headless = false;
    std::string profile;  // empty: the default profile folder
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> fixedDt;
    std::optional<uint64_t> seed;
    std::string logFile;  // empty: vornith.log in the profile folder
    bool verbose = false;
    int maxFps = 60;
    int width = 1280;
    int height = 720;
    std::string settingsFile;
    std::string content;  // empty: $VORNITH_CONTENT, the installed copy, then the source tree

    // Read by the game layer.
    std::string server;
    std::string host;
    int port = PORT;
    bool embeddedServer = false;
    bool debug = false;
    bool botSession = false;
    bool botReconnect = false;
    std::string screenshot;
    // Files of injected input steps, played one after another instead of a person; the run ends with the last.
    std::vector<std::string> inputScripts;
    // Where the script's pictures go (a window only).
    std::string pictures;
    bool demoScene = false;
};

// Parses argv (and the settings file it names) into options. Returns the exit code when the program
// should stop here: after --help (0) or on a bad flag or settings file (not 0, the reason printed).
std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options);

}  // namespace vornith::app
