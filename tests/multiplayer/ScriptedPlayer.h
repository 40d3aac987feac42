#pragma once

#include <random>

#include "InProcessGame.h"
#include "WalkRoute.h"

namespace vornith::multiplayertest {

// Plays one client's hero as a simple player does, through the match's own operations: walks round the arena's
// obstacles up to the nearest living enemy and casts its first spells at it, asks to come back when dead, and in
// capture the flag runs for the centre flag and carries it home.
class ScriptedPlayer {
public:
    ScriptedPlayer(sessiontest::HeadlessClient& kClient, uint32_t iSeed) : m_pClient(&kClient), m_kRandom(iSeed) {}

    // Goes for the centre flag in capture the flag; when off it only fights.
    bool SeeksFlag = true;
    // A player that holds still: it only comes back from death.
    bool Idle = false;

    // One frame of play; nothing outside a running match.
    void Act();

private:
    void Walk(Hero& kHero);
    void Cast(Hero& kHero);
    Hero* NearestEnemy(const Hero& kHero) const;
    // Where a flag player heads: the flag, or home with it; false when the flag is nowhere to be had.
    bool FlagGoal(const Hero& kHero, engine::Vector3& kGoal) const;

    sessiontest::HeadlessClient* m_pClient;
    std::mt19937 m_kRandom;
    sessiontest::RouteWalker m_kWalk;
    float m_fNextCast = 0.0f;
    float m_fNextRespawnAsk = 0.0f;
};

}  // namespace vornith::multiplayertest
