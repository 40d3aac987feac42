/*
 * Steps heroes through a small world on a manual clock and checks where they stand, what they
 * report and which flags they carry. The fixture owns the world, a fake match context and a
 * component passed along with that context. A movement test makes heroes through the fixture,
 * orders a walk with Move, steps 0.01 s frames, then compares positions or the reports the fake
 * has collected. Heroes of one test share the fake, so its latency, mode and difficulty must be
 * set before the step that should show them. The team test needs no context and builds its own
 * world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/ClassData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "hero/HeroContext.h"

namespace vornith {
namespace {

// Seconds of the manual clock per Step. First-step positions are expected as speed times this, so
// speed 5 gives 0.05 units.
constexpr float FRAME = 0.01f;

// The match as a hero sees it, with the latency, mode and difficulty a test sets, keeping every MOVE it is asked
// to send.
class FakeMatch final : public HeroContext {
public:
    // One captured SendPosition call. Time and Position are read from the clock and the local hero
    // at that moment, X and Z are the arguments, so a test can compare what was sent with where
    // the hero stood.
    struct Report {
        float Time;
        engine::Vector3 Position;  // where the hero was when it reported
        float X, Z;
        int HeroID;
    };

    // Holds a reference to the clock, so the world that owns it must outlive this object.
    explicit FakeMatch(const engine::Time& kTime) : m_kTime(kTime) {}

    // Has to point at a hero before SendPosition is called, because that call reads the hero's
    // position through it.
    Hero* Local = nullptr;
    float Rtt = 0.0f;
    GameplayTypes Gameplay = GameplayTypes::DEATHMATCH;
    BotsDifficulties Difficulty = BotsDifficulties::EASY;
    bool GameEnded = false;
    std::vector<Report> Reports;

    Hero* LocalHero() const override { return Local; }
    Hero* GetRandomOpponent() const override { return nullptr; }
    float GetRTT() const override { return Rtt; }
    // Drops the height argument, and takes Position from Local whatever id is passed.
    void SendPosition(float fX, float, float fZ, int iHeroID) override {
        Reports.push_back({m_kTime.time, Local->transform().position(), fX, fZ, iHeroID});
    }
    GameplayTypes GetCurrentGameplay() const override { return Gameplay; }
    bool IsGameEnded() const override { return GameEnded; }
    BotsDifficulties GetBotsDifficulty() const override { return Difficulty; }
    const ClassData& GetClassData(HeroClasses) const override { return m_kClass; }
    // Returning the lower bound makes a draw the same in each run.
    float RandomRange(float fMin, float) override { return fMin; }
    void BlockInput(float) override {}
    bool IsDirectionalIndicatorShown() const override { return false; }
    bool IsDebugEnabled() const override { return false; }

private:
    const engine::Time& m_kTime;
    ClassData m_kClass;
};

class HeroMovementTest : public ::testing::Test {
protected:
    // The clock is switched to manual before the first step, so timing never depends on how fast
    // the test runs.
    HeroMovementTest() {
        m_kWorld.time().UseManualClock(FRAME);
        m_pOwner = m_kWorld.scene().CreateGameObject("Match")->AddComponent<engine::Component>();
    }

    // A hero in play at the origin with the given speed; remote unless bLocal.
    Hero& MakeHero(bool bLocal, float fMoveSpeed) {
        // Tests call this in loops, and earlier heroes stay in the scene and keep being stepped
        // beside the new one.
        engine::GameObject* object = m_kWorld.scene().CreateGameObject(bLocal ? "TheHero" : "User_23");
        m_kWorld.scene().CreateGameObject("HeroContainer", object);
        Hero* hero = object->AddComponent<Hero>();
        hero->SetContext(m_kMatch, *m_pOwner);
        // The hero gets its first frame before the values below are written, so start-up work in
        // that frame cannot replace them.
        m_kWorld.Step();
        hero->PlayerType = bLocal ? Hero::PlayerTypes::Player : Hero::PlayerTypes::Enemy;
        hero->HeroID = bLocal ? 7 : 23;
        hero->IsPlaying = true;
        hero->SetHpMax(100);
        hero->ForceSetHp(100);
        hero->MoveSpeed = fMoveSpeed;
        // Set last, so a later local hero takes over as the one the fake reports for.
        if (bLocal) m_kMatch.Local = hero;
        return *hero;
    }

    void StepSeconds(float fSeconds) {
        // Half a frame is taken off the limit so that rounding in the running sum cannot add a
        // step: 0.5 s gives 50 steps, not 51.
        for (float t = 0; t < fSeconds - FRAME / 2; t += FRAME) m_kWorld.Step();
    }

    engine::World m_kWorld;
    // Declared after the world because members are built in order and this one takes the world's
    // clock.
    FakeMatch m_kMatch{m_kWorld.time()};
    engine::Component* m_pOwner = nullptr;
};

// Pins the edge of the snap: 2.9 units are walked, exactly 3.0 is already a jump.
TEST_F(HeroMovementTest, ARemoteHeroSlidesUpToTheSnapDistanceAndJumpsFromIt) {
    struct Case {
        float Distance;
        bool Snaps;
    };
    for (const Case& c : {Case{2.9f, false}, Case{3.0f, true}, Case{12.0f, true}}) {
        Hero& hero = MakeHero(false, 5.0f);
        hero.Move(c.Distance, 0.0f, 0.0f, 40.0f);
        // Read before any step, so a jump has to happen inside Move itself, while a walk has not
        // begun.
        EXPECT_EQ(hero.transform().position().x, c.Snaps ? c.Distance : 0.0f) << c.Distance;
        m_kWorld.Step();
        const float expected = c.Snaps ? c.Distance : 5.0f * FRAME;
        EXPECT_NEAR(hero.transform().position().x, expected, 1e-4f) << c.Distance;
        // One second at speed 5 covers 5 units, enough for the 2.9 that the walking case needs.
        StepSeconds(1.0f);
        // A remote hero calls it arrived a little short, so that relayed jitter does not keep it stepping.
        EXPECT_NEAR(hero.transform().position().x, c.Distance, 0.18f) << "arrives, " << c.Distance;
        EXPECT_FALSE(hero.moving);
    }
}

// The fourth argument of Move is the sender's round trip in milliseconds. After one frame the two
// cases differ by 0.0200 against 0.0232 units, well apart at a tolerance of 0.0001.
TEST_F(HeroMovementTest, ARemoteHeroCatchesUpOnlyForALaggingSender) {
    struct Case {
        float Rtt;
        float Speed;
    };
    // 2.9 units at speed 2 take 1.45 s; a sender 0.2 s behind asks 2.9 / 1.25 = 2.32.
    for (const Case& c : {Case{40.0f, 2.0f}, Case{200.0f, 2.32f}}) {
        Hero& hero = MakeHero(false, 2.0f);
        hero.Move(2.9f, 0.0f, 0.0f, c.Rtt);
        m_kWorld.Step();
        EXPECT_NEAR(hero.transform().position().x, c.Speed * FRAME, 1e-4f) << c.Rtt;
    }
}

TEST_F(HeroMovementTest, ABotWalksAtItsDifficultysPaceAndAtNineTenthsInCaptureTheFlag) {
    struct Case {
        GameplayTypes Gameplay;
        BotsDifficulties Difficulty;
        float Factor;
    };
    // In WARSONG both the easiest and the hardest setting give 0.9, which shows that the mode
    // overrides the difficulty there. At speed 4 that is 0.036 units a frame, against 0.03 for
    // HARD in a deathmatch.
    for (const Case& c : {Case{GameplayTypes::DEATHMATCH, BotsDifficulties::HARD, 0.75f},
                          Case{GameplayTypes::WARSONG, BotsDifficulties::EASY, 0.9f},
                          Case{GameplayTypes::WARSONG, BotsDifficulties::ULTRA_HARD, 0.9f}}) {
        m_kMatch.Gameplay = c.Gameplay;
        m_kMatch.Difficulty = c.Difficulty;
        Hero& bot = MakeHero(false, 4.0f);
        bot.IsBot = true;
        // Two units stay under the snap distance of 3, so the bot has to walk. The round trip of
        // 500 is far beyond the 200 that makes a remote player's hero hurry.
        bot.Move(2.0f, 0.0f, 0.0f, 500.0f);
        m_kWorld.Step();
        EXPECT_NEAR(bot.transform().position().x, 4.0f * c.Factor * FRAME, 1e-4f) << "no catch-up for a bot";
    }
}

TEST_F(HeroMovementTest, NobodyMovesWhileFrozenStunnedRootedDeadOrOutOfPlay) {
    // The unary plus turns each lambda into a plain function pointer, which gives the list a
    // single element type.
    for (void (*hold)(Hero&) : {+[](Hero& h) { h.SetStunned(true); }, +[](Hero& h) { h.SetRooted(true); },
                                +[](Hero& h) { h.ForceSetHp(0); }, +[](Hero& h) { h.IsPlaying = false; }}) {
        Hero& hero = MakeHero(true, 5.0f);
        // The walk is ordered before the hold is applied, so this checks that a destination
        // already taken is not walked. Unhindered, 2 units at speed 5 would take 0.4 s of the 0.5
        // s stepped.
        hero.Move(2.0f, 0.0f, 0.0f, -1.0f);
        hold(hero);
        StepSeconds(0.5f);
        EXPECT_EQ(hero.transform().position().x, 0.0f);
    }
    Hero& frozen = MakeHero(true, 5.0f);
    // The order is reversed here: the hero is frozen first, and the later Move must not register.
    frozen.SetFrozen(true);
    frozen.Move(2.0f, 0.0f, 0.0f, -1.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(frozen.transform().position().x, 0.0f) << "a frozen hero takes no new destination";
}

TEST_F(HeroMovementTest, ALocalHeroWalksSlowerOnASlowConnection) {
    m_kMatch.Rtt = 150.0f;
    Hero& hero = MakeHero(true, 4.0f);
    // Local heroes are moved with -1 as the round trip; the latency that counts for them is the
    // fake's Rtt. At 150 the pace falls from 4 to 3, three quarters.
    hero.Move(2.0f, 0.0f, 0.0f, -1.0f);
    m_kWorld.Step();
    EXPECT_NEAR(hero.transform().position().x, 3.0f * FRAME, 1e-4f);
}

TEST_F(HeroMovementTest, AStandingLocalHeroReportsItsExactPlaceEveryIntervalPlusTheRoundTrip) {
    m_kMatch.Rtt = 100.0f;
    Hero& hero = MakeHero(true, 5.0f);
    hero.transform().SetPosition({1.25f, 0.0f, -3.5f});
    hero.StopMoving(true);
    StepSeconds(2.0f);
    // With 0.2 s between reports plus 0.1 s of round trip, two seconds hold six full gaps of 0.3
    // s, so five reports is a cautious floor.
    ASSERT_GE(m_kMatch.Reports.size(), 5u);
    for (size_t i = 0; i < m_kMatch.Reports.size(); ++i) {
        const FakeMatch::Report& report = m_kMatch.Reports[i];
        EXPECT_EQ(report.HeroID, 7);
        EXPECT_FLOAT_EQ(report.X, 1.25f);
        EXPECT_FLOAT_EQ(report.Z, -3.5f);
        if (i < 2) continue;  // the first interval has no round trip added yet
        const float interval = report.Time - m_kMatch.Reports[i - 1].Time;
        EXPECT_GT(interval, Hero::SEND_POSITION_RATE + 0.1f - 1e-4f);
        // A report can only go out on a frame, so a gap may run up to one frame over.
        EXPECT_LT(interval, Hero::SEND_POSITION_RATE + 0.1f + FRAME + 1e-4f);
    }
}

TEST_F(HeroMovementTest, AWalkingLocalHeroReportsWhereItWillBeOneRoundTripAndOneIntervalAhead) {
    m_kMatch.Rtt = 100.0f;
    Hero& hero = MakeHero(true, 5.0f);
    // Twenty units at speed 5 take 4 s, so the hero is still walking, with its goal well beyond
    // the 1.5 unit lead, when the test ends.
    hero.Move(0.0f, 0.0f, 20.0f, -1.0f);
    StepSeconds(1.5f);
    ASSERT_GE(m_kMatch.Reports.size(), 3u);
    for (const FakeMatch::Report& report : m_kMatch.Reports) {
        EXPECT_NEAR(report.X, 0.0f, 1e-4f);
        // Base speed 5 over 0.1 s of latency and one 0.2 s interval.
        EXPECT_NEAR(report.Z, report.Position.z + 1.5f, 1e-3f);
    }
}

TEST_F(HeroMovementTest, OnlyALivingLocalHeroInPlayReports) {
    MakeHero(false, 5.0f);
    Hero& local = MakeHero(true, 5.0f);
    local.IsPlaying = false;
    StepSeconds(1.0f);
    EXPECT_TRUE(m_kMatch.Reports.empty());
    // Play is switched back on so that zero health is the one reason left for silence in the
    // second half.
    local.IsPlaying = true;
    local.ForceSetHp(0);
    StepSeconds(1.0f);
    EXPECT_TRUE(m_kMatch.Reports.empty());
}

TEST_F(HeroMovementTest, TheTeleportPointIsEightUnitsAlongTheFacingWithTwoDecimals) {
    Hero& hero = MakeHero(true, 5.0f);
    hero.transform().SetPosition({1.0f, 0.0f, 2.0f});
    // The arguments are a point to look at, not a direction. From (1, 2) toward (1, -5) the facing
    // runs straight down z, so x stays 1 and z becomes 2 - 8 = -6.
    hero.RotateImmediately(1.0f, 0.0f, -5.0f);
    EXPECT_EQ(hero.GetTeleportFuturePos(), "1.00$0.00$-6.00");
}

// Two heroes with no team are enemies, even though their team values are equal. The check also
// holds IsEnemyOf to be the exact opposite of IsAlliedWith.
TEST(HeroTeamsTest, AlliesShareASetTeamAndEveryoneElseIsAnEnemy) {
    using Teams = PlayerTeams;
    struct Case {
        Teams A, B;
        bool Allied;
    };
    const Case cases[] = {{Teams::Blue, Teams::Blue, true},
                          {Teams::Red, Teams::Red, true},
                          {Teams::Blue, Teams::Red, false},
                          {Teams::None, Teams::None, false},
                          {Teams::None, Teams::Blue, false}};
    engine::World world;
    Hero* a = world.scene().CreateGameObject("A")->AddComponent<Hero>();
    Hero* b = world.scene().CreateGameObject("B")->AddComponent<Hero>();
    for (const Case& c : cases) {
        a->SetTeam(c.A);
        b->SetTeam(c.B);
        EXPECT_EQ(Hero::IsAlliedWith(*a, *b), c.Allied);
        EXPECT_EQ(Hero::IsEnemyOf(*a, *b), !c.Allied);
    }
}

// The server's numbers and the status text as STATUS_UPDATE brings them; a hero with speed and health can walk.
TEST_F(HeroMovementTest, StatusUpdatesSetHealthSpeedAndEveryFlag) {
    struct Case {
        const char* Status;
        bool Frozen, Stunned, Polymorph, Silenced, Rooted, Feared, Invisible;
        int Arcane;
    };
    // The first character is the frozen flag, the next six cover the other flags and the eighth is
    // the number of arcane charges. A flag counts as set for 2 as well as 1, and as clear for a
    // letter.
    const Case cases[] = {
        {"00000000", false, false, false, false, false, false, false, 0},
        {"10000003", true, false, false, false, false, false, false, 3},
        {"01111110", false, true, true, true, true, true, true, 0},
        {"2", true, false, false, false, false, false, false, 0},  // a short text sets only what it carries
        {"x0000000", false, false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // Made with speed 0 and 100 health, so the values checked below can only have come from
        // the update.
        Hero& hero = MakeHero(false, 0.0f);
        hero.UpdateStatus(900, 1000, 7, 5.0f, c.Status);
        EXPECT_EQ(hero.Hp(), 900) << c.Status;
        EXPECT_EQ(hero.HpMax(), 1000) << c.Status;
        EXPECT_EQ(hero.Mp(), 7) << c.Status;
        EXPECT_EQ(hero.MoveSpeed, 5.0f) << c.Status;
        EXPECT_EQ(hero.IsFrozen(), c.Frozen) << c.Status;
        EXPECT_EQ(hero.IsStunned(), c.Stunned) << c.Status;
        EXPECT_EQ(hero.IsPolymorph(), c.Polymorph) << c.Status;
        EXPECT_EQ(hero.IsSilenced(), c.Silenced) << c.Status;
        EXPECT_EQ(hero.IsRooted(), c.Rooted) << c.Status;
        EXPECT_EQ(hero.IsFeared(), c.Feared) << c.Status;
        EXPECT_EQ(hero.IsInvisible(), c.Invisible) << c.Status;
        EXPECT_EQ(hero.arcane_charges, c.Arcane) << c.Status;
    }

    Hero& walker = MakeHero(false, 0.0f);
    walker.ForceSetHp(0);
    walker.UpdateStatus(1000, 1000, 10, 5.0f, "00000000");
    EXPECT_TRUE(walker.CanMove()) << "the first status update lets a new hero move";
    walker.UpdateStatus(-20, 1000, 10, 5.0f, "00000000");
    EXPECT_EQ(walker.Hp(), 0) << "health never reads below zero";
    // Comes last because the fake is shared: once the match has ended, updates are ignored. The
    // one below differs from the previous in health, speed and the frozen flag, so a leak would
    // show in the checks on health or freezing.
    m_kMatch.GameEnded = true;
    walker.UpdateStatus(500, 1000, 10, 9.0f, "10000000");
    EXPECT_EQ(walker.Hp(), 0) << "nothing changes once the match has ended";
    EXPECT_FALSE(walker.IsFrozen());
}

}  // namespace
}  // namespace vornith
