#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
    vornith::app::AppOptions options;
    if (const auto exitCode = vornith::app::ParseAppOptions(argc, argv, options)) return *exitCode;
    vornith::app::App app(std::move(options));
    if (!app.StartEngine()) return app.exitCode();
    // The game is built into app.world() here: after the engine's services exist, before the first frame.
    return app.Run();
}
