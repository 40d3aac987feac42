/*
 * Checks the three walking speed rules at and around their limits: the local hero slows with its
 * round trip, a remote hero speeds up to make good its latency, and bots walk at a fixed share of
 * the base speed.
 */
#include <gtest/gtest.h>

#include "hero/MoveSpeeds.h"

namespace vornith {
namespace {

constexpr float SPEED = 5.0f;

TEST(MoveSpeedsTest, LocalHeroSlowsByUpToAQuarterAsItsRoundTripGrows) {
    struct Case {
        float RttMs;
        float Factor;
    };
    // Above 30 ms the factor is 1 - 0.25 * (rtt - 20) / 130. At 85 ms that is half of the quarter,
    // 0.875, and from 150 ms on it stays at 0.75. Because the ramp counts from 20, the factor
    // steps down between 30 and 31 ms.
    const Case cases[] = {
        {0, 1.0f},    {30, 1.0f},   {31, 1.0f - 0.25f * 11 / 130}, {85, 0.875f}, {149, 1.0f - 0.25f * 129 / 130},
        {150, 0.75f}, {2000, 0.75f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MoveSpeeds::Local(SPEED, c.RttMs), SPEED * c.Factor) << c.RttMs;
}

TEST(MoveSpeedsTest, RemoteHeroCatchesUpOnlyBeyondSixtyMillisecondsAndAtMostAQuarterFaster) {
    struct Case {
        float Distance;
        float RttMs;
        float Speed;
    };
    // Five units at speed 5 take one second. With 200 ms of latency 0.8 seconds remain, which
    // needs 5 / 0.8 = 6.25, exactly the cap of 1.25 times the speed.
    const Case cases[] = {
        {5.0f, 40, SPEED},         // a quick sender is never hurried
        {5.0f, 60, SPEED},         // the floor itself is not beyond it
        {5.0f, 200, 6.25f},        // 5 / (1 - 0.2), the cap
        {5.0f, 100, 5.0f / 0.9f},  // 5 / (1 - 0.1), under the cap
        {0.5f, 200, SPEED},        // less way left than the latency covers
        {20.0f, 2000, 6.25f},      // far behind: capped
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MoveSpeeds::RemoteCatchUp(SPEED, c.Distance, c.RttMs), c.Speed)
            << c.Distance << " at " << c.RttMs;
    EXPECT_FLOAT_EQ(MoveSpeeds::RemoteCatchUp(0.0f, 5.0f, 200), 0.0f) << "a hero with no speed stands";
    EXPECT_FLOAT_EQ(MoveSpeeds::RemoteCatchUp(-1.0f, 5.0f, 200), -1.0f);
}

TEST(MoveSpeedsTest, BotsWalkByDifficultyAndAtNineTenthsInCaptureTheFlag) {
    struct Case {
        BotsDifficulties Difficulty;
        float Factor;
    };
    const Case cases[] = {{BotsDifficulties::EASY, 0.65f},
                          {BotsDifficulties::MEDIUM, 0.7f},
                          {BotsDifficulties::HARD, 0.75f},
                          {BotsDifficulties::ULTRA_HARD, 0.8f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MoveSpeeds::Bot(SPEED, c.Difficulty, GameplayTypes::DEATHMATCH), SPEED * c.Factor);
        // The mode overrides the difficulty: every bot walks at 4.5 here, faster than the 4.0 of
        // ULTRA_HARD elsewhere.
        EXPECT_FLOAT_EQ(MoveSpeeds::Bot(SPEED, c.Difficulty, GameplayTypes::WARSONG), SPEED * 0.9f);
    }
}

}  // namespace
}  // namespace vornith
