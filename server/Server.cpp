/*
 * Builds the server's parts in order of dependence, runs them on one network thread and takes them
 * down in reverse. Start() checks the rules, settles the folders, then creates log, content,
 * store, lobby and listener before the thread begins to run handlers. Stop() posts the closing
 * work to that thread, waits for it to finish and only then destroys the parts. m_pImpl is set at
 * the very end of Start(), so it doubles as the running flag.
 */
#include "server/Server.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <optional>
#include <stdexcept>
#include <thread>

#include <pthread.h>
#include <sched.h>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

#include "paths/ContentSearch.h"
#include "server/AccountStore.h"
#include "server/Content.h"
#include "server/Listener.h"
#include "server/Lobby.h"
#include "server/MapTable.h"
#include "server/Paths.h"
#include "server/TextRules.h"

namespace vornith::server {

namespace {

// The "_mt" sinks take a lock, which matters because the controlling thread and the network thread
// both write to this log. With neither console nor file chosen, the logger has no sinks and drops
// its lines.
std::shared_ptr<spdlog::logger> MakeLogger(const ServerOptions& options) {
    std::vector<spdlog::sink_ptr> sinks;
    if (options.LogToConsole) sinks.push_back(std::make_shared<spdlog::sinks::stdout_color_sink_mt>());
    if (!options.LogFile.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(options.LogFile.string()));
        } catch (const spdlog::spdlog_ex& e) {
            // spdlog_ex is not a std::runtime_error, the type Start() promises its callers, so it
            // is translated here.
            throw std::runtime_error("cannot open log file " + options.LogFile.string() + ": " + e.what());
        }
    }
    auto log = std::make_shared<spdlog::logger>("vornith-server", sinks.begin(), sinks.end());
    log->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [server] [%l] %v");
    log->set_level(spdlog::level::info);
    log->flush_on(spdlog::level::info);
    return log;
}

// Runs before any folder or port is touched, so a bad setting fails early with a message that
// names it.
void CheckRules(const GameRules& rules) {
    if (!text::IsPlainName(rules.InstanceName)) {
        throw std::runtime_error("instance name \"" + rules.InstanceName +
                                 "\" must hold only ASCII letters and digits");
    }
    if (rules.AcceptedClientVersion < 0) throw std::runtime_error("the accepted client version must not be negative");
    const MatchRules& match = rules.Match;
    if (match.FillWait.count() < 0) throw std::runtime_error("the fill wait must not be negative");
    for (const auto& entry : EnumInfo<GameplayTypes>::Entries()) {
        if (entry.Value == GameplayTypes::Invalid) continue;
        const ModeRules& mode = match.For(entry.Value);
        const std::string name(entry.Name);
        if (mode.PointsToWin < 1 || mode.MatchSeconds < 1) {
            throw std::runtime_error(name + " needs at least one point to win and one second of play");
        }
        // Every start index the roster names must exist on the map, or heroes stack on the fallback point.
        for (const MapRecord& map : MapTable::For(entry.Value)) {
            // The mode's team size must fit each of its maps: a size of 3 fails if just one map
            // has 2 start points per side.
            if (mode.TeamSize < 1 || mode.TeamSize > map.SpawnsPerTeam) {
                throw std::runtime_error(name + " team size " + std::to_string(mode.TeamSize) + " does not fit the " +
                                         std::to_string(map.SpawnsPerTeam) + " start points per side of " +
                                         std::string(map.Name));
            }
        }
    }
}

}  // namespace

