/*
 * Finds how many simulated players a server can carry, raising the connection count step by step
 * until one step misses its latency budget. The main thread parses the settings, may start a
 * server in this process, and spreads the clients over Worker threads, each with its own
 * io_context and LoadContext. It touches a worker's clients and counters through Worker::On, which
 * runs the work on that worker's thread, so the counters need no locks. Each step opens
 * connections, waits for logins, clears the samples, measures, sums up with Collect and prints a
 * row. Shutdown runs clients first, then threads, then the server.
 */
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

#include "LoadClient.h"
#include "net/Protocol.h"
#include "server/Server.h"

namespace {

using namespace std::chrono_literals;
using vornith::loadtest::LatencyRecorder;
using vornith::loadtest::LoadClient;
using vornith::loadtest::LoadContext;

// The values here are the defaults the command line shows and overwrites. For HoldMs and
// MeasureCpu a negative value means not given, MatchSeconds of 0 leaves the mode's own length, and
// an empty MatchMode means the clients only ping.
struct Settings {
    std::string Host = "127.0.0.1";
    uint16_t Port = vornith::PORT;
    bool Embedded = false;
    std::string ContentDir;
    std::vector<size_t> Steps = {100, 250, 500, 1000, 2000, 3000, 4000};
    int MeasureSeconds = 10;
    int ConnectsPerSecond = 1000;
    double BudgetMs = 50.0;
    double TickBudgetMs = 5.0;
    std::string IdentityPrefix = "load";
    std::string MatchMode;
    int TeamSize = 5;
    double FillWaitSeconds = 2.0;
    int MatchSeconds = 0;
    int Threads = 2;
    int ServerCpu = -1;
    int SpinMicros = 200;
    double HoldMs = -1.0;
    std::string ClientCpus;
    int MeasureCpu = -1;
};

// Lifts the soft limit to the hard one, which needs no privileges, then reads it again so that the
// result is the limit in force even if raising it failed. An unreadable limit gives 0, which
// main's check treats as too few.
size_t RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<size_t>(limit.rlim_cur);
}

// One network thread of the tool with the clients it runs.
struct Worker {
    // The hint of 1 tells Asio that a single thread runs this context. Io is declared first and so
    // destroyed last: the clients' sockets and timers belong to it. Context likewise outlives
    // Clients, which hold references to it.
    asio::io_context Io{1};
    // Keeps the context from stopping while it has nothing to do, as before the first client is
    // opened.
    asio::executor_work_guard<asio::io_context::executor_type> Work = asio::make_work_guard(Io);
    LoadContext Context;
    std::vector<std::shared_ptr<LoadClient>> Clients;
    std::thread Thread;

    // Handles the clients until the work guard is gone, polling for up to spin before each sleep.
    void Run(std::chrono::microseconds spin) {
        // Without spinning, run() sleeps in the system between handlers and returns once the guard
        // is reset and the remaining work is done.
        if (spin.count() == 0) {
            Io.run();
            return;
        }
        auto idleSince = std::chrono::steady_clock::now();
        while (!Io.stopped()) {
            // poll() runs what is ready without blocking, and marks the context stopped when no
            // work is left, which ends the loop after the guard is gone.
            if (Io.poll() > 0) {
                idleSince = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - idleSince > spin) {
                // With a spin of 200 µs, a thread idle for longer than that sleeps here until one
                // handler has run or 10 ms have passed, then gets a fresh 200 µs of polling.
                Io.run_one_for(std::chrono::milliseconds(10));
                idleSince = std::chrono::steady_clock::now();
            }
        }
    }

    // Runs fn on this worker's thread and waits for it.
    template <typename F>
    auto On(F&& fn) {
        // Must be called from another thread while the worker is running: on the worker's own
        // thread, get() would wait for a handler that can't start until it returns.
        std::promise<decltype(fn())> done;
        auto result = done.get_future();
        // Capturing by reference works because the caller stays in get(), keeping fn and the
        // promise alive until the result is set.
        asio::post(Io, [&] {
            // A promise of void takes no value, hence the two branches.
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                done.set_value();
            } else {
                done.set_value(fn());
            }
        });
        return result.get();
    }
};

// "1-3" or "2,5": the processors the tool's threads may use.
cpu_set_t ParseCpus(const std::string& strList) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    size_t start = 0;
    while (start < strList.size()) {
        // The last part has no comma, so find gives npos and min turns it into the list's length;
        // start then passes the end and the loop finishes. "1-3,5" yields the part "1-3"
        // (processors 1, 2 and 3), then "5" with first and last both 5.
        const size_t comma = std::min(strList.find(',', start), strList.size());
        const std::string part = strList.substr(start, comma - start);
        const size_t dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        // The CPU_SETSIZE bound keeps a large range within the set; a reversed range such as "3-1"
        // adds nothing.
        for (int c = first; c <= last && c < CPU_SETSIZE; ++c) CPU_SET(c, &cores);
        start = comma + 1;
    }
    return cores;
}

