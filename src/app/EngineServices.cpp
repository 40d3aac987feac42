#include "app/EngineServices.h"

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/backends/null/NullBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/ui/EventSystem.h"

#if VORNITH_HAVE_SDL_BACKEND
#include "engine/backends/sdl/SdlBackend.h"
#include "paths/ContentSearch.h"
#endif
#if VORNITH_HAVE_OPENAL
#include "engine/backends/openal/OpenALDevice.h"
#endif

namespace vornith::app {

namespace {

engine::Backend& AddBackend(engine::World& world, const AppOptions& options) {
#if VORNITH_HAVE_SDL_BACKEND
    if (!options.headless) {
        auto& window = world.AddService<engine::SdlBackend>();
        // The window's sprites come from the content the game reads, wherever the look-up finds it.
        window.SetContentDirectory(paths::FindContent(options.content).Folder.string());
        return window;
    }
#endif
    return world.AddService<engine::NullBackend>(options.maxFps);
}

// Sound through OpenAL on the desktop; headless runs, the renderer's reference scene and builds without it keep
// voices silent.
std::unique_ptr<engine::AudioDevice> CreateDevice([[maybe_unused]] const AppOptions& options) {
#if VORNITH_HAVE_OPENAL
    if (!options.headless && !options.demoScene) return engine::CreateAudioDevice();
#endif
    return nullptr;
}

}  // namespace

engine::Backend& CreateEngineServices(engine::World& world, const AppOptions& options) {
    // State the others read, in no phase of their own.
    engine::Screen& screen = world.AddService<engine::Screen>();
    screen.width = options.width;
    screen.height = options.height;
    engine::Random& random = world.AddService<engine::Random>();
    if (options.seed) random.Seed(*options.seed);
    engine::Log("Random seed " + std::to_string(random.seed()));
    world.AddService<engine::Preferences>();
    world.AddService<engine::RenderRegistry>();
    // The component types scene files may name; the game registers its own before loading a scene.
    world.AddService<engine::ComponentTypes>();

    // BackendEvents: finished child processes are reaped, then the backend takes the window's events (it joins
    // this phase and Render when it starts).
    world.AddService<engine::Platform>(world);
    engine::Backend& backend = AddBackend(world, options);
    // Input: this frame's pointer and keys, then the UI events that read them.
    world.AddService<engine::Input>(world);
    world.AddService<engine::ui::EventSystem>(world);
    world.AddService<engine::Physics>(world);
    world.AddService<engine::Routines>(world);
    // LateUpdate: voices follow what Update and the routines started.
    world.AddService<engine::Audio>(world, CreateDevice(options));
    return backend;
}

}  // namespace vornith::app
