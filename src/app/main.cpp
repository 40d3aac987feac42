#include "app/App.h"
#include "app/AppOptions.h"
#include "app/GameBootstrap.h"

int main(int argc, char** argv) {
    vornith::app::AppOptions options;
    if (const auto exitCode = vornith::app::ParseAppOptions(argc, argv, options)) return *exitCode;
    // Declared first so it is torn down last: the embedded server outlives the client's goodbye.
    vornith::app::GameBootstrap game;
    vornith::app::App app(std::move(options));
    if (!app.StartEngine()) return app.exitCode();
    if (!game.Build(app.world(), app.options(), app.profileFolder().string())) return vornith::app::EXIT_STARTUP_FAILED;
    return app.Run();
}
