#include "app/App.h"
#include "app/AppOptions.h"
#include "app/GameBootstrap.h"

int main(int argc, char** argv) {
    vornith::app::AppOptions options;
    if (const auto exitCode = vornith::app::ParseAppOptions(argc, argv, options)) return *exitCode;
    // A restart (the debug overlay's clear data) is a whole new run on the same flags.
    for (;;) {
        // Declared first so it is torn down last: the embedded server outlives the client's goodbye.
        vornith::app::GameBootstrap game;
        vornith::app::App app(options);
        if (!app.StartEngine()) return app.exitCode();
        if (!game.Build(app.world(), app.backend(), app.options(), app.profileFolder().string()))
            return vornith::app::EXIT_STARTUP_FAILED;
        const int exitCode = app.Run();
        if (game.Failed()) return vornith::app::EXIT_STARTUP_FAILED;
        if (!app.restartRequested()) return exitCode;
    }
}
