// Renders the reference scene as fast as it goes and prints the frame rate:
//   vornith_demo_fps [frames] [multisample] [screenshot.png]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/backends/sdl/SdlBackend.h"
#include "app/DemoScene.h"
#include "app/EngineServices.h"

using namespace vornith::engine;
using vornith::app::BuildDemoScene;

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, so the lower bound of 1 also keeps the division
    // by frames below valid.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int samples = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    World world;
    world.time().UseManualClock(1.0f / 60.0f);
    vornith::app::AppOptions appOptions;
    appOptions.demoScene = true;
    vornith::app::CreateEngineServices(world, appOptions);
    auto& backend = world.GetService<SdlBackend>();
    // A frame limit or vsync would cap the rate being measured, so both are turned off.
    backend.SetFrameRateLimit(0);
    backend.SetMultisample(samples);
    BackendOptions options;
    options.vsync = false;
    if (!backend.Start(world, options)) return 1;
    BuildDemoScene(world);
    // Warm-up: first frames render glyphs and settle the driver.
    for (int i = 0; i < 10; ++i) world.Step();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world.Step();
    // For example, 300 frames in 2.5 seconds print as 120.0 fps and 8.33 ms a frame.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d frames at 1280x720, %dx multisampling: %.1f fps (%.2f ms a frame)\n", frames, samples,
                frames / seconds, seconds * 1000.0 / frames);
    // Taken before Shutdown, while the backend is still running; without a third argument nothing
    // is saved and that counts as success.
    const bool saved = argc <= 3 || backend.SaveScreenshot(argv[3]);
    backend.Shutdown();
    return saved ? 0 : 1;
}
