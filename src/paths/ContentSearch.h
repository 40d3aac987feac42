#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vornith::paths {

// What named a place to look for the content.
enum class ContentSource { Flag, Environment, Installed, SourceTree };

// One place the content was looked for.
struct ContentPlace {
    ContentSource Source = ContentSource::Flag;
    // Empty when its source named nothing (flag not given, variable not set, program folder unknown).
    std::filesystem::path Folder;
};

// Where the game's authored data is. The first place holding config.json wins, in this order: the folder named
// with --content, $VORNITH_CONTENT, the installed copy (share/vornith/content beside the program's bin/), then
// content/ in the program's folder or any folder above it (a build inside the source tree).
struct ContentSearch {
    static constexpr const char* ENVIRONMENT_VARIABLE = "VORNITH_CONTENT";
    static constexpr const char* MARKER_FILE = "config.json";

    // Absolute; empty when no place held the marker.
    std::filesystem::path Folder;
    // In look-up order, up to the one found or all of them.
    std::vector<ContentPlace> Tried;

    bool Found() const { return !Folder.empty(); }
    // Names every place tried and how to name the right one.
    std::string FailureMessage() const;
};

// The look-up from explicit inputs: the --content value and $VORNITH_CONTENT (each empty when not given) and the
// running program's path (empty when unknown).
ContentSearch FindContent(const std::filesystem::path& kNamed, const std::string& strEnvironment,
                          const std::filesystem::path& kExecutable);
// The running program's look-up: the environment and /proc/self/exe supply the rest.
ContentSearch FindContent(const std::filesystem::path& kNamed);

// Empty when the system does not say.
std::filesystem::path RunningExecutable();

}  // namespace vornith::paths
