/*
 * Tests how a match lets its bots cast from range reports sent by the player who drives them.
 * Begin starts a match, Report sends one report through OnCombat, Seconds advances simulated time
 * by ticking, and the recorded output collects the casts the bot starts. Reports have to be
 * repeated to keep a bot casting, so the tests alternate Report and Seconds.
 */
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "server/Content.h"
#include "server/Match.h"

namespace vornith::server::test {
namespace {

using T = MsgPacket::MsgTypes;

constexpr int32_t DRIVER = 1;
constexpr int32_t TEAMMATE = 2;
constexpr int32_t BOT = FIRST_BOT_ID;
constexpr int32_t FIREBOLT = static_cast<int32_t>(SkillTypes::FIREBOLT);

// Keeps only cast starts whose field 1, counted from 0, is the bot, and only the copy sent to
// DRIVER. A cast announced to two players is thus counted once.
class RecordedOutput : public MatchOutput {
public:
    void SendTo(int32_t iConnectionID, const MsgPacket& kPacket) override {
        if (iConnectionID == DRIVER && kPacket.Type == T::START_CAST && kPacket.GetInt(1) == BOT)
            BotCasts.push_back(kPacket.ToString());
    }
    std::vector<std::string> BotCasts;
};

MatchHero Hero(int32_t iID, PlayerTeams eTeam, bool bBot) {
    MatchHero hero;
    hero.Entry =
        RosterEntry{std::string("H").append(std::to_string(iID)), iID, HeroClasses::WIZARD, eTeam, 0, bBot ? -1 : 1};
    hero.IsBot = bBot;
    hero.Status = HeroStatus{iID, 1000, 1000, 1000, 5.0f, 0};
    hero.Equipped = {FIREBOLT};
    return hero;
}

// A player (1) against a bot whose only spell is a firebolt; with bWithTeammate a second player (2) beside the first,
// who then drives the bots.
class BotCastingTest : public ::testing::Test {
protected:
    // Without a teammate the match is given 0 as driver, yet it still accepts DRIVER's reports, as
    // the first test shows.
    void Begin(bool bWithTeammate) {
        std::vector<MatchHero> heroes{Hero(DRIVER, PlayerTeams::Blue, false), Hero(BOT, PlayerTeams::Red, true)};
        if (bWithTeammate) heroes.push_back(Hero(TEAMMATE, PlayerTeams::Blue, false));
        m_pMatch = std::make_unique<Match>(3, GameplayTypes::DEATHMATCH, "ArenaRuins", m_kContent, m_kMode, m_kRules,
                                           std::move(heroes), bWithTeammate ? DRIVER : 0, BotsDifficulties::EASY,
                                           m_kOutput, 11);
        m_pMatch->Start();
    }
    const char* Report(int32_t iSender, int iInRange) {
        // Sender, bot, target and the in-range flag, with DRIVER as the target. OnCombat returns
        // null for an accepted report, otherwise the reason it was dropped.
        const std::string text = std::to_string(iSender) + "_" + std::to_string(BOT) + "_" + std::to_string(DRIVER) +
                                 "_" + std::to_string(iInRange);
        return m_pMatch->OnCombat(iSender, MsgPacket(T::BOT_RANGE, text));
    }
    void Seconds(double fSeconds) {
        // Cuts to whole ticks; no real time is waited.
        for (int i = 0; i < static_cast<int>(fSeconds * TICKS_PER_SECOND); ++i) m_pMatch->Tick();
    }

    Content m_kContent = Content::Load(FixtureContentDir());
    ModeRules m_kMode{2, 99, 600};
    MatchRules m_kRules;
    RecordedOutput m_kOutput;
    // Declared last, so it is destroyed before the content, rules and output it was given.
    std::unique_ptr<Match> m_pMatch;
};

TEST_F(BotCastingTest, ABotCastsWhileItsDriverReportsItsTargetInReachAndStopsWhenTheReportsStop) {
    Begin(false);
    // Reports 2 s apart leave no gap, since one counts for about 3 s. Twelve seconds have room for
    // four decisions; asking for three leaves slack for when the first one falls.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Report(DRIVER, 1), nullptr);
        Seconds(2.0);
    }
    const size_t casts = m_kOutput.BotCasts.size();
    EXPECT_GE(casts, 3u) << "one decision every 3 s for an easy bot over 12 s of reports";
    for (const std::string& text : m_kOutput.BotCasts) EXPECT_NE(text.find("bxx"), std::string::npos) << text;
    EXPECT_NE(m_kOutput.BotCasts.front().find(std::string("_").append(std::to_string(DRIVER)).append("_")),
              std::string::npos)
        << "aimed at the reported target: " << m_kOutput.BotCasts.front();

    // The last report was 2 s ago: it counts for one more second at most, then nothing more starts.
    Seconds(1.5);
    const size_t afterTimeout = m_kOutput.BotCasts.size();
    EXPECT_LE(afterTimeout, casts + 1);
    Seconds(10.0);
    EXPECT_EQ(m_kOutput.BotCasts.size(), afterTimeout);
}

TEST_F(BotCastingTest, ATargetOutOfReachOrSightGetsNoCasts) {
    Begin(false);
    // Ten seconds cover several 3 s decisions, so an empty list is not just a lack of time.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Report(DRIVER, 0), nullptr);
        Seconds(2.0);
    }
    EXPECT_TRUE(m_kOutput.BotCasts.empty());
}

TEST_F(BotCastingTest, OnlyTheBotsDriverIsHeard) {
    Begin(true);
    EXPECT_STREQ(Report(TEAMMATE, 1), "not the bots' driver");
    Seconds(4.0);
    EXPECT_TRUE(m_kOutput.BotCasts.empty()) << "a dropped report starts nothing";

    EXPECT_EQ(Report(DRIVER, 1), nullptr);
    // After 4 s of waiting a decision is due, so the cast starts at once, and half a second is too
    // short for a second one.
    Seconds(0.5);
    EXPECT_EQ(m_kOutput.BotCasts.size(), 1u);
}

TEST_F(BotCastingTest, ReportsAboutAnythingButABotOfTheRoomAndItsFoeAreRefused) {
    Begin(false);
    // Takes the raw fields so that a test can send ones Report cannot build.
    const auto report = [&](const std::string& strFields) {
        return m_pMatch->OnCombat(DRIVER, MsgPacket(T::BOT_RANGE, strFields));
    };
    const std::string bot = std::to_string(BOT);
    // In turn: a target that is no number, a player named as the bot, the bot as its own target,
    // and an id no hero here has.
    EXPECT_STREQ(report("1_" + bot + "_x_1"), "malformed range report");
    EXPECT_STREQ(report("1_" + std::to_string(DRIVER) + "_" + bot + "_1"), "not a bot of this room");
    EXPECT_STREQ(report("1_" + bot + "_" + bot + "_1"), "not a foe of that bot");
    EXPECT_STREQ(report("1_" + bot + "_77_1"), "not a foe of that bot");
    Seconds(4.0);
    EXPECT_TRUE(m_kOutput.BotCasts.empty());
}

}  // namespace
}  // namespace vornith::server::test
