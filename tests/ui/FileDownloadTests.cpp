/*
 * Runs FileDownload against a small HTTP server on the loopback interface and checks the reported
 * result, the file left in the cache folder and the version recorded in the preferences. Each test
 * builds a server with its own answers, then Fetch starts a download and steps the world until the
 * callback reports or five seconds pass. The server works on its own thread while the test thread
 * steps frames, so the request count they share is atomic. The fixture gives each test a fresh
 * profile folder, which holds both the preferences and the cache.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "ui/FileDownload.h"

namespace vornith {
namespace {

namespace fs = std::filesystem;
using asio::ip::tcp;

// How the loopback server answers one path.
struct Reply {
    std::string Body;
    // When false, the head names no length and the body ends where the connection closes, so the
    // client learns the size only by reading.
    bool DeclareLength = true;
    bool Silent = false;  // accepts the request and never answers
    int Status = 200;
};

// A tiny HTTP server on a free loopback port, on its own thread, answering each request through fnAnswer.
class LocalHttpServer {
public:
    // The acceptor is already bound by its member initializer, so Url works as soon as this
    // returns. The first accept is queued before the thread starts, because run() returns at once
    // when it has no work.
    explicit LocalHttpServer(std::function<Reply(const std::string&)> fnAnswer) : m_fnAnswer(std::move(fnAnswer)) {
        Accept();
        m_kThread = std::thread([this] { m_kIo.run(); });
    }
    // An accept stays pending, so run() would not end by itself; stop() makes it return. The join
    // must come before the members go, since the handlers use them through this.
    ~LocalHttpServer() {
        m_kIo.stop();
        m_kThread.join();
    }
    // The acceptor was bound to port 0, which lets the system pick a free port, so the real number
    // is read back from it.
    std::string Url(const std::string& strPath) const {
        return "http://127.0.0.1:" + std::to_string(m_kAcceptor.local_endpoint().port()) + strPath;
    }
    // A request counts once its whole head has arrived and before it is answered, so silent
    // answers count too.
    int Requests() const { return m_iRequests.load(); }

private:
    void Accept() {
        m_kAcceptor.async_accept([this](std::error_code error, tcp::socket kSocket) {
            if (error) return;
            // The read handler holds shared pointers to the socket and the buffer, which keeps
            // both alive after this function has returned.
            auto socket = std::make_shared<tcp::socket>(std::move(kSocket));
            auto buffer = std::make_shared<asio::streambuf>();
            asio::async_read_until(*socket, *buffer, "\r\n\r\n", [this, socket, buffer](std::error_code e, size_t) {
                if (e) return;
                ++m_iRequests;
                std::istream request(buffer.get());
                std::string method, path;
                // Extraction stops at white space, so path is the request target up to the HTTP
                // version, including any query.
                request >> method >> path;
                Answer(socket, m_fnAnswer(path));
            });
            // The next accept is queued without waiting for this request, so a connection left
            // unanswered does not block later ones.
            Accept();
        });
    }
    void Answer(const std::shared_ptr<tcp::socket>& pSocket, const Reply& kReply) {
        if (kReply.Silent) {
            // Keeping the pointer keeps the connection open. Dropping the last reference would
            // close the socket, and the client would see an end instead of silence.
            m_kHeld.push_back(pSocket);
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(kReply.Status) + " Answer\r\nConnection: close\r\n";
        if (kReply.DeclareLength) head += "Content-Length: " + std::to_string(kReply.Body.size()) + "\r\n";
        // The write refers to the string's memory without copying it, so the handler shares
        // ownership until the write is done.
        auto text = std::make_shared<std::string>(head + "\r\n" + kReply.Body);
        asio::async_write(*pSocket, asio::buffer(*text), [pSocket, text](std::error_code, size_t) {
            std::error_code ignored;
            // The shutdown marks the end of a body sent without a length. Its error is ignored
            // because the client may already have hung up.
            pSocket->shutdown(tcp::socket::shutdown_both, ignored);
        });
    }

    std::function<Reply(const std::string&)> m_fnAnswer;
    // Declared before the acceptor and the held sockets, which depend on it, so it is built first
    // and destroyed after them.
    asio::io_context m_kIo;
    tcp::acceptor m_kAcceptor{m_kIo, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    std::vector<std::shared_ptr<tcp::socket>> m_kHeld;
    std::atomic<int> m_iRequests{0};
    std::thread m_kThread;
};

// 65536 bytes: a body of exactly this size is accepted, and one byte more is refused.
constexpr size_t TEST_LIMIT = 64 * 1024;

class FileDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID and the test name keep test processes that run side by side out of each
        // other's folders.
        m_kProfile = fs::temp_directory_path() / ("vornith-download-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_kProfile);
        fs::create_directories(m_kProfile);
        ASSERT_TRUE(m_kPreferences.Open(m_kProfile));
        m_kWorld.time().UseManualClock(1.0f / 60.0f);
        m_kWorld.AddService<engine::Routines>(m_kWorld);
        m_pCaller = m_kWorld.scene().CreateGameObject("News")->AddComponent<engine::Component>();
        // The second limit is the time to wait for an answer, in milliseconds. It is short so that
        // the silent case ends quickly.
        m_pDownload =
            std::make_unique<FileDownload>(CacheFolder(), m_kPreferences, FileDownload::Limits{TEST_LIMIT, 500});
        m_iListener =
            engine::AddLogListener([this](engine::LogLevel, std::string_view line) { m_kLog.emplace_back(line); });
    }
    // The listener goes first because it captures this fixture. The download was given the
    // preferences, so it is destroyed before they close, and the folder is removed last.
    void TearDown() override {
        engine::RemoveLogListener(m_iListener);
        m_pDownload.reset();
        m_kPreferences.Close();
        fs::remove_all(m_kProfile);
    }
    fs::path CacheFolder() const { return m_kProfile / "cache"; }

    // Starts a download and steps frames until it reports, for at most a few seconds of real time.
    std::optional<FileDownloadResult> Fetch(const std::string& strUrl, int iVersion) {
        // Stays empty when no report arrives in time, which lets callers tell a missing answer
        // from a failed download.
        std::optional<FileDownloadResult> result;
        m_pDownload->DownloadFile(
            *m_pCaller, strUrl, [&](const FileDownloadResult& r) { result = r; }, iVersion);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The deadline uses the real clock because the server and the network run in real time,
        // whatever the world's manual clock says.
        while (!result && std::chrono::steady_clock::now() < until) {
            m_kWorld.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_kWorld.Step();
        return result;
    }
    // Matches a whole logged line, not a part of one.
    bool Logged(const std::string& strLine) const {
        return std::find(m_kLog.begin(), m_kLog.end(), strLine) != m_kLog.end();
    }
    // A file that cannot be opened reads as empty text.
    static std::string ReadFile(const fs::path& kPath) {
        std::ifstream in(kPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_kProfile;
    engine::Preferences m_kPreferences;
    engine::World m_kWorld;
    // Owned by the world, through the game object it was added to.
    engine::Component* m_pCaller = nullptr;
    std::unique_ptr<FileDownload> m_pDownload;
    std::vector<std::string> m_kLog;
    int m_iListener = 0;
};

// The file name equals an existing preference key. The version goes under the prefix "Download.",
// so the setting keeps its 0 while the 7 lands beside it. The default of -1 tells a missing key
// from a stored 0.
TEST_F(FileDownloadTest, AFileNamedLikeASettingLeavesTheSettingAlone) {
    LocalHttpServer server([](const std::string&) { return Reply{"1"}; });
    m_kPreferences.SetInt("SoundsEnabled", 0);
    const auto fetched = Fetch(server.Url("/SoundsEnabled"), 7);
    ASSERT_TRUE(fetched && fetched->Ok) << (fetched ? fetched->Error : "no answer");
    EXPECT_EQ(m_kPreferences.GetInt("SoundsEnabled", -1), 0);
    EXPECT_EQ(m_kPreferences.GetInt("Download.SoundsEnabled", -1), 7);
}

TEST_F(FileDownloadTest, AMissDownloadsAndStoresAndTheSameVersionComesFromTheCache) {
    LocalHttpServer server([](const std::string& path) { return Reply{"news of " + path}; });
    // The query reaches the server but the fragment does not, and neither becomes part of the
    // stored name, news.txt.
    const std::string url = server.Url("/motd/news.txt?lang=en#top");

    const auto first = Fetch(url, 3);
    ASSERT_TRUE(first && first->Ok) << (first ? first->Error : "no answer");
    EXPECT_EQ(first->Text, "news of /motd/news.txt?lang=en");
    EXPECT_EQ(ReadFile(CacheFolder() / "news.txt"), first->Text);
    EXPECT_EQ(m_kPreferences.GetInt("Download.news.txt", -1), 3);
    for (const std::string& line : {std::string("filename news.txt"), "Downloading from url ... " + url,
                                    "Finished Downloading from url : " + url})
        EXPECT_TRUE(Logged(line)) << line;

    // Version 3 equals the stored one and 2 is older; both are served from the file without a
    // request.
    for (const int version : {3, 2}) {
        const auto cached = Fetch(url, version);
        ASSERT_TRUE(cached && cached->Ok);
        EXPECT_EQ(cached->Text, first->Text);
        EXPECT_TRUE(Logged("version " + std::to_string(version) + " is in cache"));
    }
    EXPECT_EQ(server.Requests(), 1) << "versions up to the stored one never ask again";

    const auto newer = Fetch(url, 4);
    ASSERT_TRUE(newer && newer->Ok);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(m_kPreferences.GetInt("Download.news.txt", -1), 4);

    // The preferences still say version 4, so only the missing file can cause the third request.
    fs::remove(CacheFolder() / "news.txt");
    const auto refetched = Fetch(url, 4);
    ASSERT_TRUE(refetched && refetched->Ok) << "a recorded version without its file is fetched again";
    EXPECT_EQ(server.Requests(), 3);
}

TEST_F(FileDownloadTest, OnlyPlainFileNamesOfHttpUrlsAreFetched) {
    LocalHttpServer server([](const std::string&) { return Reply{"x"}; });
    struct Case {
        std::string url;
        std::string expectedName = {};  // empty: refused
    };
    // The name is what follows the last slash of the path, once query and fragment are cut off. So
    // "/files/../../prefs.db" gives plain "prefs.db", while a slash inside a query gives no name.
    // A percent sign, backslash, space, non-ASCII byte or leading dot is refused. A name of
    // exactly MAX_NAME_LENGTH passes and one character more does not; the last URL has a good name
    // but is too long as a whole.
    const Case cases[] = {
        {server.Url("/a/b/Season_2-rules.json"), "Season_2-rules.json"},
        {"HTTPS://example.invalid/x/file.txt?q=/../../etc#frag", "file.txt"},
        {server.Url("/files/../../prefs.db"), "prefs.db"},
        {server.Url("/files/..%2fprefs.db")},
        {server.Url("/files/.hidden")},
        {server.Url("/files/")},
        {"http://example.invalid"},
        {"http://example.invalid?x=/name.txt"},
        {server.Url("/files/a\\b.txt")},
        {server.Url("/files/with space.txt")},
        {server.Url("/files/caf\xC3\xA9.txt")},
        {server.Url("/files/" + std::string(FileDownload::MAX_NAME_LENGTH + 1, 'a'))},
        {server.Url("/files/" + std::string(FileDownload::MAX_NAME_LENGTH, 'a')),
         std::string(FileDownload::MAX_NAME_LENGTH, 'a')},
        {"file:///etc/passwd"},
        {"ftp://example.invalid/file.txt"},
        {"http://example.invalid/" + std::string(FileDownload::MAX_URL_LENGTH, 'a') + "/f.txt"},
    };
    for (const Case& c : cases) {
        // Cut to 120 characters so that the very long URLs do not flood the failure output.
        SCOPED_TRACE(c.url.substr(0, 120));
        std::string name, error;
        const bool accepted = FileDownload::FileNameOf(c.url, name, error);
        EXPECT_EQ(accepted, !c.expectedName.empty()) << error;
        EXPECT_EQ(name, c.expectedName);
        EXPECT_EQ(error.empty(), accepted);
    }

    // The same refusal through a real download: the callback still reports an error, but no
    // request is sent and the cache folder is not even created.
    const auto refused = Fetch(server.Url("/files/..%2f..%2fprefs.db"), 1);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->Ok);
    EXPECT_FALSE(refused->Error.empty());
    EXPECT_EQ(server.Requests(), 0) << "a refused URL is never asked for";
    EXPECT_FALSE(fs::exists(CacheFolder()));
}

TEST_F(FileDownloadTest, OversizedBodiesErrorsAndSilenceAreReportedAndNothingIsStored) {
    LocalHttpServer server([](const std::string& path) {
        if (path == "/declared.txt") return Reply{std::string(TEST_LIMIT + 1, 'x')};
        // With no length declared, the excess can only be noticed while the body is being read.
        if (path == "/undeclared.txt") return Reply{std::string(TEST_LIMIT + 4096, 'x'), false};
        if (path == "/missing.txt") return Reply{"gone", true, false, 404};
        if (path == "/exact.txt") return Reply{std::string(TEST_LIMIT, 'x')};
        return Reply{"", true, true};
    });
    struct Case {
        const char* path;
        bool ok;
        const char* errorPart;
    };
    const Case cases[] = {
        {"/declared.txt", false, "larger than"},
        {"/undeclared.txt", false, "larger than"},
        {"/missing.txt", false, "404"},
        {"/silent.txt", false, "no answer within 500 ms"},
        {"/exact.txt", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = Fetch(server.Url(c.path), 1);
        ASSERT_TRUE(result) << "reported";
        EXPECT_EQ(result->Ok, c.ok) << result->Error;
        // The accepted case has an empty errorPart, which find locates at position 0, so this
        // check passes for it as well.
        EXPECT_NE(result->Error.find(c.errorPart), std::string::npos) << result->Error;
        const std::string name = std::string(c.path).substr(1);
        EXPECT_EQ(fs::exists(CacheFolder() / name), c.ok);
        EXPECT_EQ(m_kPreferences.GetInt("Download." + name, -1), c.ok ? 1 : -1);
    }
}

TEST_F(FileDownloadTest, ClosingCutsARunningTransferShortWithoutACall) {
    LocalHttpServer server([](const std::string&) { return Reply{"", true, true}; });
    // Replaces the fixture's 500 ms wait with a minute, so the time limit cannot be what ends the
    // transfer in this test.
    m_pDownload =
        std::make_unique<FileDownload>(CacheFolder(), m_kPreferences, FileDownload::Limits{TEST_LIMIT, 60000});
    bool called = false;
    m_pDownload->DownloadFile(
        *m_pCaller, server.Url("/slow.txt"), [&](const FileDownloadResult&) { called = true; }, 1);
    m_kWorld.Step();
    const auto started = std::chrono::steady_clock::now();
    m_pDownload.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << "not the whole minute";
    // A few more frames give a callback that was still queued the chance to run and be noticed.
    for (int i = 0; i < 3; ++i) m_kWorld.Step();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace vornith
