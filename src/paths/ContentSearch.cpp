/*
 * Picks the content folder by building a ranked list of candidates and testing them for the marker
 * file until one holds it. Candidates fixes the order, HoldsContent does the test, and FindContent
 * records each place it tests so that FailureMessage can list them through Describe. File system
 * queries take error codes instead of throwing, so an unreadable place counts as a miss and the
 * search goes on.
 */
#include "paths/ContentSearch.h"

#include <cstdlib>
#include <system_error>

namespace vornith::paths {

namespace {

namespace fs = std::filesystem;

bool HoldsContent(const fs::path& kFolder) {
    std::error_code ec;
    // Without the empty check, an empty folder joined with the marker name would be a relative
    // path and could match a file in the working directory.
    return !kFolder.empty() && fs::is_regular_file(kFolder / ContentSearch::MARKER_FILE, ec);
}

// The candidates in look-up order; the source tree adds one per folder from the program's up to the root.
std::vector<ContentPlace> Candidates(const fs::path& kNamed, const std::string& strEnvironment,
                                     const fs::path& kExecutable) {
    std::vector<ContentPlace> places{{ContentSource::Flag, kNamed}, {ContentSource::Environment, strEnvironment}};
    const fs::path programFolder = kExecutable.parent_path();
    // Both sources still get an empty entry, so the failure message can say why they were not
    // searched.
    if (programFolder.empty()) {
        places.push_back({ContentSource::Installed, {}});
        places.push_back({ContentSource::SourceTree, {}});
        return places;
    }
    places.push_back({ContentSource::Installed, (programFolder / VORNITH_INSTALLED_CONTENT).lexically_normal()});
    for (fs::path folder = programFolder;; folder = folder.parent_path()) {
        places.push_back({ContentSource::SourceTree, folder / "content"});
        // The root is its own parent, so the loop must stop there; testing after the push still
        // includes it. A program in /a/b gives /a/b/content, /a/content and /content.
        if (!folder.has_relative_path()) break;
    }
    return places;
}

// "--content DIR", "$VORNITH_CONTENT (not set)", "DIR (installed)"; source-tree folders share one label at the end.
std::string Describe(const ContentPlace& kPlace, bool bLastOfItsSource) {
    const std::string folder = kPlace.Folder.string();
    switch (kPlace.Source) {
        case ContentSource::Flag: return "--content " + (folder.empty() ? "(not given)" : folder);
        case ContentSource::Environment:
            return std::string("$") + ContentSearch::ENVIRONMENT_VARIABLE + " " +
                   (folder.empty() ? "(not set)" : folder);
        case ContentSource::Installed:
            return folder.empty() ? "the installed copy (program folder unknown)" : folder + " (installed)";
        case ContentSource::SourceTree:
            if (folder.empty()) return "the source tree (program folder unknown)";
            return bLastOfItsSource ? folder + " (source tree)" : folder;
    }
    return folder;
}

}  // namespace

ContentSearch FindContent(const fs::path& kNamed, const std::string& strEnvironment, const fs::path& kExecutable) {
    ContentSearch search;
    for (ContentPlace& place : Candidates(kNamed, strEnvironment, kExecutable)) {
        const bool bHolds = HoldsContent(place.Folder);
        // Recorded before the result is acted on, so a winner is the last entry of Tried. The
        // place is moved from here and must be read back through Tried.back().
        search.Tried.push_back(std::move(place));
        if (!bHolds) continue;
        std::error_code ec;
        const fs::path absolute = fs::absolute(search.Tried.back().Folder, ec);
        // If the conversion fails, the folder is kept as it was named, so the find is not lost.
        search.Folder = ec ? search.Tried.back().Folder : absolute.lexically_normal();
        break;
    }
    return search;
}

ContentSearch FindContent(const fs::path& kNamed) {
    const char* szEnvironment = std::getenv(ContentSearch::ENVIRONMENT_VARIABLE);
    // getenv returns null for an unset variable, which must not reach the std::string; it becomes
    // the empty text that means not given.
    return FindContent(kNamed, szEnvironment ? szEnvironment : "", RunningExecutable());
}

fs::path RunningExecutable() {
    std::error_code ec;
    // On Linux this link names the running binary; if it cannot be read, the empty path marks the
    // program folder as unknown.
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : executable;
}

std::string ContentSearch::FailureMessage() const {
    std::string message =
        std::string("Cannot find the game content (a folder holding ") + MARKER_FILE + "); looked in, in this order:";
    for (size_t i = 0; i < Tried.size(); ++i) {
        // Commas join places of one source and a semicolon starts the next, as in "/a/content,
        // /content (source tree)", where only the last folder carries the label.
        const bool bSameSourceAsBefore = i > 0 && Tried[i - 1].Source == Tried[i].Source;
        const bool bLastOfItsSource = i + 1 == Tried.size() || Tried[i + 1].Source != Tried[i].Source;
        message += (i == 0 ? " " : bSameSourceAsBefore ? ", " : "; ") + Describe(Tried[i], bLastOfItsSource);
    }
    return message + ". Name the folder with --content DIR or " + ENVIRONMENT_VARIABLE + "=DIR.";
}

}  // namespace vornith::paths
