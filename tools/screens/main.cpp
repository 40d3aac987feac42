// Logs the real client in on an embedded server of its own, then shows every registered screen and every built
// popup in turn and saves each frame:
//   vornith-screens OUTDIR [width height]
// The pictures are OUTDIR/NN-Name.png in the order of the screen registry, then the popups.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/GameBootstrap.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "hero/Hero.h"
#include "session/GameManager.h"
#include "ui/ScreenTour.h"

using namespace vornith;

namespace {

constexpr auto LOGIN_LIMIT = std::chrono::seconds(30);
// Long enough for every opening animation to end.
constexpr auto SETTLE = std::chrono::milliseconds(700);

// A port of this machine nobody listens on now.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

// Frames on the real clock (the connection's watchdog counts real time) until fnDone or the time is up.
template <class F>
bool StepFor(engine::World& kWorld, std::chrono::milliseconds kFor, F fnDone) {
    const auto end = std::chrono::steady_clock::now() + kFor;
    while (std::chrono::steady_clock::now() < end) {
        kWorld.Step();
        if (fnDone()) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s OUTDIR [width height]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("vornith-screens-" + std::to_string(::getpid()));
    std::filesystem::remove_all(profile);

    app::AppOptions options;
    if (argc == 4) {
        options.width = std::atoi(argv[2]);
        options.height = std::atoi(argv[3]);
    }
    options.profile = profile.string();
    options.embeddedServer = true;
    options.port = FreePort();
    int exitCode = 1;
    {
        app::GameBootstrap game;
        app::App app(options);
        if (!app.StartEngine()) return app.exitCode();
        engine::World& world = app.world();
        // A returning player with a name: the first frames connect, and no name prompt stands over the screens.
        engine::Preferences& prefs = world.GetService<engine::Preferences>();
        prefs.SetInt("FirstLogin", 0);
        prefs.SetString("Nickname", "Merlin");
        if (!game.Build(world, app.backend(), app.options(), app.profileFolder().string())) return app::EXIT_STARTUP_FAILED;
        GameManager* manager = GameManager::Instance;
        const auto loggedIn = [&] {
            manager = GameManager::Instance;
            const Hero* hero = manager ? manager->ThePlayerHero() : nullptr;
            return hero && hero->IsInitialized() && manager->Profile().HasReceivedPlayerData();
        };
        if (!StepFor(world, LOGIN_LIMIT, loggedIn)) {
            std::fprintf(stderr, "the client did not log in on its embedded server\n");
        } else {
            StepFor(world, SETTLE, [] { return false; });
            ScreenTour tour(manager->Screens());
            auto& backend = world.GetService<engine::SdlBackend>();
            exitCode = 0;
            for (size_t i = 0; i < tour.Count(); ++i) {
                if (!tour.Show(i)) continue;
                StepFor(world, SETTLE, [] { return false; });
                char number[24];
                std::snprintf(number, sizeof(number), "%02zu-", i + 1);
                const std::filesystem::path picture = out / (number + tour.Name(i) + ".png");
                if (!backend.SaveScreenshot(picture.string())) exitCode = app::EXIT_SCREENSHOT_FAILED;
                std::printf("%s\n", picture.string().c_str());
            }
        }
        world.RequestQuit();
        app.Run();
    }
    std::filesystem::remove_all(profile);
    return exitCode;
}
