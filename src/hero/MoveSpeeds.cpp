/*
 * Adjusts base move speeds for network delay and bot difficulty. Each function works from its
 * arguments alone and keeps no state.
 */
#include "hero/MoveSpeeds.h"

#include <algorithm>

namespace vornith {

namespace {

constexpr float LOCAL_RTT_FLOOR_MS = 30.0f;
constexpr float LOCAL_RTT_CAP_MS = 150.0f;
constexpr float LOCAL_MIN_FACTOR = 0.75f;
constexpr float REMOTE_RTT_FLOOR_MS = 60.0f;
constexpr float REMOTE_MAX_FACTOR = 1.25f;
constexpr float WARSONG_BOT_FACTOR = 0.9f;

// A speed below zero (a negative base speed from the server) falls back to the base speed.
float OrBase(float fSpeed, float fMoveSpeed) { return fSpeed < 0.0f ? fMoveSpeed : fSpeed; }

}  // namespace

// Slows the local hero as the round trip grows, down to 75 percent from 150 ms on. In between, 85
// ms gives 1 - 0.25 * 65 / 130 = 0.875, so a speed of 8 becomes 7.
float MoveSpeeds::Local(float fMoveSpeed, float fRttMs) {
    if (fRttMs <= LOCAL_RTT_FLOOR_MS) return OrBase(fMoveSpeed, fMoveSpeed);
    if (fRttMs >= LOCAL_RTT_CAP_MS) return OrBase(fMoveSpeed * LOCAL_MIN_FACTOR, fMoveSpeed);
    return OrBase(fMoveSpeed * (1.0f - 0.25f * (fRttMs - 20.0f) / 130.0f), fMoveSpeed);
}

// Speeds up a remote hero so it covers the distance in its normal time less the delay. At speed 5,
// distance 5 and 100 ms this is 5 / 0.9, about 5.56; the cap is 6.25.
float MoveSpeeds::RemoteCatchUp(float fMoveSpeed, float fDistance, float fOtherHeroRttMs) {
    // Also keeps a zero speed out of the division below.
    if (fMoveSpeed <= 0.0f || fOtherHeroRttMs <= REMOTE_RTT_FLOOR_MS) return fMoveSpeed;
    const float fLatency = fOtherHeroRttMs / 1000.0f;
    const float fWayTime = fDistance / fMoveSpeed;
    // Here the remaining time would be zero or negative and could not serve as a divisor.
    if (fWayTime <= fLatency) return fMoveSpeed;
    return std::clamp(fDistance / (fWayTime - fLatency), fMoveSpeed, REMOTE_MAX_FACTOR * fMoveSpeed);
}

float MoveSpeeds::Bot(float fMoveSpeed, BotsDifficulties eDifficulty, GameplayTypes eGameplay) {
    // This mode ignores the difficulty.
    if (eGameplay == GameplayTypes::WARSONG) return OrBase(fMoveSpeed * WARSONG_BOT_FACTOR, fMoveSpeed);
    float fFactor = 0.65f;
    switch (eDifficulty) {
        case BotsDifficulties::EASY: fFactor = 0.65f; break;
        case BotsDifficulties::MEDIUM: fFactor = 0.7f; break;
        case BotsDifficulties::HARD: fFactor = 0.75f; break;
        case BotsDifficulties::ULTRA_HARD: fFactor = 0.8f; break;
    }
    return OrBase(fMoveSpeed * fFactor, fMoveSpeed);
}

}  // namespace vornith
