/*
 * Runs the server process: it reads the command line, then either carries out one account command
 * and returns its result, or finds the content, fills in the options and runs the server until
 * SIGINT or SIGTERM. The account commands return before the content is looked for, so they work
 * without it. While the server runs, the main thread does nothing but wait for a signal.
 */
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "paths/ContentSearch.h"
#include "server/AdminCommands.h"
#include "server/CheatCommand.h"
#include "server/Paths.h"
#include "server/Server.h"

namespace {

// Each client costs a descriptor; let the connection bound, not the default soft limit, decide.
void RaiseDescriptorLimit() {
    // The soft limit may be raised up to the hard one without privileges. A failure is ignored,
    // and the server then runs with the limit it was given.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vornith::server;

    ServerOptions options;
    std::string dataDir;
    std::string contentDir;
    std::string logFile;
    std::string identity;

    CLI::App app{"Vornith local game server", "vornith-server"};
    // Lets the main options follow a subcommand, as in "ban ID --data DIR". Subcommands inherit
    // this setting when they are added, so it has to come before them.
    app.fallthrough();
    app.require_subcommand(0, 1);
    app.add_option("--port", options.Port, "TCP port to listen on; 0 picks a free one")->capture_default_str();
    app.add_option("--bind", options.BindAddress, "address to listen on")->capture_default_str();
    app.add_option("--data", dataDir, "folder of the account database (default " + DefaultDataDir().string() + ")");
    app.add_option("--content", contentDir,
                   "game content folder (holding config.json); tried before $VORNITH_CONTENT, the installed "
                   "share/vornith/content and content/ above the program");
    app.add_option("--log-file", logFile, "also write the log to this file");
    app.add_option("--max-connections", options.Limits.MaxConnections, "connections served at once")
        ->capture_default_str();
    app.add_option("--cpu", options.CpuCore, "keep the network thread, and so every match, on this processor")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--dev", options.DevMode,
                 "developer mode: every account plays every mode and class, and the DEBUG_CHEAT commands listed below "
                 "are accepted");
    // The option is read as plain seconds and converted back after parsing; starting from the
    // current rule makes that the default shown and the value kept when the flag is absent.
    double fillWait = std::chrono::duration<double>(options.Rules.Match.FillWait).count();
    app.add_option("--fill-wait", fillWait, "seconds a queued player waits for others before bots fill the match")
        ->check(CLI::Range(0.0, 3600.0))
        ->capture_default_str();
    // 0 lies outside the accepted 5 to 3600, so it can mean that the flag was not given.
    int matchSeconds = 0;
    app.add_option("--match-seconds", matchSeconds, "length of every match in seconds, in place of each mode's own")
        ->check(CLI::Range(5, 3600));
    // Here 0 is an accepted wait, so a negative number has to mean that the flag was not given.
    float respawnSeconds = -1.0f;
    app.add_option("--respawn-seconds", respawnSeconds, "a dead hero's wait in every mode, in place of each mode's own")
        ->check(CLI::Range(0.0f, 600.0f));
    app.footer(std::string("DEBUG_CHEAT commands (only with --dev; typed in the client's debug overlay):\n") +
               CheatCommand::HELP);

    CLI::App* ban = app.add_subcommand("ban", "ban a device identity: its next login gets CLIENT_BANNED");
    ban->add_option("IDENTITY", identity, "the device identity (UDID)")->required();
    CLI::App* unban = app.add_subcommand("unban", "lift the ban of a device identity");
    unban->add_option("IDENTITY", identity, "the device identity (UDID)")->required();
    CLI::App* accounts = app.add_subcommand("accounts", "list the stored accounts");

    // The macro returns from main on a parse error and after printing help, so the code below sees
    // only options that passed their checks.
    CLI11_PARSE(app, argc, argv);

    const std::filesystem::path data = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    if (ban->parsed()) return admin::Ban(data, identity, std::cout, std::cerr);
    if (unban->parsed()) return admin::Unban(data, identity, std::cout, std::cerr);
    if (accounts->parsed()) return admin::ListAccounts(data, std::cout, std::cerr);

    const vornith::paths::ContentSearch content = vornith::paths::FindContent(contentDir);
    if (!content.Found()) {
        std::cerr << "vornith-server: " << content.FailureMessage() << "\n";
        return 1;
    }
    // The cast cuts off fractions of a millisecond: 1.2345 seconds become 1234 ms.
    options.Rules.Match.FillWait =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(fillWait));
    // A flag that was not given leaves each mode's own value in place.
    for (vornith::server::ModeRules* mode : options.Rules.Match.Modes()) {
        if (matchSeconds > 0) mode->MatchSeconds = matchSeconds;
        if (respawnSeconds >= 0.0f) mode->RespawnSeconds = respawnSeconds;
    }
    options.DataDir = data;
    options.ContentDir = content.Folder;
    options.LogFile = logFile;
    RaiseDescriptorLimit();

    // Blocked before the network thread starts, so it inherits the mask and the signals reach sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Server server(options);
    // An exception from Start ends the process with status 1 instead of leaving it waiting for a
    // signal with no server running.
    try {
        server.Start();
    } catch (const std::exception& e) {
        std::cerr << "vornith-server: " << e.what() << "\n";
        return 1;
    }
    int received = 0;
    // sigwait takes the blocked signal without running a handler, so Stop runs as ordinary code on
    // the main thread, free of the limits on signal handlers.
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
