/*
 * Plays a whole duel between two headless clients and a real server in one process, from login to
 * the kill count in the profile. Both clients are stepped together, and after each step the health
 * each one shows is logged, so the two views can be compared at the end. The order matters: both
 * must be able to move before the walk, Merlin must be in reach before he casts, and the kill and
 * the respawn must fit into the match clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "InProcessGame.h"
#include "WalkRoute.h"
#include "engine/core/Math.h"
#include "engine/render/Text3D.h"
#include "hero/Hero.h"
#include "match/Combat.h"
#include "match/Match.h"
#include "spells/UISkillSlot.h"

namespace vornith::matchtest {
namespace {

using namespace std::chrono_literals;
using sessiontest::HeadlessClient;
using sessiontest::InProcessServer;
using sessiontest::Opponent;
using sessiontest::Own;
using sessiontest::RouteWalker;
using sessiontest::StepAllUntil;
using sessiontest::TheMatch;

// Serves both as the server's setting and as the value expected on the clients, so the two can't
// drift apart.
constexpr int HERO_HEALTH = 300;

// A duel of short lives: little health, a quick respawn and a clock long enough for a kill and a second round.
class DuelCombatOnServerTest : public ::testing::Test {
protected:
    // Declared before the clients because they take its folder and port when they are built; it is
    // also destroyed after them.
    InProcessServer m_kServer{"duelcombat", [](server::ServerOptions& kOptions) {
                                  kOptions.DevMode = true;
                                  kOptions.Rules.Match.FillWait = 60s;
                                  kOptions.Rules.Match.HeroHealth = HERO_HEALTH;
                                  // The walk, up to 20 seconds of waiting for the kill, and the
                                  // respawn share this clock. If the duel ended before the kill,
                                  // the later checks would fail, so it must leave enough time for
                                  // all of them.
                                  kOptions.Rules.Match.Duel.MatchSeconds = 16;
                                  kOptions.Rules.Match.Duel.RespawnSeconds = 1.0f;
                              }};
    HeadlessClient m_kMerlin{m_kServer.Root() / "merlin", "Merlin", m_kServer.Port(), true};
    HeadlessClient m_kMorgana{m_kServer.Root() / "morgana", "Morgana", m_kServer.Port(), true};

    // Every health each client has shown for each hero, in order, without repeats.
    using HealthLog = std::map<int, std::vector<int>>;
    // Keyed by hero id, so a hero's entry in one client's log can be compared directly with the
    // entry in the other's.
    HealthLog m_kMerlinSaw, m_kMorganaSaw;

    // Recording comes before the test for being done, so the health of the final step is logged
    // too.
    bool StepBothUntil(const std::function<bool()>& fnDone, std::chrono::seconds kLimit = 30s) {
        return StepAllUntil(
            {&m_kMerlin, &m_kMorgana},
            [&] {
                Record(m_kMerlin, m_kMerlinSaw);
                Record(m_kMorgana, m_kMorganaSaw);
                return fnDone();
            },
            kLimit);
    }

    static void Record(HeadlessClient& kClient, HealthLog& kLog) {
        // The own hero is added separately from the match's list of heroes, so both fighters are
        // logged for each client. Heroes whose maximum is still 0 have no health from the server
        // yet and are skipped. Only changes are stored: 300, 300, 250 becomes 300, 250.
        std::vector<const Hero*> heroes{kClient.Manager().ThePlayerHero()};
        for (const auto& hero : kClient.Manager().TheMatch().Heroes())
            if (hero) heroes.push_back(hero.Get());
        for (const Hero* hero : heroes) {
            std::vector<int>& seen = kLog[hero->HeroID];
            if (hero->HpMax() > 0 && (seen.empty() || seen.back() != hero->Hp())) seen.push_back(hero->Hp());
        }
    }
};

TEST_F(DuelCombatOnServerTest, OneKillsTheOtherWhoComesBackAndBothClientsShowTheServersNumbers) {
    HeadlessClient& merlin = m_kMerlin;
    HeadlessClient& morgana = m_kMorgana;
    ASSERT_TRUE(StepBothUntil([&] { return merlin.LoggedIn() && morgana.LoggedIn(); }));
    TheMatch(merlin).RequestMatchClick(GameplayTypes::DUEL);
    TheMatch(morgana).RequestMatchClick(GameplayTypes::DUEL);
    ASSERT_TRUE(StepBothUntil(
        [&] { return Opponent(merlin) && Opponent(morgana) && Own(merlin).CanMove() && Own(morgana).CanMove(); }));
    const int iMerlin = Own(merlin).HeroID;
    const int iMorgana = Own(morgana).HeroID;
    EXPECT_EQ(Own(morgana).HpMax(), HERO_HEALTH);
    const auto* label = Opponent(merlin)->UIObjects->FindChild("NameLabel")->GetComponent<engine::Text3D>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Morgana") << "the name over her head";

    // Merlin walks round the arena's centrepiece up to Morgana, close enough to see and reach her over any pillar.
    const engine::Vector3 her = Own(morgana).transform().position();
    const engine::Vector3 him = Own(merlin).transform().position();
    // Starts at her position and goes 3 units back towards him. If she were at x = 10 and he at x
    // = 0, he would stop at x = 7.
    const engine::Vector3 stop = her + (him - her).Normalized() * 3.0f;
    RouteWalker walk;
    walk.Head(Own(merlin), stop);
    ASSERT_TRUE(StepBothUntil([&] {
        walk.Step(Own(merlin));
        // The wait watches Morgana's copy of him and not his own hero, so it ends only when the
        // walk has passed through the server.
        const Hero* copy = Opponent(morgana);
        return copy && engine::Vector3::Distance(copy->transform().position(), stop) < 0.3f;
    }));

    // He casts his first spell whenever it is ready, until she falls on both screens.
    UISkillSlot& slot = TheMatch(merlin).TheCombat().SkillSlot(0);
    ASSERT_NE(slot.GetSkill(), nullptr) << "the class's first spell is in the first slot";
    int iPresses = 0;
    ASSERT_TRUE(StepBothUntil(
        [&] {
            // Pressing only when no cast runs and the slot is ready keeps refused clicks out of
            // the count that a failure prints.
            if (!Own(merlin).IsCasting() && slot.CanCastSkillSlot() && !slot.IsInCooldown()) {
                slot.OnSkillSlotClick();
                ++iPresses;
            }
            // Her own client and Merlin's copy of her can learn of the death in different steps,
            // so both must show it before the kills are compared.
            return Own(morgana).IsDead() && Opponent(merlin)->IsDead();
        },
        20s))
        << "after " << iPresses << " presses Morgana has " << Own(morgana).Hp();
    EXPECT_EQ(Own(merlin).GetKills(), 1) << "the killer counts his kill";
    EXPECT_EQ(Own(morgana).GetDeaths(), 1);
    EXPECT_EQ(Opponent(merlin)->GetDeaths(), 1);

    ASSERT_TRUE(StepBothUntil([&] { return !Own(morgana).IsDead() && !Opponent(merlin)->IsDead(); }))
        << "the duel goes on: the server brings her back unasked";
    EXPECT_EQ(Own(morgana).Hp(), HERO_HEALTH);
    EXPECT_EQ(Opponent(merlin)->Hp(), HERO_HEALTH);

    // Each client has shown the very same healths, hit after hit, for both heroes.
    EXPECT_EQ(m_kMerlinSaw[iMorgana], m_kMorganaSaw[iMorgana]);
    EXPECT_EQ(m_kMerlinSaw[iMerlin], m_kMorganaSaw[iMerlin]);
    // A minimum, since the number of hits depends on the damage. The first and last entries are
    // fixed: she starts and ends at full health.
    ASSERT_GE(m_kMorganaSaw[iMorgana].size(), 3u) << "full, hit at least once, dead, full again";
    EXPECT_EQ(m_kMorganaSaw[iMorgana].front(), HERO_HEALTH);
    EXPECT_EQ(m_kMorganaSaw[iMorgana].back(), HERO_HEALTH);

    // When the clock ends the duel, the server's count of his kills reaches his profile.
    ASSERT_TRUE(StepBothUntil([&] { return TheMatch(merlin).gameEndedReceived; }));
    // The profile is updated separately from the end of the match, so it gets a wait of its own.
    ASSERT_TRUE(StepBothUntil([&] { return merlin.Manager().Profile().Player().TotalKills == 1; }))
        << "the server credits the one kill both clients saw";
    EXPECT_EQ(morgana.Manager().Profile().Player().TotalKills, 0);
}

}  // namespace
}  // namespace vornith::matchtest
