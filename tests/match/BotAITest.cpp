#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "MatchFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "hero/WallSlide.h"
#include "match/GameScene.h"

namespace vornith::matchtest {
namespace {

constexpr int BOT_A = 901;
constexpr int BOT_B = 902;
constexpr int ANN = 24;
constexpr int MERLIN = 7;
constexpr const char* FIX_WALL_LOG = "!!!!!!!!!!!!!! fixing wall stuck checking another pos";

// Merlin (7) and Ann (24) on Blue against the bots 901 and 902 on Red; iMode and the bot controller vary.
std::string MatchStart(int iMode, int iController, const char* szMap = "ArenaRuins") {
    return "{l7_42_" + std::to_string(iMode) + "_Merlin$7$2$44$0$5|Ann$24$1$44$1$3|Aldric$901$1$66$0$-1|" +
           "Brynn$902$3$66$1$-1|_3_" + szMap + "_" + std::to_string(iController) + "_0}";
}

class BotAITest : public MatchTest {
protected:
    void BuildScene() override {
        m_pWorld->AddService<engine::Physics>(*m_pWorld);
        GameScene::NameLayers();
        MatchTest::BuildScene();
        m_pWorld->scene().RegisterTemplate(std::string(Session::HERO_PREFAB),
                                           [](engine::Scene& kScene, engine::GameObject* pParent) {
                                               // A body on the hero layer, as sight rays need it.
                                               return BuildTestHero(kScene, pParent, true);
                                           });
    }

    // In the match with every hero alive and able to walk, Merlin at the centre and everyone else far away.
    void Begin(int iMode, int iController = 0, const char* szMap = "ArenaRuins") {
        LoginAsMerlin();
        StartMatch(MatchStart(iMode, iController, szMap));
        // The new heroes start (and revive, facing their foe) on their first frame.
        Frame();
        Player().ForceSetHp(100);
        Put(Player(), {0, 0, 0});
        float fFar = 30.0f;
        for (Hero* hero : Heroes()) {
            hero->SetHpMax(100);
            hero->ForceSetHp(100);
            hero->MoveSpeed = 5.0f;
            Put(*hero, {fFar, 0, fFar});
            fFar += 10.0f;
        }
    }

    Hero& HeroWithID(int iID) { return *TheMatch().GetHero(iID); }

    void Put(Hero& kHero, engine::Vector3 kAt) {
        kHero.transform().SetPosition(kAt);
        kHero.m_kDestination = kAt;
        kHero.botMovePos = kAt;
        m_pWorld->GetService<engine::Physics>().SyncTransforms();
    }

    void Wall(engine::Vector3 kAt, engine::Vector3 kSize) {
        engine::GameObject* wall = m_pWorld->scene().CreateGameObject("Wall");
        wall->layer = GameScene::OBSTACLE_LAYER;
        wall->transform().SetPosition(kAt);
        wall->AddComponent<engine::BoxCollider>()->size = kSize;
        m_pWorld->GetService<engine::Physics>().SyncTransforms();
    }

    engine::GameObject* WaypointAt(engine::Vector3 kAt) {
        engine::GameObject* point = m_pWorld->scene().CreateGameObject("Waypoint");
        point->layer = GameScene::WAYPOINTS_LAYER;
        point->transform().SetPosition(kAt);
        point->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        m_pWorld->GetService<engine::Physics>().SyncTransforms();
        return point;
    }

    void Face(Hero& kHero, engine::Vector3 kToward) {
        kHero.HeroContainer->transform().SetRotation(engine::Quaternion::LookRotation(kToward));
    }

