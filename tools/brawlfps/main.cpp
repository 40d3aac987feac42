// Plays a ten-hero bot brawl in a window as the game shows it (HUD, effects, the real server in this process) with
// sixty spells kept in flight, and reports the frame rate, draw calls and triangles of the frames it measured:
//   vornith-brawlfps [--seconds S] [--warmup S] [--msaa N] [--scale F] [--screenshot out.png] [--width W --height H]
// --scale draws the 3-D scene at that share of the window's width and height (without multisampling only).
// Needs an X display; for the software GL figure: LIBGL_ALWAYS_SOFTWARE=1 taskset -c 0,1 vornith-brawlfps.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "CpuTime.h"
#include "app/App.h"
#include "app/GameBootstrap.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "paths/ContentSearch.h"
#include "server/Server.h"
#include "session/GameManager.h"
#include "spells/SpellProjectile.h"

using namespace vornith;
namespace fs = std::filesystem;

namespace {

// Halved for the team size, so it has to be even.
constexpr int HEROES = 10;
constexpr int PROJECTILES = 60;
// Spells of every element that fly to their target.
constexpr SkillTypes FLYING[] = {SkillTypes::FIREBOLT,     SkillTypes::FROSTBOLT,  SkillTypes::ICE_LANCE,
                                 SkillTypes::SHADOWBOLT,   SkillTypes::CHAOS_BOLT, SkillTypes::FROST_BLAST,
                                 SkillTypes::MAGIC_MISSILE};

// The defaults hold for each option not given. Print is handed the backend's actual sampling and
// scale, because a 0 here only says that nothing was asked for.
struct Settings {
    double fSeconds = 20.0;
    double fWarmup = 3.0;
    int iSamples = 0;       // 0: the backend's own choice
    float fSceneScale = 0;  // 0: the backend's own choice
    std::string strScreenshot;
    int iWidth = 1280;
    int iHeight = 720;
};

bool ParseSettings(int argc, char** argv, Settings& kOut) {
    for (int i = 1; i < argc; ++i) {
        // A flag that ends the command line has no value and falls through to the usage message,
        // as an unknown flag does.
        const bool bHasValue = i + 1 < argc;
        const std::string flag = argv[i];
        if (flag == "--seconds" && bHasValue)
            kOut.fSeconds = std::atof(argv[++i]);
        else if (flag == "--warmup" && bHasValue)
            kOut.fWarmup = std::atof(argv[++i]);
        else if (flag == "--msaa" && bHasValue)
            kOut.iSamples = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--scale" && bHasValue)
            kOut.fSceneScale = static_cast<float>(std::atof(argv[++i]));
        else if (flag == "--screenshot" && bHasValue)
            kOut.strScreenshot = argv[++i];
        else if (flag == "--width" && bHasValue)
            kOut.iWidth = std::atoi(argv[++i]);
        else if (flag == "--height" && bHasValue)
            kOut.iHeight = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--seconds S] [--warmup S] [--msaa N] [--scale F] [--screenshot out.png] [--width "
                         "W --height "
                         "H]\n",
                         argv[0]);
            return false;
        }
    }
    // atof and atoi give 0 for text without a number, so "--seconds abc" is turned down here. A
    // warm-up of 0 is allowed and simply skips that phase.
    return kOut.fSeconds > 0 && kOut.iWidth > 0 && kOut.iHeight > 0;
}

// Matches that do not end: five against five, nobody dies, the clock runs an hour.
server::ServerOptions BrawlServer(const fs::path& kRoot, const fs::path& kContent) {
    server::ServerOptions options;
    // Port 0 lets the system choose a free one. The client asks the running server which it got.
    options.Port = 0;
    options.DataDir = kRoot / "server";
    options.ContentDir = kContent;
    options.LogToConsole = false;
    options.OpenUnlocks = true;
    server::MatchRules& rules = options.Rules.Match;
    rules.FillWait = std::chrono::milliseconds(200);
    rules.Deathmatch = {HEROES / 2, 999, 3600, 1.0f};
    rules.HeroHealth = 1'000'000;
    return options;
}

// The player's own hero comes first, then those of the match whose handles still lead to a hero.
// Main counts this list to know when all ten are on the field.
std::vector<Hero*> FieldHeroes(GameManager& kManager) {
    std::vector<Hero*> heroes;
    if (Hero* own = kManager.ThePlayerHero()) heroes.push_back(own);
    for (const auto& handle : kManager.TheMatch().Heroes())
        if (Hero* hero = handle.Get()) heroes.push_back(hero);
    return heroes;
}

