#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vornith {

namespace engine {
class Component;
class Preferences;
}  // namespace engine

// What a download hands back: the file's text, or why there is none.
struct FileDownloadResult {
    bool Ok = false;
    std::string Text;
    std::string Error;
};

// Text files fetched over http or https and kept, by version, in a cache folder: a file whose stored version (the
// preference under its name) is at least the one asked for is read from the cache; otherwise it is fetched off the
// main thread and handed over on the main thread by a routine of the caller, then stored with its version. Only a
// plain file name taken from the URL ever becomes a path; the body is bounded in size and the transfer in time.
class FileDownload {
public:
    // The cached version of a file is kept under this prefix and the file's name.
    static constexpr const char* VERSION_KEY_PREFIX = "Download.";

    static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;
    static constexpr long TIMEOUT_MS = 15000;
    static constexpr size_t MAX_URL_LENGTH = 2048;
    static constexpr size_t MAX_NAME_LENGTH = 64;

    struct Limits {
        size_t MaxBytes = MAX_BYTES;
        long TimeoutMs = TIMEOUT_MS;
    };
    using OnComplete = std::function<void(const FileDownloadResult&)>;

    // kCacheFolder: the "cache" folder inside the player's profile folder (made when first needed).
    FileDownload(std::filesystem::path kCacheFolder, engine::Preferences& kPreferences, Limits kLimits);
    FileDownload(std::filesystem::path kCacheFolder, engine::Preferences& kPreferences)
        : FileDownload(std::move(kCacheFolder), kPreferences, Limits{}) {}
    // Cuts running transfers short and waits for their threads; their callers hear nothing more.
    ~FileDownload();
    FileDownload(const FileDownload&) = delete;
    FileDownload& operator=(const FileDownload&) = delete;

    // fnOnComplete runs on the main thread: at once for a cached file or a refused URL, else from a routine of
    // kCaller once the transfer ends (not at all if kCaller goes first).
    void DownloadFile(engine::Component& kCaller, std::string_view strUrl, OnComplete fnOnComplete, int iVersion);

    // The cache file name of an http or https URL: the part after the last '/', query and fragment left off, only
    // letters, digits, '.', '-' and '_', not starting with '.', at most MAX_NAME_LENGTH long. False with the reason
    // otherwise.
    static bool FileNameOf(std::string_view strUrl, std::string& strName, std::string& strError);

private:
    struct Transfer;

    void ForgetFinished();

    std::filesystem::path m_kCacheFolder;
    engine::Preferences& m_kPreferences;
    Limits m_kLimits;
    std::vector<std::shared_ptr<Transfer>> m_kTransfers;
};

}  // namespace vornith
