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
#include <tuple>
#include <vector>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

#include "LoadClient.h"
#include "net/Protocol.h"
#include "server/Server.h"

namespace {

using namespace std::chrono_literals;
using vornith::loadtest::LoadClient;
using vornith::loadtest::LoadContext;

struct Settings {
    std::string Host = "127.0.0.1";
    uint16_t Port = vornith::PORT;
    bool Embedded = false;
    std::string ContentDir;
    std::vector<size_t> Steps = {100, 250, 500, 1000, 2000, 3000, 4000};
    int MeasureSeconds = 10;
    int ConnectsPerSecond = 1000;
    double BudgetMs = 50.0;
    std::string IdentityPrefix = "load";
};

size_t RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<size_t>(limit.rlim_cur);
}

// Runs fn on the tool's network thread and waits for it.
template <typename F>
auto OnNetwork(asio::io_context& io, F&& fn) {
    std::promise<decltype(fn())> done;
    auto result = done.get_future();
    asio::post(io, [&] {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            done.set_value();
        } else {
            done.set_value(fn());
        }
    });
    return result.get();
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    CLI::App app{"Opens N logged-in connections, pings each once a second and reports the PANG latency per step.",
                 "vornith-loadtest"};
    app.add_option("--host", s.Host, "server address")->capture_default_str();
    app.add_option("--port", s.Port, "server port")->capture_default_str();
    app.add_flag("--embedded", s.Embedded,
                 "start a server in this process on a free port with a temporary data folder");
    app.add_option("--content", s.ContentDir, "content folder of the embedded server (default: the repository's)");
    app.add_option("--steps", s.Steps, "connection counts to try, ascending")->delimiter(',')->capture_default_str();
    app.add_option("--seconds", s.MeasureSeconds, "measuring time per step")->capture_default_str();
    app.add_option("--connect-rate", s.ConnectsPerSecond, "new connections per second")->capture_default_str();
    app.add_option("--budget-ms", s.BudgetMs, "p99 PANG latency a step must stay under")->capture_default_str();
    app.add_option("--identity-prefix", s.IdentityPrefix, "device identities are this prefix and a number")
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    const size_t descriptors = RaiseDescriptorLimit();
    const size_t needed = s.Steps.empty() ? 0 : s.Steps.back() * (s.Embedded ? 2 : 1) + 64;
    if (descriptors < needed) {
        std::cerr << "file descriptor limit " << descriptors << " is below the " << needed
                  << " this run needs (ulimit -n)\n";
        return 1;
    }

    std::unique_ptr<vornith::server::Server> server;
    std::filesystem::path tempData;
    if (s.Embedded) {
        tempData = std::filesystem::temp_directory_path() / ("vornith-loadtest-" + std::to_string(getpid()));
        vornith::server::ServerOptions options;
        options.Port = 0;
        options.DataDir = tempData;
        options.ContentDir = s.ContentDir;
        options.LogToConsole = false;
        options.Limits.MaxConnections = s.Steps.empty() ? 1 : s.Steps.back() + 16;
        server = std::make_unique<vornith::server::Server>(options);
        try {
            server->Start();
        } catch (const std::exception& e) {
            std::cerr << "embedded server: " << e.what() << "\n";
            return 1;
        }
        s.Port = server->Port();
    }

    asio::io_context io(1);
    auto work = asio::make_work_guard(io);
    std::thread network([&io] { io.run(); });

    LoadContext context;
    context.Server = asio::ip::tcp::endpoint(asio::ip::make_address(s.Host), s.Port);
    context.IdentityPrefix = s.IdentityPrefix;
    std::vector<std::shared_ptr<LoadClient>> clients;

    std::printf("%8s %10s %9s %9s %9s %9s %8s %8s %s\n", "clients", "logged-in", "samples", "p50 ms", "p99 ms",
                "max ms", "missed", "failed", "verdict");
    size_t best = 0;
    for (size_t target : s.Steps) {
        // Open the new connections at the connection rate.
        const auto batchEvery = 10ms;
        const size_t perBatch = std::max<size_t>(1, static_cast<size_t>(s.ConnectsPerSecond) / 100);
        while (clients.size() < target) {
            OnNetwork(io, [&] {
                for (size_t i = 0; i < perBatch && clients.size() < target; ++i) {
                    clients.push_back(std::make_shared<LoadClient>(io, context, clients.size()));
                    clients.back()->Start();
                }
            });
            std::this_thread::sleep_for(batchEvery);
        }
        const auto loginDeadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < loginDeadline &&
               OnNetwork(io, [&] { return context.LoggedIn + context.Failed; }) < target) {
            std::this_thread::sleep_for(50ms);
        }
        // Let the pings spread out before measuring.
        std::this_thread::sleep_for(1500ms);
        OnNetwork(io, [&] {
            context.Latencies.Clear();
            context.MissedPangs = 0;
        });
        std::this_thread::sleep_for(std::chrono::seconds(s.MeasureSeconds));
        const auto [loggedIn, samples, p50, p99, max, missed, failed] = OnNetwork(io, [&] {
            return std::tuple{context.LoggedIn,
                              context.Latencies.Count(),
                              context.Latencies.QuantileMs(0.5),
                              context.Latencies.QuantileMs(0.99),
                              context.Latencies.MaxMs(),
                              context.MissedPangs,
                              context.Failed};
        });
        const bool held = loggedIn == target && failed == 0 && missed == 0 && samples > 0 && p99 < s.BudgetMs;
        std::printf("%8zu %10zu %9zu %9.2f %9.2f %9.2f %8zu %8zu %s\n", target, loggedIn, samples, p50, p99, max,
                    missed, failed, held ? "held" : "NOT HELD");
        std::fflush(stdout);
        if (!held) break;
        best = target;
    }
    std::printf("largest count held with p99 PANG under %.0f ms: %zu\n", s.BudgetMs, best);

    OnNetwork(io, [&] {
        for (auto& client : clients) client->Stop();
    });
    work.reset();
    network.join();
    clients.clear();
    if (server) {
        server->Stop();
        std::error_code ec;
        std::filesystem::remove_all(tempData, ec);
    }
    return 0;
}