// Looks at the scene's roots only and skips inactive ones, so a projectile attached below another
// object is not counted.
int LiveProjectiles(const engine::Scene& kScene) {
    int count = 0;
    for (const engine::GameObject* root : kScene.Roots())
        if (root->activeInHierarchy() && root->GetComponent<SpellProjectile>()) ++count;
    return count;
}

// Tops the spells in flight up to PROJECTILES, released as the server's END_CAST releases a bot's, from caster to
// enemy in turn.
class Volleys {
public:
    explicit Volleys(GameManager& kManager) : m_kManager(kManager) {}

    int TopUp(const engine::Scene& kScene) {
        int live = LiveProjectiles(kScene);
        const std::vector<Hero*> heroes = FieldHeroes(m_kManager);
        // Limits one call to PROJECTILES attempts, because a cast may put nothing in flight and
        // the count alone might never be reached.
        for (int tries = 0; live < PROJECTILES && tries < PROJECTILES; ++tries) {
            // The counter lives on between calls, so the casters take turns across frames. The
            // list must hold at least one hero for the remainder to be defined.
            Hero& caster = *heroes[m_iNext++ % heroes.size()];
            Hero* target = nullptr;
            // m_iNext already points past the caster, so the search begins with the hero after it
            // and wraps round. With ten heroes and caster 3 it looks at 4, 5 and so on to 9, then
            // 0, and takes the first living enemy.
            for (size_t i = 0; i < heroes.size() && !target; ++i) {
                Hero* other = heroes[(m_iNext + i) % heroes.size()];
                if (other != &caster && other->GetTeam() != caster.GetTeam() && other->Hp() >= 1) target = other;
            }
            // The spell counter moves on even when no target was found, so the spells keep
            // rotating through FLYING.
            const Skill* skill = m_kManager.TheMatch().TheCombat().GetSkill(FLYING[m_iSkill++ % std::size(FLYING)]);
            if (!target || !skill) continue;
            caster.CastSkill(*skill, target, true, "bxx", "bxx");
            // Counted afresh instead of adding one, since a cast need not add exactly one
            // projectile.
            live = LiveProjectiles(kScene);
        }
        return live;
    }

private:
    GameManager& m_kManager;
    size_t m_iNext = 0;
    size_t m_iSkill = 0;
};

// The times of the single frames, and sums over all of them for the rest. Print turns the sums
// into averages.
struct Report {
    std::vector<double> kFrameSeconds;
    double fMainCpu = 0;
    double fProcessCpu = 0;
    double fDrawCalls = 0;
    double fTriangles = 0;
    double fProjectiles = 0;
};

