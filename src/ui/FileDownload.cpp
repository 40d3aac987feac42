/*
 * Fetches text files on worker threads and keeps them on disk by version. The file name is cut
 * from the URL first; if the recorded version is high enough the disk copy answers, otherwise a
 * routine starts on the caller and a worker runs the transfer. Both share one Transfer: the worker
 * fills the result and raises m_bDone, then the routine calls back, writes the file and records
 * the version, in that order. m_kTransfers keeps a Transfer alive until its thread is joined, at a
 * later fetch or in the destructor.
 */
#include "ui/FileDownload.h"

#include <curl/curl.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/platform/Preferences.h"

namespace vornith {

namespace {

constexpr std::string_view SCHEMES[] = {"http://", "https://"};

bool StartsWithNoCase(std::string_view strText, std::string_view strPrefix) {
    if (strText.size() < strPrefix.size()) return false;
    for (size_t i = 0; i < strPrefix.size(); ++i) {
        const char c = strText[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != strPrefix[i]) return false;
    }
    return true;
}

bool IsNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '_';
}

bool ReadText(const std::filesystem::path& kPath, std::string& strText) {
    std::ifstream in(kPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file makes the insertion above set failbit on text, not badbit on in, so it still
    // reads as an empty string rather than an error.
    if (in.bad()) return false;
    strText = std::move(text).str();
    return true;
}

// Through a temporary file and a rename, so a crash never leaves half a file under the real name.
bool WriteText(const std::filesystem::path& kPath, std::string_view strText) {
    std::error_code error;
    std::filesystem::create_directories(kPath.parent_path(), error);
    if (error) return false;
    std::filesystem::path temporary = kPath;
    temporary += ".part";
    {
        // If the open fails, write does nothing and the flush test reports it. The block closes
        // the stream before the rename, since Windows refuses to rename a file held open this way.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(strText.data(), static_cast<std::streamsize>(strText.size()));
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temporary, kPath, error);
    return !error;
}

}  // namespace

// One transfer's state, shared by its worker thread and the caller's routine: the worker writes the result, then
// sets m_bDone; the main thread reads the result only after seeing m_bDone.
struct FileDownload::Transfer {
    Transfer(std::string strUrl, FileDownload::Limits kLimits) : m_strUrl(std::move(strUrl)), m_kLimits(kLimits) {}

    std::string m_strUrl;
    FileDownload::Limits m_kLimits;
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bCancel{false};
    bool m_bTooLarge = false;
    FileDownloadResult m_kResult;
    std::thread m_kWorker;

    // libcurl takes a return value other than the byte count as an error and stops. With the
    // default limit of 4194304, a body of exactly that size passes and one byte more sets
    // m_bTooLarge, which lets Run tell this stop from other write errors.
    static size_t Write(char* pData, size_t iSize, size_t iCount, void* pTransfer) {
        auto& transfer = *static_cast<Transfer*>(pTransfer);
        const size_t bytes = iSize * iCount;
        if (transfer.m_kResult.Text.size() + bytes > transfer.m_kLimits.MaxBytes) {
            transfer.m_bTooLarge = true;
            return 0;
        }
        transfer.m_kResult.Text.append(pData, bytes);
        return bytes;
    }
    // A non-zero return makes libcurl abort, which is how the destructor cuts a transfer short.
    static int Progress(void* pTransfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(pTransfer)->m_bCancel.load() ? 1 : 0;
    }

    void Run() {
        CURL* curl = curl_easy_init();
        if (!curl) {
            Finish("the transfer could not be set up");
            return;
        }
        curl_easy_setopt(curl, CURLOPT_URL, m_strUrl.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_kLimits.TimeoutMs);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_kLimits.TimeoutMs);
        // Stops a transfer whose announced length is too big before the body arrives; Write
        // catches a body whose length was not announced.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_kLimits.MaxBytes));
        // A status of 400 or above fails the transfer, so an error page is not taken for the
        // file's text.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);

        if (code == CURLE_OK) {
            m_kResult.Ok = true;
            // The flag goes up last, here and in Finish, because the routine reads m_kResult as
            // soon as it sees it.
            m_bDone.store(true);
            return;
        }
        m_kResult.Text.clear();
        if (m_bTooLarge || code == CURLE_FILESIZE_EXCEEDED)
            Finish("the file is larger than " + std::to_string(m_kLimits.MaxBytes) + " bytes");
        else if (code == CURLE_OPERATION_TIMEDOUT)
            Finish("no answer within " + std::to_string(m_kLimits.TimeoutMs) + " ms");
        else if (code == CURLE_HTTP_RETURNED_ERROR)
            Finish("the server answered " + std::to_string(status));
        else
            Finish(curl_easy_strerror(code));
    }
    void Finish(std::string strError) {
        m_kResult.Error = std::move(strError);
        m_bDone.store(true);
    }
};

FileDownload::FileDownload(std::filesystem::path kCacheFolder, engine::Preferences& kPreferences, Limits kLimits)
    : m_kCacheFolder(std::move(kCacheFolder)), m_kPreferences(kPreferences), m_kLimits(kLimits) {
    // Once per process, before any transfer thread exists.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FileDownload::~FileDownload() {
    // All are told to stop before the first join, so they wind down side by side rather than one
    // after another.
    for (const auto& transfer : m_kTransfers) transfer->m_bCancel.store(true);
    for (const auto& transfer : m_kTransfers)
        if (transfer->m_kWorker.joinable()) transfer->m_kWorker.join();
}

