// Renders the results screen for one outcome, or the level-up screen halfway and at rest, and saves the frame:
//   vornith-screensview win|lose|full|invalid|levelup out.png [width height]
// The client is not connected: the tool hands the screens what a finished match or a level reached would.
#include <cstdio>
#include <string>
#include <string_view>

#include "ArenaView.h"
#include "app/AppOptions.h"
#include "data/ContentLoader.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "hero/Hero.h"
#include "session/GameManager.h"
#include "ui/UIGameResults.h"

using namespace vornith;

namespace {

// One row of the table below: the name matched against the first argument, and what the results
// screen is given for it. iTrophies is a signed change added to OLD_RATING, not a total.
struct Outcome {
    std::string_view strName;
    GameplayTypes eMode;
    GameResultsTypes eResult;
    int iGold;
    int iTrophies;
    const char* szChest;
};

constexpr Outcome OUTCOMES[] = {
    {"win", GameplayTypes::DEATHMATCH, GameResultsTypes::win, 120, 14, "g"},
    {"lose", GameplayTypes::DEATHMATCH, GameResultsTypes::lose, 0, -9, "none"},
    {"full", GameplayTypes::WARSONG, GameResultsTypes::winotherteamleft, 95, 11, "full"},
    {"invalid", GameplayTypes::DEATHMATCH, GameResultsTypes::invalid, 20, 0, "none"},
};

constexpr int OLD_RATING = 420;

// Counts time in sixtieths of a second, one Step for each, so 0.5 asks for about 30 steps. Zero or
// a negative time steps nothing.
void Run(engine::World& kWorld, float fSeconds) {
    for (float t = 0; t < fSeconds; t += 1.0f / 60.0f) kWorld.Step();
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    // The count is tested first because argv[1] is read below. Exit code 2 means bad arguments, 1
    // a failed load or save.
    if (argc < 2 || !tools::ParsePictureArgs(argc, argv, 2, "win|lose|full|invalid|levelup ", options)) return 2;
    const std::string_view screen = argv[1];
    engine::World world;
    const std::optional<std::filesystem::path> content = tools::OpenArenaView(world, options);
    if (!content) return 1;

    SessionSettings settings;
    settings.Connection.HostLive = "127.0.0.1";
    settings.Connection.Port = 1;
    auto* manager = world.scene()
                        .CreateGameObject("GameManager")
                        ->AddComponent<GameManager>(ContentLoader::Load(*content), settings);
    Run(world, 0.2f);
    PlayerData& player = manager->Profile().Player();
    player.SoftCurrency = 1250;

    if (screen == "levelup") {
        // The config and the level are set before the menu is shown, so both are in place when it
        // opens.
        manager->Data().ParseGenericConfig("bshp-1000$hpxlv-50$pwxlv-4");
        player.PlayerLevel = 6;
        manager->ShowLevelUpMenu();
        Run(world, 1.5f);
    } else {
        const Outcome* outcome = nullptr;
        for (const Outcome& candidate : OUTCOMES)
            if (candidate.strName == screen) outcome = &candidate;
        // A misspelt name is caught only here, after the arena has been opened, since levelup has
        // its own branch and is not in the table.
        if (!outcome) {
            std::fprintf(stderr, "unknown screen %s\n", argv[1]);
            return 2;
        }
        Hero* hero = manager->ThePlayerHero();
        if (hero) hero->PlayerRating = OLD_RATING;
        manager->TheMatch().m_eCurrentGameplay = outcome->eMode;
        UIGameResults* results = manager->Screens().GetUI<UIGameResults>();
        // The old rating is handed over before the hero's rating changes on the next line: win
        // goes from 420 to 434, lose from 420 to 411. Without a hero both rating writes are
        // skipped, but the results are still shown.
        results->SaveInfoForReward(0, 100, 3, OLD_RATING);
        if (hero) hero->PlayerRating = OLD_RATING + outcome->iTrophies;
        manager->OnShowResults(outcome->eResult, outcome->iGold, 30, outcome->szChest);
        Run(world, 0.5f);
    }
    // The frame is saved while the backend is still up, and the result is kept for the exit code.
    const bool saved = world.GetService<engine::SdlBackend>().SaveScreenshot(argv[2]);
    world.GetService<engine::SdlBackend>().Shutdown();
    return saved ? 0 : 1;
}