struct Server::Impl {
    ServerOptions options;
    std::shared_ptr<spdlog::logger> log;
    // The hint of 1 tells Asio that a single thread will run this context.
    asio::io_context io{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::unique_ptr<Content> content;
    std::unique_ptr<AccountStore> store;
    std::unique_ptr<Lobby> lobby;
    std::unique_ptr<Listener> listener;
    std::thread thread;

    void Run() {
        for (;;) {
            try {
                // An exception from a handler leaves run() but does not stop the context, so the
                // loop can call run() again without restart(). A normal return means no work is
                // left, and the thread ends.
                io.run();
                return;
            } catch (const std::exception& e) {
                // A fault in one handler must not end the server for everyone else.
                log->error("unexpected failure on the network thread: {}", e.what());
            }
        }
    }
};

Server::Server(ServerOptions options) : m_kOptions(std::move(options)) {}

Server::~Server() { Stop(); }

void Server::Start() {
    if (m_pImpl) throw std::runtime_error("the server is already running");
    // Held locally until everything has succeeded; a throw while the parts are being built
    // destroys those already made and leaves m_pImpl null.
    auto impl = std::make_unique<Impl>();
    // The folders found below go into this copy, so Options() keeps returning what the caller gave
    // and a later Start() looks them up afresh.
    impl->options = m_kOptions;
    ServerOptions& options = impl->options;
    CheckRules(options.Rules);
    if (options.ContentDir.empty()) {
        const paths::ContentSearch content = paths::FindContent({});
        if (!content.Found()) throw std::runtime_error(content.FailureMessage());
        options.ContentDir = content.Folder;
    }
    if (options.DataDir.empty()) options.DataDir = DefaultDataDir();
    PrepareDataDir(options.DataDir);

    impl->log = MakeLogger(options);
    impl->content = std::make_unique<Content>(Content::Load(options.ContentDir));
    impl->store = std::make_unique<AccountStore>(options.DataDir);
    impl->lobby = std::make_unique<Lobby>(impl->io, *impl->content, *impl->store, options, m_kStats, *impl->log);
    impl->listener = std::make_unique<Listener>(impl->io, options.BindAddress, options.Port, *impl->lobby, *impl->log);
    impl->listener->Start();
    // Keeps run() from returning while no handler is pending; Stop() releases it.
    impl->work.emplace(impl->io.get_executor());
    impl->log->info("Listening on {}:{} (content {}, data {}{})", options.BindAddress, impl->listener->Port(),
                    options.ContentDir.string(), options.DataDir.string(), options.DevMode ? ", developer mode" : "");
    // Moving the unique_ptr into m_pImpl does not move the Impl itself, so the thread's pointer
    // stays valid.
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->Run(); });
    if (options.CpuCore >= 0) {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        CPU_SET(options.CpuCore, &cores);
        // Pinning is optional: on failure the server logs a warning and keeps serving.
        if (pthread_setaffinity_np(impl->thread.native_handle(), sizeof(cores), &cores) != 0)
            impl->log->warn("could not keep the network thread on processor {}", options.CpuCore);
    }
    m_pImpl = std::move(impl);
}

void Server::Stop() {
    if (!m_pImpl) return;
    Impl& impl = *m_pImpl;
    // A thread cannot join itself, so this is refused before anything is closed.
    if (std::this_thread::get_id() == impl.thread.get_id()) {
        throw std::logic_error("Server::Stop() cannot run on the server's own thread");
    }
    // Listener and lobby are in use on the network thread, so they are shut down there. Capturing
    // impl by reference works because join() below outlasts the handler.
    asio::post(impl.io, [&impl] {
        impl.listener->Close();
        try {
            impl.lobby->Shutdown();
        } catch (const StorageError& e) {
            impl.log->error("storing on shutdown failed: {}", e.what());
        }
        // Reached even after a StorageError, since that is caught above; while the guard is held,
        // run() would not return and join() would wait forever.
        impl.work.reset();
    });
    impl.thread.join();
    // Reverse of construction: the listener was given the lobby, and the lobby the store.
    impl.listener.reset();
    impl.lobby.reset();
    impl.store.reset();
    impl.log->info("Stopped");
    m_pImpl.reset();
}

uint16_t Server::Port() const { return m_pImpl ? m_pImpl->listener->Port() : 0; }

StatsSnapshot Server::Stats() const { return Snapshot(m_kStats); }

}  // namespace vornith::server
