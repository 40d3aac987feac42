/*
 * Runs a real server and a headless client in one process and lets the client's bot play
 * deathmatches in a row. The loop steps the client at a fixed pace and samples the game after each
 * step, noting in Seen what has shown up so far. The expectations come after the loop, which ends
 * with the last match or at a time limit, so a stalled session fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <thread>

#include "InProcessGame.h"
#include "audio/AudioManager.h"
#include "hero/Hero.h"

namespace vornith::sessiontest {
namespace {

// The client's clock runs this many times faster than the server's: the client's own waits (matchmaking, the run's
// pauses, the end of a match) pass quickly while the server's short matches keep their length.
constexpr int CLIENT_SPEED = 4;
constexpr float FRAME_SECONDS = 1.0f / 30.0f;
constexpr int MATCHES = 3;

// What the run has shown of the matches it played.
struct Seen {
    // Ended counts matches; the flags are set once and not cleared, so one sighting in any match
    // is enough.
    int Ended = 0;
    bool Casts = false;
    bool Deaths = false;
    bool Respawns = false;
    bool PlayedAsBot = false;
    bool BattleMusic = false;
    bool MenuMusicAfter = false;
};

// Every hero of the match, the local one first.
std::vector<Hero*> MatchHeroes(GameManager& kManager) {
    std::vector<Hero*> heroes{kManager.ThePlayerHero()};
    // A handle gives null once its hero is gone, so such entries are left out.
    for (const engine::Handle<Hero>& hero : kManager.TheMatch().Heroes())
        if (hero.Get()) heroes.push_back(hero.Get());
    return heroes;
}

TEST(BotSessionTest, AHeadlessBotSessionPlaysDeathmatchesOneAfterAnother) {
    InProcessServer server("botsession", [](server::ServerOptions& kOptions) {
        kOptions.OpenUnlocks = true;
        server::MatchRules& rules = kOptions.Rules.Match;
        rules.FillWait = std::chrono::milliseconds(200);
        rules.HeroHealth = 1;
        rules.Deathmatch.MatchSeconds = 6;
        // Out of reach in a six-second match, so that the clock ends it and its length stays
        // predictable.
        rules.Deathmatch.PointsToWin = 99;
        // At about 8.3 ms a step, half a second of being dead spans some 60 samples, so the loop
        // can hardly miss it.
        rules.Deathmatch.RespawnSeconds = 0.5f;
    });
    HeadlessClient client(server.Root() / "client", "Tester", server.Port(), true, true);
    GameManager& manager = client.Manager();

    Seen seen;
    std::map<const Hero*, bool> wasDead;
    bool bEndedBefore = false;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    // Three matches take about 18 seconds of play; the rest of the 50 is room for waits and menus.
    while (seen.Ended < MATCHES && std::chrono::steady_clock::now() - start < std::chrono::seconds(50)) {
        client.Step();
        const Match& match = manager.TheMatch();
        // The flag stays up over many steps, so just its change from false to true counts as an
        // ended match.
        if (match.gameEndedReceived && !bEndedBefore) ++seen.Ended;
        bEndedBefore = match.gameEndedReceived;
        const AudioManager& audio = client.World().GetService<AudioManager>();
        // Music heard before the first match proves nothing about the return to the menus, hence
        // the check on Ended.
        if (!match.IsGameplayStarted() && seen.Ended > 0 && audio.IsPlayingMusic(AudioManager::MENU_MUSIC))
            seen.MenuMusicAfter = true;
        if (match.IsGameplayStarted() && !match.IsGameEnded()) {
            // Compares the start of the name, so any track beginning with the battle prefix will
            // do.
            if (audio.GetLastMusic().rfind(AudioManager::BATTLE_MUSIC, 0) == 0) seen.BattleMusic = true;
            const Hero* player = manager.ThePlayerHero();
            if (player->IsPlaying && player->IsBot) seen.PlayedAsBot = true;
            for (Hero* hero : MatchHeroes(manager)) {
                if (!hero->IsPlaying || hero->HpMax() <= 0) continue;
                if (hero->IsCasting() || hero->m_pCastSkill) seen.Casts = true;
                if (hero->IsDead()) seen.Deaths = true;
                // Must come before the next line overwrites the old state. A hero seen for the
                // first time reads as not dead, so it cannot count as a respawn.
                if (wasDead[hero] && !hero->IsDead()) seen.Respawns = true;
                wasDead[hero] = hero->IsDead();
            }
        }
        // 1000000 / 30 / 4 is about 8333 us. Adding to the planned time instead of the current one
        // lets the loop catch up after a slow step.
        next += std::chrono::microseconds(static_cast<int64_t>(FRAME_SECONDS * 1e6f / CLIENT_SPEED));
        std::this_thread::sleep_until(next);
    }
    EXPECT_EQ(seen.Ended, MATCHES);
    EXPECT_TRUE(manager.TheSession().UDID.rfind("Test", 0) == 0) << manager.TheSession().UDID;
    EXPECT_TRUE(seen.PlayedAsBot);
    EXPECT_TRUE(seen.Casts);
    EXPECT_TRUE(seen.Deaths);
    EXPECT_TRUE(seen.Respawns);
    EXPECT_TRUE(seen.BattleMusic) << "a match plays a battle track";
    EXPECT_TRUE(seen.MenuMusicAfter) << "back in the menus, the menu music";
}

}  // namespace
}  // namespace vornith::sessiontest
