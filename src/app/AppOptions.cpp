/*
 * Turns the command line, and a TOML file if one is named, into AppOptions. Options write straight
 * into the caller's struct, so what it holds beforehand serves as the defaults, and most limits
 * are checked while parsing. The result is empty when the client should go on, and an exit code
 * when the process should end. Option pointers are kept only where another option needs or
 * excludes them.
 */
#include "app/AppOptions.h"

#include <memory>

#include <CLI/CLI.hpp>

#include "app/Profile.h"
#include "app/TomlSettings.h"
#include "engine/platform/Preferences.h"
#include "match/DesktopControls.h"
#include "session/LocalPreferences.h"

namespace vornith::app {

namespace {

// A validator returns an empty text to accept and an error message to refuse: "1" passes, while
// "0" and "abc" get the message. It looks at the text before the value is stored.
const CLI::Validator AT_LEAST_ONE(
    [](const std::string& value) {
        int64_t number = 0;
        return CLI::detail::lexical_cast(value, number) && number >= 1 ? std::string()
                                                                       : "must be a whole number, 1 or more";
    },
    "");

// Zero is refused too; as a limit for --seconds it would end the loop before its first frame.
const CLI::Validator ABOVE_ZERO(
    [](const std::string& value) {
        double number = 0;
        return CLI::detail::lexical_cast(value, number) && number > 0 ? std::string() : "must be a number above 0";
    },
    "");

// The layout the player chose in the profile the options name; the default without a store there. The store is only
// read when it exists, so asking for help never creates one.
KeybindsTypes StoredKeybinds(const std::string& strProfile) {
    const std::filesystem::path folder =
        strProfile.empty() ? Profile::DefaultFolder() : std::filesystem::path(strProfile);
    std::error_code error;
    // The error_code form makes a folder that cannot be examined count as one without a store, so
    // printing help does not fail with an exception.
    if (folder.empty() || !std::filesystem::exists(folder / engine::Preferences::FILE_NAME, error))
        return KeybindsTypes::Default;
    engine::Preferences prefs;
    if (!prefs.Open(folder)) return KeybindsTypes::Default;
    // A stored number for which KeybindsFromNumber has no layout falls back to the default as
    // well.
    return KeybindsFromNumber(Prefs::Get(prefs, Prefs::KeybindsType)).value_or(KeybindsTypes::Default);
}

}  // namespace

std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options) {
    CLI::App cli{"Vornith: an online arena game where wizards fight with spells.", "vornith"};
    cli.set_version_flag("--version", "vornith " VORNITH_VERSION);
    // Written when help is asked for, after the options were read: the chosen profile's layout.
    cli.footer([&options] { return "\nIn a match:\n" + DesktopControls::HelpText(StoredKeybinds(options.profile)); });
    cli.config_formatter(std::make_shared<TomlSettings>(cli));
    // A key that matches no option is an error, so a misspelt setting is reported instead of
    // silently having no effect.
    cli.allow_config_extras(CLI::config_extras_mode::error);
    cli.set_config("--settings", "",
                   "Read settings from a TOML file whose keys are the long flag names; flags on the command line win")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);

    // The pointer is kept so that the options that need a window can exclude this flag.
    auto* headless =
        cli.add_flag("--headless", options.headless, "Run without a window or sound (tests, bots, servers)");
    // An empty value has to be refused, because StoredKeybinds and App::StartEngine both read an
    // empty profile as a request for the default folder; a script passing an unset variable would
    // end up in the default player's profile.
    cli.add_option("--profile", options.profile,
                   "Folder of one player's preferences and logs; give each client beside another its own "
                   "(default: $XDG_DATA_HOME/vornith/default or ~/.local/share/vornith/default)")
        ->type_name("DIR")
        ->check(
            [](const std::string& value) { return value.empty() ? std::string("must not be empty") : std::string(); });
    // The fields for --frames, --seconds and --fixed-dt are optionals, so leaving a flag out
    // differs from every value, and App applies only those that were given.
    cli.add_option("--frames", options.frames, "Stop after N frames")->type_name("N")->check(AT_LEAST_ONE);
    cli.add_option("--seconds", options.seconds,
                   "Stop after S seconds (counted in --fixed-dt steps when that is given)")
        ->type_name("S")
        ->check(ABOVE_ZERO);
    // The lower bound keeps the clock moving, so that a limit given in --seconds is reached.
    cli.add_option("--fixed-dt", options.fixedDt, "Advance every frame by exactly S seconds instead of the real clock")
        ->type_name("S")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--seed", options.seed, "Seed the game's random numbers so a run can be repeated")->type_name("N");
    cli.add_option("--content", options.content,
                   "Folder of the game content (holding config.json); tried before $VORNITH_CONTENT, the installed "
                   "share/vornith/content and content/ above the program")
        ->type_name("DIR");
    cli.add_option("--log-file", options.logFile, "Write the log to FILE (default: vornith.log in the profile folder)")
        ->type_name("FILE");
    cli.add_flag("-v,--verbose", options.verbose, "Log debug lines too");
    cli.add_option("--max-fps", options.maxFps, "Frame-rate cap of headless runs; 0 runs frames back to back")
        ->capture_default_str()
        ->type_name("N")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--width", options.width, "Window width in pixels")
        ->capture_default_str()
        ->type_name("PX")
        ->check(CLI::Range(64, 16384));
    cli.add_option("--height", options.height, "Window height in pixels")
        ->capture_default_str()
        ->type_name("PX")
        ->check(CLI::Range(64, 16384));

    cli.add_option("--server", options.server, "Game server to connect to, by its name in the server list")
        ->type_name("NAME");
    cli.add_option("--host", options.host, "Game server host name or address, instead of the server list")
        ->type_name("HOST");
    // Port 0 is refused here, although the server program accepts it to pick a free port: a client
    // needs a definite port to connect to.
    cli.add_option("--port", options.port, "Game server TCP port")
        ->capture_default_str()
        ->type_name("PORT")
        ->check(CLI::Range(1, 65535));
    cli.add_flag("--embedded-server", options.embeddedServer,
                 "Start a local game server inside the client and play on it");
    cli.add_flag("--debug", options.debug, "Developer tools: the on-screen debug overlay and the server picker");
    CLI::Option* botSession =
        cli.add_flag("--bot-session", options.botSession, "Automated test run: the client plays by itself as a bot");
    // needs turns this flag without --bot-session into a parse error.
    cli.add_flag("--bot-reconnect", options.botReconnect,
                 "The automated test run outlives a lost connection: it logs in again and plays on (server restarts)")
        ->needs(botSession);
    // excludes makes the combination with --headless fail at parsing, before a run is started that
    // has no window to take a picture of.
    cli.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the last frame to FILE before exiting (needs a window)")
        ->type_name("FILE")
        ->excludes(headless);
    // The 6 in the help text is EXIT_SCRIPT_FAILED from App.h, so the two have to change together.
    // Only the file's existence is checked here; its size and its steps are checked in
    // App::StartInputScript, after the backend has started.
    auto* script =
        cli.add_option("--input-script", options.inputScripts,
                       "Play the pointer and key steps of FILE as a person would, then stop (given again, the files "
                       "play in turn); exits with 6 when a step fails")
            ->type_name("FILE")
            ->check(CLI::ExistingFile);
    cli.add_option("--pictures", options.pictures,
                   "With --input-script: write a PNG of every screen change and shot step into DIR (needs a window)")
        ->type_name("DIR")
        ->needs(script)
        ->excludes(headless);
    cli.add_flag("--demo-scene", options.demoScene, "Show the renderer's demo scene instead of the game");

    try {
        // Values from the settings file are applied within this call as well, so they pass through
        // the same checks as flags.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 also reports --help and --version by throwing. exit prints the matching text and
        // returns 0 for those two and a non-zero code for real errors, so a returned 0 still means
        // that the process should end.
        return cli.exit(error);
    }
    // The count is above zero only when a settings file was named; otherwise settingsFile keeps
    // the value it came with.
    if (auto* settings = cli.get_config_ptr(); settings && settings->count() > 0)
        options.settingsFile = settings->as<std::string>();
    return std::nullopt;
}

}  // namespace vornith::app
