/*
 * Sets up what the picture tools share: the reading of the output arguments, a window on the
 * loaded game scene with the arena and in-game camera switched on, and the class records heroes
 * dress from. OpenArenaView starts the backend before it looks for content, and either failing
 * gives the caller nothing.
 */
#include "ArenaView.h"

#include <cstdio>
#include <cstdlib>

#include "app/EngineServices.h"
#include "audio/AudioManager.h"
#include "effects/EffectsManager.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "match/GameScene.h"
#include "paths/ContentSearch.h"

namespace vornith::tools {

bool ParsePictureArgs(int argc, char** argv, int iFirst, const char* szLead, app::AppOptions& kOptions) {
    const int iLeft = argc - iFirst;
    // One argument is the picture alone, three add both sizes. A width without a height is
    // refused.
    if (iLeft != 1 && iLeft != 3) {
        std::fprintf(stderr, "usage: %s %sout.png [width height]\n", argv[0], szLead);
        return false;
    }
    if (iLeft == 3) {
        kOptions.width = std::atoi(argv[iFirst + 1]);
        kOptions.height = std::atoi(argv[iFirst + 2]);
    }
    return true;
}

std::optional<std::filesystem::path> OpenArenaView(engine::World& kWorld, const app::AppOptions& kOptions) {
    // Each step then advances the same sixtieth of a second, however long drawing takes.
    kWorld.time().UseManualClock(1.0f / 60.0f);
    app::CreateEngineServices(kWorld, kOptions);
    engine::BackendOptions backendOptions;
    backendOptions.width = kOptions.width;
    backendOptions.height = kOptions.height;
    if (!kWorld.GetService<engine::SdlBackend>().Start(kWorld, backendOptions)) return std::nullopt;

    const paths::ContentSearch search = paths::FindContent("");
    if (!search.Found()) {
        std::fprintf(stderr, "%s\n", search.FailureMessage().c_str());
        return std::nullopt;
    }
    // Added only if CreateEngineServices has not already done so.
    if (!kWorld.HasService<EffectsManager>()) kWorld.AddService<EffectsManager>(kWorld);
    if (!kWorld.HasService<AudioManager>()) kWorld.AddService<AudioManager>(kWorld);
    GameScene::Load(kWorld, search.Folder);
    engine::Scene& scene = kWorld.scene();
    scene.Find("Enviroment")->FindChild("ArenaRuins")->SetActive(true);
    scene.Find("OffgameCamera")->SetActive(false);
    engine::GameObject* camera = scene.Find("IngameCamera");
    camera->SetActive(true);
    camera->transform().SetPosition(CENTER + CAMERA_OFFSET);
    return search.Folder;
}

const ClassData& DressingContext::GetClassData(HeroClasses eClass) const {
    for (const ClassData& data : m_kContent.ClassDataList)
        if (data.Class == eClass) return data;
    // A class without a record gets the first one, so the list must not be empty.
    return m_kContent.ClassDataList.front();
}

}  // namespace vornith::tools