struct Totals {
    size_t LoggedIn = 0, Failed = 0, Missed = 0, InMatch = 0, Ended = 0;
    uint64_t Moves = 0, Casts = 0, Hits = 0, Received = 0;
    LatencyRecorder Latencies;
};

// With bOnlyFirstLatencies the latencies are the first worker's alone: the one on the quiet processor.
Totals Collect(std::vector<std::unique_ptr<Worker>>& workers, bool bOnlyFirstLatencies) {
    Totals totals;
    for (auto& worker : workers) {
        const bool latencies = !bOnlyFirstLatencies || worker == workers.front();
        // The additions run on the workers' threads, yet totals needs no lock: On returns before
        // the next worker is asked. The workers are therefore read one after another, not at a
        // single instant.
        worker->On([&] {
            const LoadContext& c = worker->Context;
            totals.LoggedIn += c.LoggedIn;
            totals.Failed += c.Failed;
            totals.Missed += c.MissedPangs;
            totals.InMatch += c.InMatch;
            totals.Ended += c.MatchesEnded;
            totals.Moves += c.MovesSent;
            totals.Casts += c.CastsSent;
            totals.Hits += c.HitsSent;
            totals.Received += c.PacketsReceived;
            if (latencies) totals.Latencies.Merge(c.Latencies);
        });
    }
    return totals;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    CLI::App app{
        "Opens N logged-in connections, pings each once a second and reports the PANG latency per step; "
        "with --match they also queue and play matches at a human rate.",
        "vornith-loadtest"};
    // Options write straight into s, and capture_default_str copies the value s holds at this
    // point into the help text, so a default is changed in Settings alone.
    app.add_option("--host", s.Host, "server address")->capture_default_str();
    app.add_option("--port", s.Port, "server port")->capture_default_str();
    app.add_flag("--embedded", s.Embedded,
                 "start a server in this process on a free port with a temporary data folder (it reports its match "
                 "tick times)");
    app.add_option("--content", s.ContentDir, "content folder of the embedded server (default: the repository's)");
    app.add_option("--steps", s.Steps, "connection counts to try, ascending")->delimiter(',')->capture_default_str();
    app.add_option("--seconds", s.MeasureSeconds, "measuring time per step")->capture_default_str();
    app.add_option("--connect-rate", s.ConnectsPerSecond, "new connections per second")->capture_default_str();
    app.add_option("--budget-ms", s.BudgetMs, "p99 PANG latency a step must stay under")->capture_default_str();
    app.add_option("--tick-budget-ms", s.TickBudgetMs, "p99 match tick time a step must stay under (embedded)")
        ->capture_default_str();
    app.add_option("--identity-prefix", s.IdentityPrefix, "device identities are this prefix and a number")
        ->capture_default_str();
    app.add_option("--match", s.MatchMode, "queue for this mode once logged in and play (e.g. BRAWL)");
    app.add_option("--team-size", s.TeamSize, "heroes per side of the --match mode (embedded)")->capture_default_str();
    app.add_option("--fill-wait", s.FillWaitSeconds, "seconds before bots fill a match (embedded)")
        ->capture_default_str();
    app.add_option("--match-seconds", s.MatchSeconds, "length of a match (embedded; 0 keeps the mode's)");
    // At least one thread is required because clients are assigned modulo the number of workers.
    app.add_option("--threads", s.Threads, "network threads of the tool")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    app.add_option("--server-cpu", s.ServerCpu, "processor of the embedded server's network thread");
    app.add_option("--hold-ms", s.HoldMs,
                   "how long the embedded server lets output others caused wait to leave in fewer writes (default: "
                   "the server's)");
    app.add_option("--spin-us", s.SpinMicros,
                   "how long a tool thread keeps polling for work before it sleeps; on one machine a sleeping client "
                   "makes every server write pay for waking it, which a remote client never costs the server")
        ->capture_default_str()
        ->check(CLI::Range(0, 100000));
    app.add_option("--client-cpus", s.ClientCpus, "processors of the tool's own threads, e.g. 1-7");
    app.add_option("--measure-cpu", s.MeasureCpu,
                   "keep the first of the tool's threads on this processor and take the PANG latencies from its "
                   "clients alone (every --threads-th client), so that a busy machine's scheduling of the other "
                   "threads stays out of the figures")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    const size_t descriptors = RaiseDescriptorLimit();
    // Takes the last step as the largest, which is why steps must ascend. An embedded server holds
    // the other end of each connection in this same process, so it counts twice: 4000 clients need
    // 4000 * 2 + 64 = 8064 descriptors, against 4064 with a separate server.
    const size_t needed = s.Steps.empty() ? 0 : s.Steps.back() * (s.Embedded ? 2 : 1) + 64;
    if (descriptors < needed) {
        std::cerr << "file descriptor limit " << descriptors << " is below the " << needed
                  << " this run needs (ulimit -n)\n";
        return 1;
    }

    std::unique_ptr<vornith::server::Server> server;
    std::filesystem::path tempData;
    if (s.Embedded) {
        // The process id keeps runs going on at the same time out of each other's data.
        tempData = std::filesystem::temp_directory_path() / ("vornith-loadtest-" + std::to_string(getpid()));
        vornith::server::ServerOptions options;
        // Port 0 lets the system choose a free port; the chosen one is read back after Start.
        options.Port = 0;
        options.DataDir = tempData;
        options.ContentDir = s.ContentDir;
        options.LogToConsole = false;
        options.DevMode = true;
        options.CpuCore = s.ServerCpu;
        options.Limits.MaxConnections = s.Steps.empty() ? 1 : s.Steps.back() + 16;
        // Converted to microseconds so that fractions of a millisecond survive: 0.5 becomes 500
        // µs.
        if (s.HoldMs >= 0) options.Limits.OutputHold = std::chrono::microseconds(static_cast<int64_t>(s.HoldMs * 1000));
        auto& rules = options.Rules.Match;
        rules.FillWait = std::chrono::milliseconds(static_cast<int64_t>(s.FillWaitSeconds * 1000));
        for (auto* mode : {&rules.Practice, &rules.Duel, &rules.Deathmatch, &rules.Warsong, &rules.Brawl}) {
            if (s.MatchSeconds > 0) mode->MatchSeconds = s.MatchSeconds;
        }
        // The team size changes only the mode being played, and only for these three modes.
        if (s.MatchMode == "BRAWL") rules.Brawl.TeamSize = s.TeamSize;
        if (s.MatchMode == "DEATHMATCH") rules.Deathmatch.TeamSize = s.TeamSize;
        if (s.MatchMode == "WARSONG") rules.Warsong.TeamSize = s.TeamSize;
        server = std::make_unique<vornith::server::Server>(options);
        try {
            server->Start();
        } catch (const std::exception& e) {
            std::cerr << "embedded server: " << e.what() << "\n";
            return 1;
        }
        s.Port = server->Port();
    }

    // Placed between the server's start and the workers' creation on purpose: new threads inherit
    // the affinity of the thread that creates them, while threads already running keep theirs.
    if (!s.ClientCpus.empty()) {
        const cpu_set_t cores = ParseCpus(s.ClientCpus);
        pthread_setaffinity_np(pthread_self(), sizeof(cores), &cores);
    }
    std::vector<std::unique_ptr<Worker>> workers;
    for (int i = 0; i < s.Threads; ++i) {
        auto worker = std::make_unique<Worker>();
        // make_address reads a numeric IP address and doesn't resolve host names.
        worker->Context.Server = asio::ip::tcp::endpoint(asio::ip::make_address(s.Host), s.Port);
        worker->Context.IdentityPrefix = s.IdentityPrefix;
        worker->Context.MatchMode = s.MatchMode;
        // Each worker gets its own random sequence, the same from run to run: 12345, 12346 and so
        // on.
        worker->Context.Rng.seed(12345u + static_cast<unsigned>(i));
        // The thread keeps this pointer, which stays valid as the vector grows because the Worker
        // itself is on the heap.
        Worker* raw = worker.get();
        const auto spin = std::chrono::microseconds(s.SpinMicros);
        worker->Thread = std::thread([raw, spin] { raw->Run(spin); });
        // Replaces the affinity inherited from --client-cpus for worker 0 alone, the one whose
        // latencies Collect then uses.
        if (i == 0 && s.MeasureCpu >= 0) {
            cpu_set_t core;
            CPU_ZERO(&core);
            CPU_SET(s.MeasureCpu, &core);
            pthread_setaffinity_np(worker->Thread.native_handle(), sizeof(core), &core);
        }
        workers.push_back(std::move(worker));
    }

    std::printf("%8s %9s %8s %9s %8s %8s %8s %9s %9s %9s %7s %7s %s\n", "clients", "logged-in", "matches", "samples",
                "p50 ms", "p99 ms", "max ms", "tick p50", "tick p99", "tick max", "missed", "failed", "verdict");
    size_t best = 0;
    size_t opened = 0;
    for (size_t target : s.Steps) {
        // Open the new connections at the connection rate, spread over the threads.
        const size_t perBatch = std::max<size_t>(1, static_cast<size_t>(s.ConnectsPerSecond) / 100);
        // Connections stay open from step to step, so going from 100 to 250 opens 150 more. A
        // batch is a hundredth of the rate because a 10 ms pause follows it: 1000 per second gives
        // 10 per batch.
        while (opened < target) {
            for (size_t i = 0; i < perBatch && opened < target; ++i, ++opened) {
                // Round robin: with two threads, worker 0 gets clients 0, 2, 4 and so on. The
                // index is unique across all workers.
                Worker& worker = *workers[opened % workers.size()];
                const size_t index = opened;
                worker.On([&worker, index] {
                    worker.Clients.push_back(std::make_shared<LoadClient>(worker.Io, worker.Context, index));
                    worker.Clients.back()->Start();
                });
            }
            std::this_thread::sleep_for(10ms);
        }
        const auto loginDeadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < loginDeadline) {
            const Totals t = Collect(workers, s.MeasureCpu >= 0);
            // Failures count too, so that clients which can't log in don't hold the step up for
            // the whole minute. Running into the deadline isn't an error here; the verdict catches
            // the missing logins.
            if (t.LoggedIn + t.Failed >= target) break;
            std::this_thread::sleep_for(50ms);
        }
        // Let the pings spread out and the queues fill the matches before measuring.
        std::this_thread::sleep_for(
            s.MatchMode.empty() ? 1500ms
                                : std::chrono::milliseconds(static_cast<int64_t>(s.FillWaitSeconds * 1000) + 4000));
        // Drops what was gathered while connecting. LoggedIn and Failed are kept, since target
        // also counts clients from earlier steps; the move, cast and hit counts likewise run on
        // over the whole test.
        for (auto& worker : workers) {
            worker->On([&] {
                worker->Context.Latencies.Clear();
                worker->Context.MissedPangs = 0;
            });
        }
        if (server) server->Ticks().Reset();
        std::this_thread::sleep_for(std::chrono::seconds(s.MeasureSeconds));
        const Totals t = Collect(workers, s.MeasureCpu >= 0);
        const auto ticks = server ? server->Ticks().Summarize() : vornith::server::TickTimes::Summary{};
        // Without an embedded server the tick columns come from a default Summary, and the matches
        // column shows the clients' InMatch sum instead of the server's own count.
        const int64_t matches = server ? server->Ticks().Matches.load() : static_cast<int64_t>(t.InMatch);
        const double p99 = t.Latencies.QuantileMs(0.99);
        // Requiring samples keeps a step that measured nothing from passing. The budgets are
        // strict, so a p99 of exactly 50 ms fails a budget of 50. Tick time counts only when an
        // embedded server is running matches.
        const bool held = t.LoggedIn == target && t.Failed == 0 && t.Missed == 0 && t.Latencies.Count() > 0 &&
                          p99 < s.BudgetMs && (!server || s.MatchMode.empty() || ticks.P99Ms < s.TickBudgetMs);
        std::printf("%8zu %9zu %8lld %9zu %8.2f %8.2f %8.2f %9.2f %9.2f %9.2f %7zu %7zu %s\n", target, t.LoggedIn,
                    static_cast<long long>(matches), t.Latencies.Count(), t.Latencies.QuantileMs(0.5), p99,
                    t.Latencies.MaxMs(), ticks.P50Ms, ticks.P99Ms, ticks.MaxMs, t.Missed, t.Failed,
                    held ? "held" : "NOT HELD");
        if (!s.MatchMode.empty())
            std::printf(
                "         in the match: %zu heroes, %zu matches ended; sent %llu moves, %llu casts, %llu hits; "
                "received %llu packets\n",
                t.InMatch, t.Ended, static_cast<unsigned long long>(t.Moves), static_cast<unsigned long long>(t.Casts),
                static_cast<unsigned long long>(t.Hits), static_cast<unsigned long long>(t.Received));
        // Shows each row as soon as its step ends, even when the output goes to a pipe or file.
        std::fflush(stdout);
        // Larger steps aren't tried after a failure, so best stays at the last count held, or 0 if
        // the first step failed.
        if (!held) break;
        best = target;
    }
    std::printf("largest count held with p99 PANG under %.0f ms%s: %zu\n", s.BudgetMs,
                server && !s.MatchMode.empty() ? " and p99 tick under the tick budget" : "", best);

    for (auto& worker : workers) {
        // Clients are stopped on their own thread. Only then is the guard released, letting Run
        // return once their last handlers are done. After the join no other thread uses Clients,
        // so this thread can free them.
        worker->On([&] {
            for (auto& client : worker->Clients) client->Stop();
        });
        worker->Work.reset();
        worker->Thread.join();
        worker->Clients.clear();
    }
    // The server stops before its data folder is deleted. Passing an error code makes a failed
    // removal go unreported instead of throwing.
    if (server) {
        server->Stop();
        std::error_code ec;
        std::filesystem::remove_all(tempData, ec);
    }
    return 0;
}