    // The range reports written so far about one bot.
    std::vector<std::string> RangeReports(int iBotID) {
        std::vector<std::string> reports;
        for (const std::string& text : Sent('M'))
            if (text.rfind("{M7_" + std::to_string(iBotID) + "_", 0) == 0) reports.push_back(text);
        return reports;
    }
    // Waits (without stepping) until the peer holds at least iCount reports about the bot; they are written at once.
    void WaitForReports(int iBotID, size_t iCount) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (RangeReports(iBotID).size() < iCount && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

TEST_F(BotAITest, InADuelEveryBotTargetsTheLocalHeroAtOnce) {
    Begin(6);
    Frame();
    EXPECT_EQ(HeroWithID(BOT_A).m_pTarget.Get(), &Player());
    EXPECT_EQ(HeroWithID(BOT_B).m_pTarget.Get(), &Player());
}

TEST_F(BotAITest, InATeamModeABotPicksAmongLivingEnemiesOnly) {
    Begin(7);
    Hero& bot = HeroWithID(BOT_A);
    std::set<Hero*> picked;
    for (int i = 0; i < 40; ++i) {
        bot.m_pTarget.Reset();
        Frame();
        picked.insert(bot.m_pTarget.Get());
    }
    EXPECT_EQ(picked, (std::set<Hero*>{&Player(), &HeroWithID(ANN)})) << "never its teammate, both enemies in turn";

    HeroWithID(ANN).ForceSetHp(0);
    for (int i = 0; i < 20; ++i) {
        bot.m_pTarget.Reset();
        Frame();
        EXPECT_EQ(bot.m_pTarget.Get(), &Player()) << "a dead enemy is no candidate";
    }
}

TEST_F(BotAITest, RangeReportsGoOutAtOnceThenEveryTwoSecondsWithReachAndSight) {
    struct Case {
        const char* Name;
        engine::Vector3 BotAt;
        bool WallBetween;
        const char* Flag;
    };
    const Case CASES[] = {
        {"close and in sight", {0, 0, 3}, false, "_1}"},
        {"in sight but beyond reach", {0, 0, 9}, false, "_0}"},
        {"close behind a wall", {0, 0, 3}, true, "_0}"},
    };
    Begin(6);
    Hero& bot = HeroWithID(BOT_A);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.Name);
        engine::GameObject* wall = nullptr;
        if (c.WallBetween) {
            Wall({0, 1.5f, 1.5f}, {3, 3, 0.3f});
            wall = m_pWorld->scene().Find("Wall");
        }
        Put(bot, c.BotAt);
        bot.sendRangeTimer = 2.5f;
        const size_t iBefore = RangeReports(BOT_A).size();
        Frames(6.5f);
        WaitForReports(BOT_A, iBefore + 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::vector<std::string> reports = RangeReports(BOT_A);
        ASSERT_EQ(reports.size() - iBefore, 4u) << "at once, then after 2, 4 and 6 s";
        EXPECT_EQ(reports.back(), "{M7_901_7" + std::string(c.Flag));
        if (wall) m_pWorld->scene().DestroyImmediate(wall);
        m_pWorld->GetService<engine::Physics>().SyncTransforms();
    }
}

struct ControllerCase {
    const char* Name;
    int Controller;
    bool Drives;
};

class BotControllerTest : public BotAITest, public ::testing::WithParamInterface<ControllerCase> {};

INSTANTIATE_TEST_SUITE_P(Controllers, BotControllerTest,
                         ::testing::Values(ControllerCase{"NoController", 0, true},
                                           ControllerCase{"ThisClient", MERLIN, true},
                                           ControllerCase{"ATeammate", ANN, false}),
                         [](const auto& kInfo) { return std::string(kInfo.param.Name); });

TEST_P(BotControllerTest, OnlyTheBotControllerDrivesTheBots) {
    const ControllerCase& c = GetParam();
    {
        Begin(6, c.Controller);
        Hero& bot = HeroWithID(BOT_A);
        const engine::Vector3 start = bot.transform().position();
        WaypointAt(start + engine::Vector3{3, 0, 0});
        Frames(5.0f);
        Sync();
        EXPECT_EQ(!RangeReports(BOT_A).empty(), c.Drives);
        EXPECT_EQ(bot.m_pTarget.Get() != nullptr, c.Drives) << "a bot it does not drive only stands";
        EXPECT_EQ(engine::Vector3::Distance(bot.transform().position(), start) < 0.01f, !c.Drives);
    }
}

TEST_F(BotAITest, ABotFacingAWallPicksANewWaypointWithinItsCheckPeriod) {
    struct Case {
        const char* Name;
        bool HasFlag;
        float Period;
    };
    const Case CASES[] = {{"free", false, 0.6f}, {"carrying the flag", true, 1.5f}};
    Begin(6);
    Hero& bot = HeroWithID(BOT_A);
    Put(bot, {0, 0, 12});
    Wall({0, 1.5f, 13}, {3, 3, 0.3f});
    Face(bot, {0, 0, 1});
    Frame();
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.Name);
        bot.HasFlag = c.HasFlag;
        bot.obstaclesCheckTimer = 0.0f;
        const auto count = [&] {
            const std::vector<std::string> lines = LogLines();
            return std::count(lines.begin(), lines.end(), FIX_WALL_LOG);
        };
        const auto before = count();
        Frames(c.Period - 0.1f);
        EXPECT_EQ(count(), before) << "not before the period";
        Frames(0.2f);
        EXPECT_EQ(count(), before + 1);
    }
}

// Walls stop a bot as they stop the local hero; the bot does not stand pressing on one but heads elsewhere.
TEST_F(BotAITest, ABotWalkingIntoAWallStopsAtItAndTurnsAway) {
    Begin(6);
    Hero& bot = HeroWithID(BOT_A);
    Put(bot, {0, 0, 10});
    Wall({0, 1.5f, 12}, {3, 3, 0.3f});
    const engine::Vector3 waypoint{-3, 0, 8};
    WaypointAt(waypoint);
    const engine::Vector3 behind{0, 0, 16};
    bot.botMovePos = behind;
    bot.m_kDestination = behind;
    bot.botMoveTimer = bot.world().time().time;
    bot.botMoveTimeout = 10.0f;
    // In sight of Merlin, so it does not go looking for a cast position on the way.
    bot.lastCanSee = true;
    bot.sendRangeTimer = 0.0f;
    bot.botStandStillDuration = 0.0f;
    bot.obstaclesCheckTimer = 0.0f;
    const float fFace = 12.0f - 0.15f;
    float fNearest = fFace;
    for (int i = 0; i < 90; ++i) {
        Frame();
        const float fZ = bot.transform().position().z;
        ASSERT_LE(fZ, fFace - WallSlide::RADIUS + 0.01f) << "never into the wall";
        fNearest = std::min(fNearest, fFace - fZ);
    }
    EXPECT_LT(fNearest, WallSlide::RADIUS + 0.05f) << "it did reach the wall";
    EXPECT_LT(engine::Vector3::Distance(bot.botMovePos, waypoint), 1.0f) << "heading for the waypoint instead";
    EXPECT_LT(engine::Vector3::Distance(bot.transform().position(), waypoint), 3.0f) << "and on its way";
}

struct CastPositionCase {
    const char* Name;
    float BotDistance;
    bool MovesToClearLine;
};

class BotCastPositionTest : public BotAITest, public ::testing::WithParamInterface<CastPositionCase> {};

INSTANTIATE_TEST_SUITE_P(Distances, BotCastPositionTest,
                         ::testing::Values(CastPositionCase{"FiveUnitsAway", 5.0f, true},
                                           CastPositionCase{"SevenUnitsAway", 7.0f, false}),
                         [](const auto& kInfo) { return std::string(kInfo.param.Name); });

// Merlin at the centre, a wall across the line to the bot, and one waypoint beside Merlin with a clear line to him
// (beyond the bot's own walking radius, so only the search for a clear line leads there).
TEST_P(BotCastPositionTest, ABotThatCannotSeeItsTargetMovesToAWaypointWithAClearLineOnlyWhenClose) {
    const CastPositionCase& c = GetParam();
    {
        Begin(6);
        Wall({0, 1.5f, 2.5f}, {2, 3, 0.3f});
        const engine::Vector3 clear{3, 0, -1};
        WaypointAt(clear);
        Hero& bot = HeroWithID(BOT_A);
        Put(bot, {0, 0, c.BotDistance});
        bool bHeadedForClearLine = false;
        for (int i = 0; i < 60; ++i) {
            Frame();
            const engine::Vector3 goal = bot.botMovePos;
            if (std::abs(goal.x - clear.x) <= 0.5f && std::abs(goal.z - clear.z) <= 0.5f) bHeadedForClearLine = true;
        }
        EXPECT_EQ(bHeadedForClearLine, c.MovesToClearLine);
    }
}

constexpr int WARSONG = 8;

// Capture the flag on ArenaFlags as the maps ship it: the centre flag's trigger at the origin and the bases'
// triggers, Blue at (0, 0, -12) and Red at (0, 0, 12), all on the obstacle layer. The bots play for Red.
class BotFlagTest : public BotAITest {
protected:
    static constexpr engine::Vector3 RED_BASE{0, 0, 12};