void FileDownload::ForgetFinished() {
    std::erase_if(m_kTransfers, [](const std::shared_ptr<Transfer>& transfer) {
        if (!transfer->m_bDone.load()) return false;
        // The worker raises m_bDone as its last act, so this join waits only for the thread to
        // return.
        if (transfer->m_kWorker.joinable()) transfer->m_kWorker.join();
        return true;
    });
}

bool FileDownload::FileNameOf(std::string_view strUrl, std::string& strName, std::string& strError) {
    strName.clear();
    if (strUrl.size() > MAX_URL_LENGTH) {
        strError = "the URL is longer than " + std::to_string(MAX_URL_LENGTH) + " characters";
        return false;
    }
    size_t schemeLength = 0;
    for (std::string_view scheme : SCHEMES)
        if (StartsWithNoCase(strUrl, scheme)) schemeLength = scheme.size();
    if (schemeLength == 0) {
        strError = "only http and https URLs are fetched";
        return false;
    }
    for (const char c : strUrl) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) {
            strError = "the URL holds a blank, a control or a non-ASCII character";
            return false;
        }
    }
    std::string_view rest = strUrl.substr(schemeLength);
    rest = rest.substr(0, rest.find_first_of("?#"));
    const size_t pathStart = rest.find('/');
    // Without this test a bare host would pass as the file name, since rfind gives npos and npos +
    // 1 is 0.
    if (pathStart == std::string_view::npos) {
        strError = "the URL names no file";
        return false;
    }
    const std::string_view name = rest.substr(rest.rfind('/') + 1);
    if (name.empty()) {
        strError = "the URL names no file";
        return false;
    }
    if (name.size() > MAX_NAME_LENGTH) {
        strError = "the file name is longer than " + std::to_string(MAX_NAME_LENGTH) + " characters";
        return false;
    }
    // Rules out "." and "..", which IsNameChar alone would let through and which name folders.
    if (name.front() == '.') {
        strError = "the file name starts with '.'";
        return false;
    }
    for (const char c : name) {
        if (!IsNameChar(c)) {
            strError = "the file name may hold only letters, digits, '.', '-' and '_'";
            return false;
        }
    }
    strName = std::string(name);
    return true;
}

void FileDownload::DownloadFile(engine::Component& kCaller, std::string_view strUrl, OnComplete fnOnComplete,
                                int iVersion) {
    const std::string url(strUrl);
    std::string name, error;
    if (!FileNameOf(url, name, error)) {
        // The URL itself stays out of the log: it may hold anything.
        engine::LogError("FileDownload: refused a URL: " + error);
        fnOnComplete({false, {}, error});
        return;
    }
    engine::Log("filename " + name);
    const std::filesystem::path path = m_kCacheFolder / name;
    // Under a prefix of its own: a file named like a setting ("SoundsEnabled") must not overwrite that setting.
    const std::string versionKey = std::string(VERSION_KEY_PREFIX) + name;
    // With 3 stored, a request for 2 or 3 tries the cache and one for 4 downloads. A file without
    // a record counts as -1, so a request for version 0 already fetches it.
    if (m_kPreferences.GetInt(versionKey, -1) >= iVersion) {
        FileDownloadResult cached{true, {}, {}};
        if (ReadText(path, cached.Text)) {
            engine::Log("version " + std::to_string(iVersion) + " is in cache");
            fnOnComplete(cached);
            return;
        }
        // The version is recorded but the file is gone: fetch it again.
    }

    ForgetFinished();
    auto transfer = std::make_shared<Transfer>(url, m_kLimits);
    engine::Preferences* preferences = &m_kPreferences;
    const engine::RoutineHandle routine =
        kCaller.StartRoutine([transfer, preferences, path, versionKey, url, iVersion,
                              fnOnComplete = std::move(fnOnComplete)]() -> engine::Routine {
            engine::Log("Downloading from url ... " + url);
            co_await engine::WaitUntil([&transfer] { return transfer->m_bDone.load(); });
            // Set when FileDownload is being destroyed. Stopping here keeps the callback from
            // running and leaves preferences untouched.
            if (transfer->m_bCancel.load()) co_return;
            const FileDownloadResult& result = transfer->m_kResult;
            if (!result.Ok) engine::LogError("FileDownload: " + url + ": " + result.Error);
            fnOnComplete(result);
            if (!result.Ok) co_return;
            engine::Log("Finished Downloading from url : " + url);
            // The version is recorded only once the file is in place; a failed write leaves the
            // old number, so a later request for this version fetches again.
            if (!WriteText(path, result.Text)) {
                engine::LogError("FileDownload: could not write " + path.string());
                co_return;
            }
            preferences->SetInt(versionKey, iVersion);
            preferences->Save();
        });
    // The thread starts only once a routine is there to take the result; on this path fnOnComplete
    // is not called.
    if (!routine) {
        engine::LogError("FileDownload: " + url + ": the caller is switched off");
        return;
    }
    // The thread gets a raw pointer so that it does not own its Transfer: a worker dropping the
    // last reference would destroy its own still joinable std::thread, and that ends the program.
    transfer->m_kWorker = std::thread([raw = transfer.get()] { raw->Run(); });
    m_kTransfers.push_back(std::move(transfer));
}

}  // namespace vornith
