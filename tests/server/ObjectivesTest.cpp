/*
 * Runs a Match directly, without a network, and checks bonuses and the flag through the packets it
 * sends out. Tests adjust the rules and the roster, call Open, place heroes with MoveTo, report
 * events with Send and let time pass with Run. RecordedOutput collects what each player is told;
 * tests clear it after the set-up so that later checks see just the packets of the step under
 * test. Movement uses the fixture's own clock, while respawns and bonus durations are driven by
 * ticks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "RecordedOutput.h"
#include "ServerTestSupport.h"
#include "server/Content.h"
#include "server/Match.h"
#include "server/MatchFlags.h"

namespace vornith::server::test {
namespace {

// The packets below spell this id out as 1000000000 and have to change with it.
constexpr int32_t BOT = FIRST_BOT_ID;
using Clock = std::chrono::steady_clock;
using FlagStates = MatchFlags::FlagStates;

// Health of 1000 keeps the expected numbers simple: a quarter is 250. No position is set, so a
// hero counts as having none until MoveTo or the test gives it one.
MatchHero Hero(int32_t iID, PlayerTeams eTeam, bool bBot = false) {
    MatchHero hero;
    hero.Entry =
        RosterEntry{std::string("H").append(std::to_string(iID)), iID, HeroClasses::WIZARD, eTeam, 0, bBot ? -1 : 3};
    hero.IsBot = bBot;
    hero.PlayerLevel = 3;
    hero.Status.HeroID = iID;
    hero.Status.Hp = hero.Status.HpMax = 1000;
    hero.Status.Mana = 100;
    hero.Status.Speed = 5.0f;
    hero.Equipped.push_back(static_cast<int32_t>(SkillTypes::FROSTBOLT));
    hero.SkillLevels[static_cast<int32_t>(SkillTypes::FROSTBOLT)] = 1;
    return hero;
}

// WarsongValley (bonus points (-11, -8), (11, 8), (11, -8), (-11, 8); bases Blue (0, -24), Red (0, 24); the flag
// at the centre). Blue: players 1 (who drives the bot) and 3; Red: player 2 and a bot.
class ObjectivesTest : public ::testing::Test {
protected:
    // The change function edits the roster before the match takes it over; indexes 0 to 3 are
    // player 1, player 2, player 3 and the bot. Adjust m_kRules before this call, as the tests do,
    // since the match is built and started here.
    void Open(GameplayTypes eMode = GameplayTypes::WARSONG, std::function<void(std::vector<MatchHero>&)> change = {}) {
        std::vector<MatchHero> heroes{Hero(1, PlayerTeams::Blue), Hero(2, PlayerTeams::Red), Hero(3, PlayerTeams::Blue),
                                      Hero(BOT, PlayerTeams::Red, true)};
        if (change) change(heroes);
        m_pMatch = std::make_unique<Match>(7, eMode, "WarsongValley", ShippedContent(), m_kMode, m_kRules,
                                           std::move(heroes), 1, BotsDifficulties::EASY, m_kOutput);
        m_pMatch->Start();
    }
    // Returns null when the match accepts the packet and something else when it refuses it, so
    // tests compare with nullptr. The sender is passed apart from the packet, which lets a test
    // claim a hero that is not the sender's.
    const char* Send(int32_t iSender, const std::string& strPacket) {
        return m_pMatch->OnCombat(iSender, MsgPacket(std::string_view(strPacket)));
    }
    // A player reports its position; each report comes long enough after the last to be in reach.
    void MoveTo(int32_t iID, float fX, float fZ) {
        // Only this clock moves; no ticks run, so walking does not use up a respawn delay or a
        // power bonus.
        m_tNow += std::chrono::seconds(10);
        ASSERT_TRUE(m_pMatch->OnMove(iID, fX, fZ, 30, m_tNow)) << iID << " to " << fX << ", " << fZ;
    }
    void Run(float fSeconds) {
        // Rounds because a product such as 0.95f times the tick rate can land just below a whole
        // number, and cutting it off would lose a tick.
        const long ticks = std::lround(fSeconds * TICKS_PER_SECOND);
        for (long i = 0; i < ticks; ++i) m_pMatch->Tick();
    }
    const MatchHero& HeroOf(int32_t iID) const {
        for (const MatchHero& hero : m_pMatch->Heroes()) {
            if (hero.Entry.HeroID == iID) return hero;
        }
        throw std::logic_error("no such hero");
    }

    ModeRules m_kMode{2, 2, 300, 2.0f};
    MatchRules m_kRules;
    RecordedOutput m_kOutput;
    std::unique_ptr<Match> m_pMatch;
    Clock::time_point m_tNow{};
};

TEST_F(ObjectivesTest, EveryBonusPointHoldsABonusFromTheStartHealthAndPowerInTurn) {
    Open(GameplayTypes::DEATHMATCH);
    // After the first field come the kind (0 health, 1 power), the bonus id and the index of the
    // point. The ids start at 1 and the points at 0, so bonus 2 is the power bonus at point 1,
    // (11, 8).
    const std::vector<std::string> spawned{"{q0_0_1_0}", "{q0_1_2_1}", "{q0_0_3_2}", "{q0_1_4_3}"};
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(m_kOutput.To(id, 'q'), spawned) << id;
    EXPECT_TRUE(m_kOutput.To(BOT, 'q').empty()) << "bots get nothing";
    EXPECT_TRUE(m_kOutput.To(1, 'Z').empty()) << "no flag outside capture the flag";
}

TEST_F(ObjectivesTest, TheFirstValidPickUpHealsAndIsToldToAllThenThePointFillsAgainWithANewID) {
    m_kRules.BonusRespawnSeconds = 1.0f;
    // Half health leaves room for the whole heal: 500 + 250 = 750, below the maximum of 1000.
    Open(GameplayTypes::WARSONG, [](std::vector<MatchHero>& kHeroes) { kHeroes[0].Status.Hp = 500; });
    // Players 1 and 3 both stand about 1.1 from the point (-11, -8), so the later refusal of
    // player 3 comes from the missing bonus, not from distance.
    MoveTo(1, -10.0f, -8.5f);
    MoveTo(3, -11.5f, -7.0f);
    m_kOutput.Sent.clear();

    ASSERT_EQ(Send(1, "{r1_1}"), nullptr);
    // A quarter of 1000.
    EXPECT_EQ(HeroOf(1).Status.Hp, 750);
    for (int32_t id : {1, 2, 3}) {
        const std::vector<std::string> told = m_kOutput.Of(id, "rw");
        ASSERT_EQ(told.size(), 2u) << id;
        EXPECT_EQ(told[0], "{r1_1_1_250}");
        // Finding the prefix at index 0 means that the packet starts with it.
        EXPECT_EQ(told[1].rfind("{w1_", 0), 0u) << "the new health follows: " << told[1];
        EXPECT_NE(told[1].find("_750_1000_"), std::string::npos) << told[1];
    }
    m_kOutput.Sent.clear();
    EXPECT_NE(Send(3, "{r3_1}"), nullptr) << "the bonus is gone: first report wins";
    EXPECT_NE(Send(1, "{r1_1}"), nullptr) << "a repeat counts once";
    EXPECT_TRUE(m_kOutput.To(1, 'r').empty());

    // Together the two runs make up the one second set above: nothing after 0.95, the bonus after
    // the last 0.05.
    Run(0.95f);
    EXPECT_TRUE(m_kOutput.To(1, 'q').empty()) << "not before its time";
    Run(0.05f);
    // Ids 1 to 4 went to the first four bonuses, so the refill of point 0 gets 5. A late report
    // that names 1 therefore cannot take it.
    EXPECT_EQ(m_kOutput.To(2, 'q'), std::vector<std::string>{"{q0_0_5_0}"});
    ASSERT_EQ(Send(3, "{r3_5}"), nullptr) << "the new bonus is there to take";
}

// One report that must be refused; the hero named in the packet need not belong to the sender.
struct ForgedPickUp {
    const char* Name;
    int32_t Sender;
    const char* Packet;
};

TEST_F(ObjectivesTest, PickUpsTheSenderCannotClaimAreRefusedAndLeaveTheBonus) {
    Open(GameplayTypes::WARSONG, [](std::vector<MatchHero>& kHeroes) {
        // Placed by hand exactly on the bonus, so that being dead is what rules this hero out.
        kHeroes.push_back(Hero(4, PlayerTeams::Red));
        // Dead where the bonus lies.
        kHeroes.back().Status.Hp = 0;
        kHeroes.back().HasPosition = true;
        kHeroes.back().X = -11.0f;
        kHeroes.back().Z = -8.0f;
    });
    // Player 1 stands on the bonus, so the first case, where player 2 claims it for player 1's
    // hero, cannot fail on distance.
    MoveTo(1, -11.0f, -8.0f);
    MoveTo(2, 11.0f, 8.0f);
    m_kOutput.Sent.clear();
    const ForgedPickUp cases[] = {
        {"another player's hero", 2, "{r1_1}"},
        {"a bot, from a client that does not drive it", 2, "{r1000000000_1}"},
        {"a hero far from the bonus", 2, "{r2_1}"},
        {"a hero that never reported a position", 3, "{r3_1}"},
        {"a dead hero", 4, "{r4_1}"},
        {"a bonus that is not there", 1, "{r1_99}"},
        {"a malformed id", 1, "{rone_1}"},
        {"a hero not in the room", 1, "{r55_1}"},
    };
    for (const ForgedPickUp& c : cases) EXPECT_NE(Send(c.Sender, c.Packet), nullptr) << c.Name;
    EXPECT_TRUE(m_kOutput.To(1, 'r').empty());
    // Succeeds just because bonus 1 is still there, which also proves that the refused reports did
    // not consume it. The bot has no position at this point.
    EXPECT_EQ(Send(1, "{r1000000000_1}"), nullptr) << "the bot controller reports its bots wherever they are";
}

TEST_F(ObjectivesTest, APowerBonusRaisesSpellDamageByHalfForTenSeconds) {
    Open(GameplayTypes::DEATHMATCH);
    // Casts at player 2, waits 1.5 seconds, reports the hit and returns the last hit packet player
    // 3 was sent, or an empty string if there was none.
    const auto frostbolt = [this] {
        m_kOutput.Sent.clear();
        EXPECT_EQ(Send(1, "{s1_2_1_1.00$0.50$2.00_0_1.00$0.50$2.00}"), nullptr);
        Run(1.5f);
        EXPECT_EQ(Send(1, "{v1_1_2_1}"), nullptr);
        const std::vector<std::string> hits = m_kOutput.To(3, 'v');
        return hits.empty() ? std::string() : hits.back();
    };
    // Damage 114 takes player 2 from 1000 to 886. With the bonus it is 114 * 1.5 = 171, leaving
    // 715; once the bonus has run out it is 114 again, leaving 601.
    EXPECT_EQ(frostbolt(), "{v1_1_2_114_1_0_0.00_886_0000}");
    MoveTo(1, 11.0f, 8.0f);
    ASSERT_EQ(Send(1, "{r1_2}"), nullptr);
    EXPECT_EQ(m_kOutput.To(2, 'r'), std::vector<std::string>{"{r1_1_2_0}"}) << "power restores no health";
    EXPECT_EQ(frostbolt(), "{v1_1_2_171_1_0_0.00_715_0000}");
    // The cast before this already used 1.5 seconds of the bonus, so 11.5 have passed and it is
    // over.
    Run(10.0f);
    EXPECT_EQ(frostbolt(), "{v1_1_2_114_1_0_0.00_601_0000}");
}

TEST_F(ObjectivesTest, TheFlagStandsAtTheCentreFromTheStartIsTakenCarriedAndCapturedAtTheOwnBaseOnly) {
    m_kRules.FlagRespawnSeconds = 1.0f;
    Open();
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(m_kOutput.To(id, 'Z'), std::vector<std::string>{"{Z0}"}) << id;
    // Both players stand within 1.5 of the centre, so player 2 is later refused because the flag
    // is carried, not because it is too far away.
    MoveTo(1, 0.5f, 0.5f);
    MoveTo(2, 1.0f, -1.0f);
    m_kOutput.Sent.clear();

    ASSERT_EQ(Send(1, "{X1_1}"), nullptr);
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(m_kOutput.To(id, 'X'), std::vector<std::string>{"{X1_1}"}) << id;
    EXPECT_EQ(m_pMatch->Flags().Carrier(), 1);
    EXPECT_NE(Send(2, "{X2_2}"), nullptr) << "carried flags cannot be taken";

    // One unit from the Red base at (0, 24), while player 1 is Blue; the same distance from the
    // Blue base at (0, -24) is accepted further down.
    MoveTo(1, 0.0f, 23.0f);
    EXPECT_NE(Send(1, "{W1_1}"), nullptr) << "the enemy's base does not capture";
    EXPECT_NE(Send(2, "{W2_2}"), nullptr) << "only the carrier captures";
    MoveTo(1, 0.0f, -23.0f);
    m_kOutput.Sent.clear();
    ASSERT_EQ(Send(1, "{W1_1}"), nullptr);
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(m_kOutput.To(id, 'W'), std::vector<std::string>{"{W1_1}"}) << id;
    EXPECT_EQ(m_pMatch->Points(PlayerTeams::Blue), 1);
    EXPECT_EQ(m_pMatch->Points(PlayerTeams::Red), 0);
    EXPECT_FALSE(m_pMatch->Decided());
    EXPECT_EQ(m_pMatch->Flags().State(), FlagStates::Hidden);
    EXPECT_NE(Send(1, "{X1_1}"), nullptr) << "no flag to take while it is hidden";

    Run(0.95f);
    EXPECT_TRUE(m_kOutput.To(2, 'Z').empty());
    Run(0.05f);
    EXPECT_EQ(m_kOutput.To(2, 'Z'), std::vector<std::string>{"{Z0}"});

    // The bot driver's word stands for where its bots are; the second capture reaches the points to win.
    ASSERT_EQ(Send(1, "{X1_1000000000}"), nullptr);
    EXPECT_NE(Send(2, "{W2_1000000000}"), nullptr) << "only the driver reports its bots";
    ASSERT_EQ(Send(1, "{W1_1000000000}"), nullptr);
    EXPECT_EQ(m_pMatch->Points(PlayerTeams::Red), 1);
    // The bot's capture hid the flag again, so the respawn second must pass before player 1 can
    // take it.
    Run(1.0f);
    MoveTo(1, 0.0f, 0.0f);
    ASSERT_EQ(Send(1, "{X1_1}"), nullptr);
    MoveTo(1, 0.0f, -24.0f);
    ASSERT_EQ(Send(1, "{W1_1}"), nullptr);
    // Blue captured twice and Red once, through the bot; the single Blue capture earlier left the
    // match undecided.
    EXPECT_TRUE(m_pMatch->Decided()) << "two captures of two";
}

TEST_F(ObjectivesTest, ATouchTheServerRefusesWhileTheFlagStandsShowsItAgainToThatClient) {
    Open();
    // About 11.2 from the centre, where the flag stands.
    MoveTo(2, 5.0f, 10.0f);
    m_kOutput.Sent.clear();
    EXPECT_NE(Send(2, "{X2_2}"), nullptr) << "too far from the centre";
    // The flag is shown again to player 3, who sent the packet, and not to player 1, who drives
    // the bot.
    EXPECT_NE(Send(3, "{X3_1000000000}"), nullptr) << "not the bots' driver";
    EXPECT_EQ(m_kOutput.To(2, 'Z'), std::vector<std::string>{"{Z0}"});
    EXPECT_EQ(m_kOutput.To(3, 'Z'), std::vector<std::string>{"{Z0}"});
    EXPECT_TRUE(m_kOutput.To(1, 'Z').empty()) << "only the client that hid it";
    EXPECT_EQ(m_pMatch->Flags().State(), FlagStates::AtCentre);
}

TEST_F(ObjectivesTest, ACarrierWhoDiesOrLeavesDropsTheFlagWhichComesBackAfterTheDelay) {
    m_kRules.FlagRespawnSeconds = 2.0f;
    // With 50 health a single frostbolt, 114 in the power bonus test, kills the carrier.
    Open(GameplayTypes::WARSONG, [](std::vector<MatchHero>& kHeroes) { kHeroes[1].Status.Hp = 50; });
    MoveTo(2, 0.0f, 0.0f);
    ASSERT_EQ(Send(2, "{X2_2}"), nullptr);
    m_kOutput.Sent.clear();
    ASSERT_EQ(Send(1, "{s1_2_1_1.00$0.50$2.00_0_1.00$0.50$2.00}"), nullptr);
    Run(1.5f);
    ASSERT_EQ(Send(1, "{v1_1_2_1}"), nullptr);
    EXPECT_EQ(m_kOutput.Of(3, "9Y"), (std::vector<std::string>{"{92_2}", "{Y2_2}"})) << "the death, then the drop";
    EXPECT_EQ(m_pMatch->Flags().State(), FlagStates::Hidden);
    EXPECT_EQ(m_pMatch->Points(PlayerTeams::Blue), 0) << "deaths do not score in capture the flag";
    Run(2.0f);
    EXPECT_EQ(m_kOutput.To(3, 'Z'), std::vector<std::string>{"{Z0}"});

    // The second half repeats the drop with a carrier who leaves; it needs the flag that has just
    // come back.
    MoveTo(3, 0.0f, 0.0f);
    ASSERT_EQ(Send(3, "{X3_3}"), nullptr);
    m_kOutput.Sent.clear();
    m_pMatch->RemovePlayer(3, true);
    // The drop must be told before the departure, so that clients still know the hero when its
    // flag falls. A carrier of 0 means nobody holds it.
    EXPECT_EQ(m_kOutput.Of(1, "Yd"), (std::vector<std::string>{"{Y3_3}", "{d3}"}));
    EXPECT_EQ(m_pMatch->Flags().Carrier(), 0);
}

TEST_F(ObjectivesTest, OutsideCaptureTheFlagEveryFlagReportIsRefused) {
    Open(GameplayTypes::DEATHMATCH);
    MoveTo(1, 0.0f, 0.0f);
    // Cleared after the move so that the last check covers the two refusals alone: unlike in
    // capture the flag, a refused touch sends no Z back.
    m_kOutput.Sent.clear();
    EXPECT_NE(Send(1, "{X1_1}"), nullptr);
    EXPECT_NE(Send(1, "{W1_1}"), nullptr);
    EXPECT_TRUE(m_kOutput.Sent.empty());
}

}  // namespace
}  // namespace vornith::server::test
