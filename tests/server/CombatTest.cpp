/*
 * Tests the combat rules of a match, from the numbers of a skill to kills, respawns and rounds.
 * Most tests open a match with four heroes, send packets as a client would, run simulated time and
 * compare the packets each player is sent with exact texts. A spell takes two packets: a cast,
 * which the server releases at once or when its bar is full, and then a hit, which must belong to
 * a release. Amounts are worked out by the server, so the expected texts follow from the shipped
 * skill numbers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RecordedOutput.h"
#include "ServerTestSupport.h"
#include "server/Combat.h"
#include "server/Content.h"
#include "server/Match.h"
#include "server/SkillNumbers.h"

namespace vornith::server::test {
namespace {

using ST = SkillStatTypes;
constexpr int32_t BOT = FIRST_BOT_ID;

// Of the shipped skills and configuration: "updmg" 8, "upheal" 8, "upabs" 10, "updur" 0.25, "upcd" 0.25, "gcd" 1,
// "pwxlv" 10, "mpreg" 5.
const SkillRecord& SkillOf(SkillTypes eSkill) { return *ShippedContent().FindSkill(static_cast<int32_t>(eSkill)); }

TEST(SkillStatRuleTest, RoundsHalvesToEvenAndCompoundsPercentages) {
    // A tie goes to the even neighbour, so 0.5 gives 0 while 1.5 gives 2. 2.4999 is no tie and
    // simply rounds down.
    for (const auto& [value, rounded] : std::vector<std::pair<double, double>>{
             {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {2.4999, 2.0}, {8.8, 9.0}}) {
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    }
    EXPECT_EQ(SkillStatAtLevel(ST::Damage, 100.0f, 10.0f, true, 3).Total, 121.0) << "100, then 110, then 121";
    // 10% of 121 is 12.1, rounded to 12.
    EXPECT_EQ(SkillStatAtLevel(ST::Damage, 100.0f, 10.0f, true, 3).Step, 12.0) << "the next level's growth";
    EXPECT_EQ(SkillStatAtLevel(ST::Damage, 25.0f, 10.0f, true, 2).Total, 27.0) << "2.5 rounds to 2";
    // Flat growth counts the levels above the first: 10 - 4 x 0.5 = 8 for a cooldown, and 10 + 4 x
    // 0.5 = 12 for damage below.
    EXPECT_EQ(SkillStatAtLevel(ST::Cooldown, 10.0f, 0.5f, false, 5).Total, 8.0) << "cooldowns shrink";
    EXPECT_EQ(SkillStatAtLevel(ST::Damage, 10.0f, 0.5f, false, 5).Total, 12.0);
    EXPECT_EQ(SkillStatAtLevel(ST::Damage, 100.0f, 10.0f, true, 0).Total, 100.0) << "no level reads as level 1";
    // Unlimited compounding over a billion levels would overflow to infinity.
    EXPECT_TRUE(std::isfinite(SkillStatAtLevel(ST::Damage, 100.0f, 8.0f, true, 1 << 30).Total)) << "bounded";
}

struct NumberCase {
    SkillTypes Skill;
    ST Stat;
    int32_t Level;
    // A double, as cast times such as 1.5 have fractions.
    double Expected;
};

TEST(SkillNumbersTest, ShippedSkillsAtLevelsGiveTheSpellScreensNumbers) {
    const SkillNumbers numbers(ShippedContent().Config());
    // Percentages apply to the total already rounded at the level before. Healing goes 260, 281,
    // 303, because 8% of 260 is 20.8 and 8% of 281 is 22.48.
    const NumberCase cases[] = {
        {SkillTypes::FIREBOLT, ST::Damage, 1, 110},
        {SkillTypes::FIREBOLT, ST::Damage, 2, 119},  // + round(8.8)
        {SkillTypes::FIREBOLT, ST::Damage, 3, 129},  // + round(9.52)
        {SkillTypes::HEAL, ST::Healing, 2, 281},
        {SkillTypes::HEAL, ST::Healing, 3, 303},                // + 21, + 22
        {SkillTypes::MAGIC_BARRIER, ST::AbsorbAmount, 3, 242},  // 200, 220, 242
        {SkillTypes::TELEPORT, ST::Cooldown, 5, 14},            // 15 - 4 x 0.25
        {SkillTypes::FREEZE, ST::Cooldown, 5, 14},              // no increase
        {SkillTypes::FREEZE, ST::FreezeDuration, 3, 3},         // 2.5 + 2 x 0.25
        {SkillTypes::FROSTBOLT, ST::FreezeChance, 4, 18},       // 15 + 3 x 1
        {SkillTypes::FROSTBOLT, ST::CastTime, 9, 1.5},
        {SkillTypes::FIREBOLT, ST::Cooldown, 3, 0},  // no such stat
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.Skill)) + " level " + std::to_string(c.Level));
        EXPECT_DOUBLE_EQ(numbers.Stat(SkillOf(c.Skill), c.Stat, c.Level), c.Expected);
    }
    EXPECT_EQ(SkillOf(SkillTypes::FIREBOLT).ManaCost, 20);
    // Spell power 58 at player level 1, 78 at level 3: 110 x 78 / 58 = 147.93.
    EXPECT_EQ(numbers.Amount(SkillOf(SkillTypes::FIREBOLT), ST::Damage, 1, 3), 148);
    // At player level 1 the factor is 58 / 58, so the skill's own number comes back.
    EXPECT_EQ(numbers.Amount(SkillOf(SkillTypes::FIREBOLT), ST::Damage, 1, 1), 110);
}

MatchHero Hero(int32_t iID, PlayerTeams eTeam, HeroClasses eClass, std::vector<SkillTypes> kSkills, bool bBot = false) {
    MatchHero hero;
    hero.Entry =
        RosterEntry{std::string("H").append(std::to_string(iID)), iID, eClass, eTeam, bBot ? 1 : 0, bBot ? -1 : 3};
    hero.IsBot = bBot;
    // Spell power 78 against 58 at level 1: damage and healing are 78 / 58 of the skills' numbers.
    hero.PlayerLevel = 3;
    hero.Status.HeroID = iID;
    hero.Status.Hp = hero.Status.HpMax = 1000;
    hero.Status.Mana = 100;
    hero.Status.Speed = 5.0f;
    // Equipped and owned are separate records, and a cast needs both. A refusal case clears the
    // levels alone to get "not owned".
    for (SkillTypes skill : kSkills) {
        hero.Equipped.push_back(static_cast<int32_t>(skill));
        hero.SkillLevels[static_cast<int32_t>(skill)] = 1;
    }
    return hero;
}

// Blue: 1 (a wizard, who drives the bot) and 3 (a priest); Red: 2 (a warlock) and a sorcerer bot.
class CombatTest : public ::testing::Test {
public:
    // Starts a fresh match in place of any earlier one. The change function edits the heroes
    // before the match takes them: h[0] is hero 1, h[1] is 2, h[2] is 3 and h[3] is the bot. The
    // mode and its rules are read here too, so a test must set them before calling.
    void Open(std::function<void(std::vector<MatchHero>&)> change = {}) {
        using S = SkillTypes;
        std::vector<MatchHero> heroes{
            Hero(1, PlayerTeams::Blue, HeroClasses::WIZARD,
                 {S::FROSTBOLT, S::ICE_LANCE, S::FREEZE, S::ICE_BARRIER, S::FROST_NOVA}),
            Hero(2, PlayerTeams::Red, HeroClasses::WARLOCK, {S::SHADOWBOLT, S::IMMOLATE, S::DRAIN_LIFE, S::FEAR}),
            Hero(3, PlayerTeams::Blue, HeroClasses::PRIEST, {S::FLASH_OF_LIGHT, S::HEAL, S::BOLT_OF_LIGHT}),
            Hero(BOT, PlayerTeams::Red, HeroClasses::SORCERER, {S::MAGIC_MISSILE, S::ARCANE_BLAST}, true)};
        if (change) change(heroes);
        m_pMatch = std::make_unique<Match>(7, m_eMode, "ArenaColosseum", ShippedContent(), m_kMode, m_kRules,
                                           std::move(heroes), 1, BotsDifficulties::EASY, m_kOutput);
        m_pMatch->Start();
        // Drops what the start itself announced, so tests see only the answers to their own
        // packets.
        m_kOutput.Sent.clear();
    }
    // Null means the packet was accepted; otherwise the text says why it was not.
    const char* Send(int32_t iSender, const std::string& strPacket) {
        return m_pMatch->OnCombat(iSender, MsgPacket(std::string_view(strPacket)));
    }
    void Run(float fSeconds) {
        // Rounds to the nearest tick, because a float such as 1.45 may land just under a whole
        // count and cutting would lose a tick.
        const long ticks = std::lround(fSeconds * TICKS_PER_SECOND);
        for (long i = 0; i < ticks; ++i) m_pMatch->Tick();
    }
    const MatchHero& HeroOf(int32_t iID) const {
        for (const MatchHero& hero : m_pMatch->Heroes()) {
            if (hero.Entry.HeroID == iID) return hero;
        }
        throw std::logic_error("no such hero");
    }

    GameplayTypes m_eMode = GameplayTypes::DEATHMATCH;
    ModeRules m_kMode{2, 3, 300, 2.0f};
    MatchRules m_kRules;
    RecordedOutput m_kOutput;
    std::unique_ptr<Match> m_pMatch;
};

// Three numbers joined by $. Cast uses the same point for both of its positions.
constexpr const char* AT = "1.00$0.50$2.00";

// Frostbolt from 1 at 2 gives "{s1_2_1_1.00$0.50$2.00_0_1.00$0.50$2.00}". A target of -1 stands
// for a cast without one.
std::string Cast(int32_t iCaster, int32_t iTarget, SkillTypes eSkill) {
    return "{s" + std::to_string(iCaster) + "_" + std::to_string(iTarget) + "_" +
           std::to_string(static_cast<int32_t>(eSkill)) + "_" + AT + "_0_" + AT + "}";
}

// Names the sender, the caster, the hero hit and the skill, as in "{v1_1_2_1}". It carries no
// damage, so a client cannot choose the amount.
std::string Hit(int32_t iSender, int32_t iCaster, int32_t iHit, SkillTypes eSkill) {
    return "{v" + std::to_string(iSender) + "_" + std::to_string(iCaster) + "_" + std::to_string(iHit) + "_" +
           std::to_string(static_cast<int32_t>(eSkill)) + "}";
}

TEST_F(CombatTest, ACastBarSpellOpensForAllGoesOffAfterItsTimeAndItsHitIsTheServers) {
    Open();
    ASSERT_EQ(Send(1, Cast(1, 2, SkillTypes::FROSTBOLT)), nullptr);
    // The server's own text adds the bar's length, 1.50 s.
    const std::string start = "{s1_1_2_1_1.50_1.00$0.50$2.00}";
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(m_kOutput.To(id, 's'), std::vector<std::string>{start});
    EXPECT_TRUE(m_kOutput.To(1, 'u').empty()) << "not before the bar is full";
    // The two runs add up to 1.5 s and pin the release to the last 0.05 s of the bar.
    Run(1.45f);
    EXPECT_TRUE(m_kOutput.To(1, 'u').empty());
    Run(0.05f);
    // Mana is spent at release: 100 - 18; no cooldown.
    const std::string end = "{u1_1_1_1_1.00$0.50$2.00_0_82_2_1_0.00}";
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(m_kOutput.To(id, 'u'), std::vector<std::string>{end});
    m_kOutput.Sent.clear();
    ASSERT_EQ(Send(1, Hit(1, 1, 2, SkillTypes::FROSTBOLT)), nullptr);
    const std::vector<std::string> hits = m_kOutput.To(3, 'v');
    ASSERT_EQ(hits.size(), 1u);
    // 114 damage leaves 1000 - 114 = 886 health.
    EXPECT_TRUE(hits[0] == "{v1_1_2_114_1_0_0.00_886_0000}") << hits[0];
    EXPECT_FALSE(m_kOutput.To(3, 'w').empty()) << "the hit hero's new health follows";
    EXPECT_NE(Send(1, Hit(1, 1, 2, SkillTypes::FROSTBOLT)), nullptr) << "one projectile, one hit";
}

TEST_F(CombatTest, AnInstantGoesOffAtOnceWithItsCooldownAndStopCastIsRelayedToTheOthers) {
    Open();
    ASSERT_EQ(Send(1, Cast(1, 2, SkillTypes::ICE_LANCE)), nullptr);
    EXPECT_TRUE(m_kOutput.To(2, 's').empty()) << "no bar for an instant";
    // The mana left is 88, and 4.00 is the cooldown that begins with the release.
    EXPECT_EQ(m_kOutput.To(2, 'u'), std::vector<std::string>{"{u1_1_1_4_1.00$0.50$2.00_0_88_2_1_4.00}"});
    ASSERT_EQ(Send(2, Cast(2, 1, SkillTypes::SHADOWBOLT)), nullptr);
    m_kOutput.Sent.clear();
    ASSERT_EQ(Send(2, "{t2}"), nullptr);
    EXPECT_EQ(m_kOutput.To(1, 't'), std::vector<std::string>{"{t2}"});
    // The sender already knows that it stopped, so the relay skips it.
    EXPECT_TRUE(m_kOutput.To(2, 't').empty());
    Run(2.0f);
    EXPECT_TRUE(m_kOutput.To(1, 'u').empty()) << "a stopped cast never goes off";
    // Mana is taken at release, so a stopped cast costs nothing.
    EXPECT_EQ(HeroOf(2).Status.Mana, 100);
    EXPECT_NE(Send(2, "{t2}"), nullptr) << "nothing left to stop";
}

// One way for a cast to fail. Setup edits the heroes before the match starts, while Before acts in
// the running match just ahead of the packet. Before gets the fixture from outside, which is why
// the members of CombatTest are public.
struct RefusalCase {
    const char* Name;
    std::function<void(std::vector<MatchHero>&)> Setup;
    std::function<void(CombatTest&)> Before;
    int32_t Sender;
    std::string Packet;
    const char* Reason;
};

TEST_F(CombatTest, EachCheckRefusesACastToTheCasterOnly) {
    using S = SkillTypes;
    const auto none = [](std::vector<MatchHero>&) {};
    const auto idle = [](CombatTest&) {};
    // Each case is meant to fail one check and pass those made before it, since the reason is
    // compared word for word. Mana of 10, for example, is below frostbolt's cost of 18.
    const RefusalCase cases[] = {
        {"not equipped", none, idle, 1, Cast(1, 2, S::FIREBOLT), "not equipped"},
        {"not owned", [](std::vector<MatchHero>& h) { h[0].SkillLevels.clear(); }, idle, 1, Cast(1, 2, S::FROSTBOLT),
         "not owned"},
        {"not enough mana", [](std::vector<MatchHero>& h) { h[0].Status.Mana = 10; }, idle, 1, Cast(1, 2, S::FROSTBOLT),
         "not enough mana"},
        {"dead", [](std::vector<MatchHero>& h) { h[0].Status.Hp = 0; }, idle, 1, Cast(1, 2, S::FROSTBOLT),
         "caster is dead"},
        {"cooldown", none,
         [](CombatTest& t) {
             t.Send(1, Cast(1, 2, S::ICE_LANCE));
             // Two seconds outlast the 1 s global cooldown but not the lance's own 4 s, so the
             // reason is "cooldown". The next case does not wait and tries another skill, which
             // leaves only the global cooldown to refuse it.
             t.Run(2.0f);
         },
         1, Cast(1, 2, S::ICE_LANCE), "cooldown"},
        {"global cooldown", none, [](CombatTest& t) { t.Send(1, Cast(1, 2, S::ICE_LANCE)); }, 1, Cast(1, 2, S::FREEZE),
         "global cooldown"},
        {"out of range", none,
         [](CombatTest& t) {
             // Puts the two heroes 14 apart, beyond frostbolt's reach.
             t.m_pMatch->OnMove(1, 0.0f, 0.0f, 0, {});
             t.m_pMatch->OnMove(2, 14.0f, 0.0f, 0, {});
         },
         1, Cast(1, 2, S::FROSTBOLT), "out of range"},
        {"crowd controlled", none,
         [](CombatTest& t) {
             // The warlock fears 1.
             t.Send(2, Cast(2, 1, S::FEAR));
             // Lets the bar of FEAR fill, as its hit needs a release.
             t.Run(1.5f);
             t.Send(2, Hit(2, 2, 1, S::FEAR));
         },
         1, Cast(1, 2, S::FROSTBOLT), "crowd controlled"},
        {"wrong side", none, idle, 1, Cast(1, 3, S::FROSTBOLT), "wrong side"},
        {"no target", none, idle, 1, Cast(1, -1, S::FROSTBOLT), "no target"},
        {"unknown skill", none, idle, 1, "{s1_2_77_1.00$0.50$2.00_0_1.00$0.50$2.00}", "unknown skill"},
        {"malformed aim", none, idle, 1, "{s1_2_1_1.00$x$2.00_0_1.00$0.50$2.00}", "malformed aim"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new match for each case, so no cooldown or status carries over.
        Open(c.Setup);
        c.Before(*this);
        m_kOutput.Sent.clear();
        const char* why = Send(c.Sender, c.Packet);
        ASSERT_NE(why, nullptr);
        EXPECT_STREQ(why, c.Reason);
        const std::vector<std::string> refusal = m_kOutput.To(1, 'u');
        ASSERT_EQ(refusal.size(), 1u);
        // The 0 in the third field marks a refusal, where a release has 1.
        EXPECT_EQ(refusal[0].rfind("{u1_1_0_", 0), 0u) << refusal[0];
        EXPECT_TRUE(m_kOutput.To(2, 'u').empty()) << "the others hear nothing";
        EXPECT_TRUE(m_kOutput.To(1, 's').empty());
    }
}

TEST_F(CombatTest, CastsFromOutsideTheRoomOrForAnothersHeroAreDropped) {
    Open();
    EXPECT_STREQ(Send(99, Cast(99, 2, SkillTypes::FROSTBOLT)), "not a player of this room");
    EXPECT_STREQ(Send(2, Cast(1, 2, SkillTypes::FROSTBOLT)), "not the caster's client");
    EXPECT_STREQ(Send(3, Cast(BOT, 1, SkillTypes::MAGIC_MISSILE)), "not the caster's client") << "3 drives no bot";
    // Unlike a refused cast, which is answered to its caster, these packets get no answer at all.
    EXPECT_TRUE(m_kOutput.Sent.empty());
    // The bot's own driver may cast for it: its texts are the placeholder.
    ASSERT_EQ(Send(1, Cast(BOT, 1, SkillTypes::MAGIC_MISSILE)), nullptr);
    // Mana falls from 100 to 85, and the cooldown is 3 s.
    EXPECT_EQ(m_kOutput.To(3, 'u'), std::vector<std::string>{"{u" + std::to_string(BOT) + "_" + std::to_string(BOT) +
                                                             "_1_26_bxx_bxx_85_1_1_3.00}"});
}

TEST_F(CombatTest, ForgedRepeatedAndLateHitsAreDropped) {
    Open();
    using S = SkillTypes;
    EXPECT_STREQ(Send(1, Hit(1, 1, 2, S::ICE_LANCE)), "no release it belongs to");
    ASSERT_EQ(Send(1, Cast(BOT, 1, S::MAGIC_MISSILE)), nullptr);
    // A dropped hit uses up nothing: both missiles can still land in the next two lines.
    EXPECT_STREQ(Send(3, Hit(3, BOT, 1, S::MAGIC_MISSILE)), "not the caster's client");
    EXPECT_EQ(Send(1, Hit(1, BOT, 1, S::MAGIC_MISSILE)), nullptr);
    EXPECT_EQ(Send(1, Hit(1, BOT, 3, S::MAGIC_MISSILE)), nullptr) << "the second missile may find another";
    EXPECT_STREQ(Send(1, Hit(1, BOT, 1, S::MAGIC_MISSILE)), "no release it belongs to") << "two missiles only";
    // The charge is on the hero that was hit. One missile reached hero 1, and the dropped third
    // hit added nothing.
    EXPECT_EQ(HeroOf(1).Combat.ArcaneCharges, 1);

    Run(1.0f);
    // An area spell is cast without a target. Its one release then accepts several heroes, each of
    // them once, and foes only.
    ASSERT_EQ(Send(1, Cast(1, -1, S::FROST_NOVA)), nullptr);
    EXPECT_EQ(Send(1, Hit(1, 1, 2, S::FROST_NOVA)), nullptr);
    EXPECT_EQ(Send(1, Hit(1, 1, BOT, S::FROST_NOVA)), nullptr);
    EXPECT_STREQ(Send(1, Hit(1, 1, 2, S::FROST_NOVA)), "no release it belongs to") << "an area takes a hero once";
    EXPECT_STREQ(Send(1, Hit(1, 1, 3, S::FROST_NOVA)), "not an enemy");
    EXPECT_STREQ(Send(2, Hit(2, 1, 3, S::FROST_NOVA)), "not the caster's client");

    // Lets the 1 s global cooldown from the nova pass, or the lance would be refused.
    Run(1.0f);
    ASSERT_EQ(Send(1, Cast(1, 2, S::ICE_LANCE)), nullptr);
    // A hit counts only within the window after its release; this goes just past the end.
    Run(m_kRules.HitWindowSeconds + 0.1f);
    EXPECT_STREQ(Send(1, Hit(1, 1, 2, S::ICE_LANCE)), "no release it belongs to") << "too late";
}

TEST_F(CombatTest, CrowdControlCancelsACastAndStatusesLastTheirTime) {
    Open();
    // The warlock must still be casting when the freeze lands, so no time is run in between.
    ASSERT_EQ(Send(2, Cast(2, 1, SkillTypes::SHADOWBOLT)), nullptr);
    m_kOutput.Sent.clear();
    ASSERT_EQ(Send(1, Cast(1, 2, SkillTypes::FREEZE)), nullptr);
    // FREEZE is the server's own: 40 x 78 / 58 damage and 2.5 s of frost, announced at release.
    EXPECT_EQ(m_kOutput.To(3, 'v'), std::vector<std::string>{"{v1_1_2_54_2_0_0.00_946_0000}"});
    // The others see the cast stop as if hero 2 had stopped it, while hero 2 gets a refusal for
    // skill 18.
    EXPECT_EQ(m_kOutput.To(1, 't'), std::vector<std::string>{"{t2}"});
    const std::vector<std::string> refused = m_kOutput.To(2, 'u');
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.back().rfind("{u2_2_0_18_", 0), 0u) << "the caster's bar closes";
    // The first digit of the first group is the frost. It is checked after 2.45 s and again after
    // 2.5 s to pin its length.
    EXPECT_EQ(m_kOutput.LastStatus(3, 2), "{w2_10000000_00000");
    Run(2.45f);
    EXPECT_EQ(m_kOutput.LastStatus(3, 2), "{w2_10000000_00000");
    Run(0.05f);
    EXPECT_EQ(m_kOutput.LastStatus(3, 2), "{w2_00000000_00000") << "the frost has thawed";
}

TEST_F(CombatTest, ShieldsAbsorbDamageAndTheIceBarrierBurstsIntoAFrostNova) {
    Open();
    ASSERT_EQ(Send(1, Cast(1, -1, SkillTypes::ICE_BARRIER)), nullptr);
    // The barrier shows in the second group of digits, as 00010.
    EXPECT_EQ(m_kOutput.LastStatus(3, 1), "{w1_00000000_00010");
    ASSERT_EQ(Send(2, Cast(2, 1, SkillTypes::SHADOWBOLT)), nullptr);
    Run(1.7f);
    m_kOutput.Sent.clear();
    ASSERT_EQ(Send(2, Hit(2, 2, 1, SkillTypes::SHADOWBOLT)), nullptr);
    // No damage gets through. The 161 absorbed appear as a negative amount, and health stays at
    // 1000.
    EXPECT_EQ(m_kOutput.To(3, 'v'), std::vector<std::string>{"{v2_2_1_0_18_-161_0.00_1000_0010}"});
    Run(10.0f);
    EXPECT_EQ(m_kOutput.LastStatus(3, 1), "{w1_00000000_00000") << "the barrier ran out";
    // Hero 1 never cast FROST_NOVA here. The end of the barrier opens a release of it, and without
    // that this hit would be dropped.
    EXPECT_EQ(Send(1, Hit(1, 1, 2, SkillTypes::FROST_NOVA)), nullptr) << "its burst hits around the owner";
}

TEST_F(CombatTest, AKillScoresAndTheVictimRespawnsOnlyWhenItsTimeIsUp) {
    // Leaves hero 2 less health than one lance takes away.
    Open([](std::vector<MatchHero>& h) { h[1].Status.Hp = 50; });
    ASSERT_EQ(Send(1, Cast(1, 2, SkillTypes::ICE_LANCE)), nullptr);
    m_kOutput.Sent.clear();
    ASSERT_EQ(Send(1, Hit(1, 1, 2, SkillTypes::ICE_LANCE)), nullptr);
    // The damage is cut to the 50 health that was left, which leaves 0.
    EXPECT_EQ(m_kOutput.To(3, 'v'), std::vector<std::string>{"{v1_1_2_50_4_0_0.00_0_0000}"}) << "no overkill";
    EXPECT_EQ(m_kOutput.To(3, '9'), std::vector<std::string>{"{92_2}"});
    EXPECT_EQ(HeroOf(1).Combat.Kills, 1);
    EXPECT_EQ(HeroOf(2).Combat.Deaths, 1);
    // Being ahead already counts as a win here, although the match is still undecided.
    EXPECT_EQ(m_pMatch->ResultFor(HeroOf(1), false), GameResultsTypes::win) << "Blue scored";
    EXPECT_FALSE(m_pMatch->Decided());

    m_kOutput.Sent.clear();
    EXPECT_STREQ(Send(2, "{z2}"), "too early to respawn");
    // Only the hero that asked hears the refusal, again with a 0 after its id.
    EXPECT_EQ(m_kOutput.To(2, 'z'), std::vector<std::string>{"{z2_0_0}"});
    EXPECT_TRUE(m_kOutput.To(1, 'z').empty());
    Run(2.0f);
    // The countdown in whole seconds on each change and each whole second, then a negative value once the hero may
    // come back.
    std::vector<std::string> left;
    for (const std::string& status : m_kOutput.To(2, 'w')) {
        // Fields count from 0, so 7 is the one after the speed.
        if (status.rfind("{w2_", 0) == 0) left.push_back(MsgPacket(std::string_view(status)).GetField(7));
    }
    EXPECT_EQ(left, (std::vector<std::string>{"1", "1", "0", "-1"}));
    // The countdown is over, but a player's hero stays dead until its client asks to respawn.
    EXPECT_STREQ(Send(1, Cast(1, 2, SkillTypes::FROSTBOLT)), "target is dead");
    m_kOutput.Sent.clear();
    ASSERT_EQ(Send(2, "{z2}"), nullptr);
    EXPECT_EQ(m_kOutput.To(1, 'z'), std::vector<std::string>{"{z2_1_0}"});
    // Health and mana are full again, and the countdown field is back to 0.
    EXPECT_EQ(m_kOutput.To(1, 'w').back(), "{w2_00000000_00000_1000_1000_100_5.00_0_0}");
}

TEST_F(CombatTest, BotsRespawnUnaskedAndTheWinningKillDecidesTheMatch) {
    // Set before Open, which hands the rules to the match.
    m_kMode.PointsToWin = 2;
    Open([](std::vector<MatchHero>& h) {
        h[1].Status.Hp = 10;
        h[3].Status.Hp = 10;
    });
    ASSERT_EQ(Send(1, Cast(1, -1, SkillTypes::FROST_NOVA)), nullptr);
    ASSERT_EQ(Send(1, Hit(1, 1, BOT, SkillTypes::FROST_NOVA)), nullptr);
    EXPECT_FALSE(m_pMatch->Decided());
    m_kOutput.Sent.clear();
    // Brings the bot back without any request, and also lets the global cooldown pass for the
    // lance below.
    Run(2.0f);
    EXPECT_EQ(m_kOutput.To(1, 'z'), std::vector<std::string>{"{z" + std::to_string(BOT) + "_1_1}"});
    EXPECT_TRUE(m_kOutput.To(1, 'w').size() >= 4u);
    ASSERT_EQ(Send(1, Cast(1, 2, SkillTypes::ICE_LANCE)), nullptr);
    ASSERT_EQ(Send(1, Hit(1, 1, 2, SkillTypes::ICE_LANCE)), nullptr);
    EXPECT_TRUE(m_pMatch->Decided()) << "the second kill wins";
    // Tick returns true once the match is decided.
    EXPECT_TRUE(m_pMatch->Tick());
}

TEST_F(CombatTest, ADuelStartsANewRoundForBothHeroesByItself) {
    m_eMode = GameplayTypes::DUEL;
    Open([](std::vector<MatchHero>& h) { h[1].Status.Hp = 10; });
    ASSERT_EQ(Send(1, Cast(1, 2, SkillTypes::ICE_LANCE)), nullptr);
    ASSERT_EQ(Send(1, Hit(1, 1, 2, SkillTypes::ICE_LANCE)), nullptr);
    EXPECT_STREQ(Send(2, "{z2}"), "a duel respawns its heroes itself");
    m_kOutput.Sent.clear();
    Run(2.0f);
    const std::vector<std::string> respawns = m_kOutput.To(3, 'z');
    // Only hero 2 died, yet all four respawn, since a new round resets everyone.
    EXPECT_EQ(respawns.size(), 4u) << "every hero of the room starts the round";
    EXPECT_EQ(HeroOf(2).Status.Hp, 1000);
}

TEST_F(CombatTest, HealingAndDamageOverTimeTickEverySecond) {
    Open();
    // The burn needs no hit packet from the client. Its first announcement falls before the clear,
    // so the three below are the ticks at 1, 2 and 3 s.
    ASSERT_EQ(Send(2, Cast(2, 1, SkillTypes::IMMOLATE)), nullptr);
    m_kOutput.Sent.clear();
    Run(3.0f);
    // 25 x 78 / 58 = 33.6 a second for 8 s, announced with the spell's own hit.
    EXPECT_EQ(m_kOutput.To(3, 'v'),
              (std::vector<std::string>{"{v2_2_1_34_25_0_0.00_966_0000}", "{v2_2_1_34_25_0_0.00_932_0000}",
                                        "{v2_2_1_34_25_0_0.00_898_0000}"}));
    ASSERT_EQ(Send(3, Cast(3, 1, SkillTypes::HEAL)), nullptr);
    Run(2.0f);
    // Released before that second's burn: 350 healing, capped at the 136 missing after one more burn.
    const std::vector<std::string> hits = m_kOutput.To(3, 'v');
    // The fourth burn takes 898 to 864, so 136 is missing and the heal restores exactly that. It
    // is searched for because burns surround it.
    EXPECT_NE(std::find(hits.begin(), hits.end(), "{v3_3_1_0_20_136_0.00_1000_0000}"), hits.end());
    // The fifth burn comes after the heal: 1000 - 34 = 966.
    EXPECT_EQ(hits.back(), "{v2_2_1_34_25_0_0.00_966_0000}");
}

}  // namespace
}  // namespace vornith::server::test
