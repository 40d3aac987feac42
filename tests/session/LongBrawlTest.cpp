#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "InProcessGame.h"
#include "effects/EffectsManager.h"
#include "engine/core/Scene.h"

namespace vornith::sessiontest {
namespace {

// Ten minutes of the client's game time, its clock running this many times faster than the server's, whose
// matches are short; the server takes positions from a client this fast as they come.
constexpr float PLAYED_SECONDS = 600.0f;
constexpr float FIRST_MINUTE = 60.0f;
constexpr int CLIENT_SPEED = 12;
constexpr float FRAME_SECONDS = 1.0f / 30.0f;

// What the client holds while it waits at the menus after a match.
struct Census {
    float fAt = 0.0f;
    size_t iObjects = 0;
    int iPooled = 0;
};

// Six bots fight match after match; whatever a match makes must be gone or back in its cache once it is over, so
// the client at the menus holds as much after ten minutes as after the first.
TEST(LongBrawlTest, TenMinutesOfBotMatchesLeaveAsManyObjectsAsTheFirstMinute) {
#if defined(__SANITIZE_THREAD__)
    // Its matches follow the server's real clock; a build that runs many times slower plays too few of them.
    GTEST_SKIP() << "too slow under ThreadSanitizer to play its matches in time";
#endif
    InProcessServer server("longbrawl", [](server::ServerOptions& kOptions) {
        kOptions.OpenUnlocks = true;
        server::MatchRules& rules = kOptions.Rules.Match;
        rules.FillWait = std::chrono::milliseconds(200);
        rules.Deathmatch.TeamSize = 3;
        rules.Deathmatch.MatchSeconds = 4;
        rules.Deathmatch.PointsToWin = 99;
        rules.Deathmatch.RespawnSeconds = 0.2f;
        rules.HeroHealth = 150;
        rules.MoveSlack = 1000.0f;
    });
    HeadlessClient client(server.Root() / "client", "Tester", server.Port(), true, true);
    GameManager& manager = client.Manager();
    const EffectsManager& effects = *EffectsManager::Of(client.World());

    std::vector<Census> census;
    bool bWasPlaying = false;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (client.World().time().time < PLAYED_SECONDS &&
           std::chrono::steady_clock::now() - start < std::chrono::minutes(2)) {
        client.Step();
        const bool bPlaying = manager.TheMatch().IsGameplayStarted();
        if (bWasPlaying && !bPlaying)
            census.push_back({client.World().time().time, client.World().scene().ObjectCount(),
                              effects.GetTotalCachedEffectsCount()});
        bWasPlaying = bPlaying;
        next += std::chrono::microseconds(static_cast<int64_t>(FRAME_SECONDS * 1e6f / CLIENT_SPEED));
        std::this_thread::sleep_until(next);
    }
    ASSERT_GE(client.World().time().time, PLAYED_SECONDS) << "the run fell behind its clock";
    const auto first =
        std::find_if(census.begin(), census.end(), [](const Census& kCensus) { return kCensus.fAt >= FIRST_MINUTE; });
    ASSERT_NE(first, census.end());
    ASSERT_GE(census.end() - first, 4) << "matches after the first minute";
    EXPECT_GT(first->iPooled, 0);
    for (auto it = first; it != census.end(); ++it) {
        EXPECT_EQ(it->iObjects, first->iObjects) << "after the match that ended at " << it->fAt << " s";
        EXPECT_EQ(it->iPooled, first->iPooled) << "after the match that ended at " << it->fAt << " s";
    }
}

}  // namespace
}  // namespace vornith::sessiontest