// Needs at least one measured frame, as it divides by their number and reads the slowest.
void Print(const Report& kReport, const Settings& kSettings, int iSamples, float fSceneScale) {
    std::vector<double> frames = kReport.kFrameSeconds;
    const double total = std::accumulate(frames.begin(), frames.end(), 0.0);
    // Slowest first, so the front is the worst frame and the leading part is the slowest
    // hundredth. The sort works on a copy and leaves the report in the order of play.
    std::sort(frames.begin(), frames.end(), std::greater<>());
    // 1250 frames give 12, and 60 frames would give 0 and are raised to 1. The low figure is that
    // count over the time those frames took: 12 frames in 0.4 s make 30 fps.
    const size_t worst = std::max<size_t>(1, frames.size() / 100);
    const double worstTotal = std::accumulate(frames.begin(), frames.begin() + static_cast<long>(worst), 0.0);
    const double n = static_cast<double>(frames.size());
    std::printf(
        "%zu frames at %dx%d, %dx multisampling, scene at %.0f %%: %.1f fps mean, %.1f fps 1%% low (%.2f ms a frame, "
        "worst %.2f ms)\n",
        frames.size(), kSettings.iWidth, kSettings.iHeight, iSamples, fSceneScale * 100.0f, n / total,
        static_cast<double>(worst) / worstTotal, total * 1000.0 / n, frames.front() * 1000.0);
    std::printf("per frame: %.1f draw calls, %.0f triangles, %.1f spells in flight\n", kReport.fDrawCalls / n,
                kReport.fTriangles / n, kReport.fProjectiles / n);
    // Steadier than the frame rate on a shared machine: what the frames cost, not how long they waited for a core.
    std::printf("cpu per frame: %.2f ms on the main thread, %.2f ms in all (rasteriser threads and server too)\n",
                kReport.fMainCpu * 1000.0 / n, kReport.fProcessCpu * 1000.0 / n);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseSettings(argc, argv, settings)) return 2;
    const paths::ContentSearch content = paths::FindContent("");
    if (!content.Found()) {
        std::fprintf(stderr, "%s\n", content.FailureMessage().c_str());
        return 1;
    }
    // The process number in the name keeps runs at the same time apart. Server and client data
    // both go below this folder, so one removal clears them.
    const fs::path root = fs::temp_directory_path() / ("vornith-brawlfps-" + std::to_string(::getpid()));
    fs::remove_all(root);
    server::Server server(BrawlServer(root, content.Folder));
    server.Start();

    app::AppOptions options;
    options.profile = (root / "client").string();
    options.host = "127.0.0.1";
    options.port = server.Port();
    options.botSession = true;
    options.maxFps = 0;
    options.seed = 7;
    options.width = settings.iWidth;
    options.height = settings.iHeight;
    // Stays a failure until a measurement has been printed.
    int exitCode = 1;
    {
        // This block ends the client before the server is stopped and the folder removed. Within
        // it the app is destroyed first and the bootstrap after it, in reverse order of
        // declaration.
        app::GameBootstrap game;
        app::App app(options);
        if (!app.StartEngine() || !game.Build(app.world(), app.backend(), app.options(), app.profileFolder().string()))
            return 1;
        engine::World& world = app.world();
        auto& backend = world.GetService<engine::SdlBackend>();
        if (settings.iSamples > 0) backend.SetMultisample(settings.iSamples);
        if (settings.fSceneScale > 0) backend.SetSceneScale(settings.fSceneScale);
        engine::Screen& screen = world.GetService<engine::Screen>();
        const auto step = [&] {
            // As fast as it goes: the game's own frame cap stays off.
            screen.targetFrameRate = 0;
            backend.SetFrameRateLimit(0);
            world.Step();
        };

        using Clock = std::chrono::steady_clock;
        const auto setUpBy = Clock::now() + std::chrono::seconds(60);
        GameManager* manager = nullptr;
        // Wall-clock time bounds the wait, and closing the window ends it early.
        while (Clock::now() < setUpBy && !world.quitRequested()) {
            step();
            manager = GameManager::Instance;
            if (manager && manager->TheMatch().IsGameplayStarted() &&
                static_cast<int>(FieldHeroes(*manager).size()) == HEROES)
                break;
            // Cleared after each unsuccessful look, so a manager that is set after the loop means
            // the brawl is complete and running.
            manager = nullptr;
        }
        if (!manager) {
            std::fprintf(stderr, "no ten-hero brawl began within a minute\n");
        } else {
            Volleys volleys(*manager);
            const auto warmEnd = Clock::now() + std::chrono::duration<double>(settings.fWarmup);
            // Fills the air with spells and lets the scene settle without recording anything, so
            // the first volleys stay out of the figures.
            while (Clock::now() < warmEnd) {
                volleys.TopUp(world.scene());
                step();
            }
            Report report;
            const auto end = Clock::now() + std::chrono::duration<double>(settings.fSeconds);
            auto last = Clock::now();
            // This clock covers the calling thread alone, so both readings have to be taken on the
            // main thread. The one below covers the whole process, with the server inside it.
            const double mainStart = measure::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double processStart = measure::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            // Stops early if play ends, and the report then covers the frames up to there.
            while (last < end && manager->TheMatch().IsGameplayStarted()) {
                report.fProjectiles += volleys.TopUp(world.scene());
                step();
                // The span runs from the end of the previous frame, so the casting in TopUp is
                // part of the frame's time as well as the step.
                const auto now = Clock::now();
                report.kFrameSeconds.push_back(std::chrono::duration<double>(now - last).count());
                last = now;
                // Read after the step, so the figures belong to the frame just drawn.
                report.fDrawCalls += backend.stats().lastDrawCalls;
                report.fTriangles += backend.stats().lastTriangles;
            }
            report.fMainCpu = measure::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
            report.fProcessCpu = measure::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
            Print(report, settings, backend.multisample(), backend.sceneScale());
            exitCode = 0;
            // A picture that could not be saved fails the run even though its figures are already
            // printed.
            if (!settings.strScreenshot.empty() && !backend.SaveScreenshot(settings.strScreenshot)) exitCode = 1;
        }
    }
    // The server has to be down before the folder holding its data is removed.
    server.Stop();
    fs::remove_all(root);
    return exitCode;
}