    void BuildScene() override {
        BotAITest::BuildScene();
        AddFlagZones();
    }

    // The flag match with the flag standing at the centre and the players far off in a corner.
    void BeginWithFlag(int iController) {
        Begin(WARSONG, iController, "ArenaFlags");
        Put(Player(), {-30, 0, -30});
        Put(HeroWithID(ANN), {-34, 0, -30});
        Put(HeroWithID(BOT_B), {30, 0, 30});
        ASSERT_TRUE(SendAndStepUntil("{Z0}", [&] { return Active("CenterFlag"); }));
    }

    // Steps until the client logs that line, at most fSeconds of game time. What it sends then reaches the peer
    // a moment later, however busy the machine.
    bool FramesUntilLogged(const std::string& strLine, float fSeconds) {
        for (float t = 0; t < fSeconds; t += FRAME) {
            Frame();
            if (Logged(strLine)) return true;
        }
        return false;
    }

    // Everything queued before has reached the peer once a marker queued after it has: the queue keeps its order.
    void Flush() {
        const size_t iMarks = Sent('x').size();
        m_pManager->Client()->SendToServer(MsgPacket(MsgPacket::MsgTypes::MONITOR_DATA, "flush"));
        EXPECT_TRUE(StepUntil([&] {
            m_pManager->Client()->ReceivedPang();
            return Sent('x').size() > iMarks;
        }));
    }
};

TEST_F(BotFlagTest, ABotWalksToTheStandingFlagTakesItCarriesItHomeAndCaptures) {
    BeginWithFlag(MERLIN);
    Hero& bot = HeroWithID(BOT_A);
    Put(bot, {6, 0, 0});
    // Waypoints from the enemy's side of the flag to the bot's own base, each within a walk of the next.
    for (const float fZ : {-4.0f, 0.0f, 4.0f, 8.0f}) WaypointAt({0, 0, fZ});
    bot.botMoveTimeout = 0.0f;

    ASSERT_TRUE(FramesUntilLogged("SendFlagTaken", 5.0f)) << "in sight of the flag, the bot walks onto it";
    ASSERT_TRUE(WaitForSent('X', 1));
    EXPECT_EQ(Sent('X'), std::vector<std::string>{"{X7_901}"});
    EXPECT_FALSE(Active("CenterFlag"));

    ASSERT_TRUE(SendAndStepUntil("{X901_901}", [&] { return bot.HasFlag; }));
    // The goal it chose before it carried may still stand; every goal chosen since leads home.
    const float fTakenZ = bot.transform().position().z;
    const engine::Vector3 before = bot.botMovePos;
    float fLowestGoal = fTakenZ;
    // The capture is judged where the bot stood when it sent it: the packet reaches the peer a moment later.
    for (float t = 0; t < 15.0f && !Logged("SendFlagCaptured"); t += FRAME) {
        Frame();
        if (engine::Vector3::Distance(bot.botMovePos, before) > 0.01f)
            fLowestGoal = std::min(fLowestGoal, bot.botMovePos.z);
    }
    const engine::Vector3 capturedAt = bot.transform().position();
    ASSERT_TRUE(WaitForSent('W', 1)) << "carried home, the flag is captured";
    EXPECT_EQ(Sent('W'), std::vector<std::string>{"{W7_901}"});
    EXPECT_LT(engine::Vector3::Distance(capturedAt, RED_BASE), 2.5f);
    EXPECT_GT(fLowestGoal, fTakenZ - 0.6f) << "the carrier never heads toward the enemy's base";
    EXPECT_TRUE(Logged("Aldric wanna cap flag..."));
}

TEST_F(BotFlagTest, ABotSeekingTheFlagOutOfSightHeadsForTheWaypointNearestIt) {
    BeginWithFlag(MERLIN);
    Hero& bot = HeroWithID(BOT_A);
    Put(bot, {14, 0, 0});
    // Both within the bot's reach: one toward the flag, and one nearer the bot itself.
    const engine::Vector3 towardFlag{11, 0, 0};
    const engine::Vector3 nearBot{14, 0, -2.5f};
    WaypointAt(towardFlag);
    WaypointAt(nearBot);
    int iSought = 0;
    for (int i = 0; i < 60; ++i) {
        bot.SetLastChosenBotPos(nullptr);
        bot.SearchingForFlag = false;
        bot.m_pTarget.Reset();
        const engine::Vector3 goal = TheMatch().TheBots().FindNearestMoveBotPosition(bot, false);
        const engine::Vector3 expected = bot.SearchingForFlag ? towardFlag : nearBot;
        iSought += bot.SearchingForFlag ? 1 : 0;
        EXPECT_NEAR(goal.x, expected.x, 0.5f);
        EXPECT_NEAR(goal.z, expected.z, 0.5f);
    }
    EXPECT_GT(iSought, 5) << "beside a teammate, a bot goes for the flag one time in three";
    EXPECT_LT(iSought, 40);
}

struct DriveCase {
    const char* Name;
    int Controller;
    bool Reports;
};

class BotFlagReportTest : public BotFlagTest, public ::testing::WithParamInterface<DriveCase> {};

INSTANTIATE_TEST_SUITE_P(Controllers, BotFlagReportTest,
                         ::testing::Values(DriveCase{"NoController", 0, true}, DriveCase{"ThisClient", MERLIN, true},
                                           DriveCase{"ATeammate", ANN, false}),
                         [](const auto& kInfo) { return std::string(kInfo.param.Name); });

TEST_P(BotFlagReportTest, OnlyTheDriverOfABotReportsItsTakeAndCapture) {
    const DriveCase& c = GetParam();
    {
        BeginWithFlag(c.Controller);
        Hero& bot = HeroWithID(BOT_A);
        Put(bot, {0, 0, 0});
        Frames(0.2f);
        Flush();
        EXPECT_EQ(Sent('X').size(), c.Reports ? 1u : 0u);
        EXPECT_EQ(Active("CenterFlag"), !c.Reports) << "a touch this client does not report hides nothing";

        ASSERT_TRUE(SendAndStepUntil("{X901_901}", [&] { return bot.HasFlag; }));
        Put(bot, RED_BASE);
        Frames(0.2f);
        Flush();
        EXPECT_EQ(Sent('W'), c.Reports ? std::vector<std::string>{"{W7_901}"} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vornith::matchtest
