#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "hero/HeroBotBrain.h"

namespace vornith {

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class BotContext;
class Hero;

// The decisions of every bot this client drives: a target among its enemies, a range report every two seconds (on
// which the server decides the bot's casts), walks between waypoints, a waypoint with a clear line when the target
// is out of sight, turning away from walls, a short pause after a cast, random steps while feared, and the flag in
// capture the flag. Positions of bots are never reported; the server only hears the range reports.
class BotAI : public HeroBotBrain {
public:
    // How often each bot reports whether its target is in reach and in sight.
    static constexpr float SEND_RANGE_RATE = 2.0f;
    // A target closer than this is in reach.
    static constexpr float TARGET_RANGE = 8.0f;
    // How often a bot looks for a wall ahead: free, and while it carries or seeks the flag.
    static constexpr float OBSTACLES_CHECK_RATE = 0.6f;
    static constexpr float OBSTACLES_CHECK_RATE_FLAG = 1.5f;
    static constexpr float OBSTACLES_CHECK_DISTANCE = 1.5f;
    // Waypoints a bot walks to lie within this of it, and farther than the minimum from where it heads.
    static constexpr float MOVE_WAYPOINT_RADIUS = 5.0f;
    static constexpr float MIN_WAYPOINT_DISTANCE = 2.0f;
    // A bot looks for a place with a clear line only to a target this close, among waypoints this close to it.
    static constexpr float CAST_POS_MAX_TARGET_DISTANCE = 6.0f;
    static constexpr float CAST_POS_WAYPOINT_RADIUS = 4.0f;
    // The automated test run presses a skill slot this often per bot.
    static constexpr float SIMULATE_PRESS_RATE = 3.0f;

    explicit BotAI(BotContext& kContext) : m_kContext(kContext) {}

    // HeroBotBrain: each frame for every bot (and the local hero when the test run made it one).
    void UpdateBotAI(Hero& kBot) override;
    void UpdateSimulateBot(Hero& kBot);

    static bool IsTargetPlayerInRange(const Hero& kBot);
    // Where a bot walks next: the nearest waypoint around it to where it wants to be, or its own position.
    engine::Vector3 FindNearestMoveBotPosition(Hero& kBot, bool bFixing);
    // A waypoint near the target with a clear line to it, or the bot's own position.
    engine::Vector3 FindNearestCastPosAgainst(Hero& kBot, const Hero& kTarget);
    bool CanSeeBase(const Hero& kHero) const;
    bool CanSeeFlag(const Hero& kHero) const;
    // The first enemy of kHero that carries the flag, or none.
    Hero* HasFlagAnyEnemyOf(const Hero& kHero) const;
    // A new target for the bot (set as its target in a practice or a duel), or none.
    Hero* GetRandomOpponentOf(Hero& kBot);
    // Another hero of the bot's team, or none.
    Hero* GetTeammateOf(const Hero& kHero) const;

private:
    void WalkTo(Hero& kBot, engine::Vector3 kPoint);
    void UpdateFeared(Hero& kBot, float fNow);
    void UpdateRangeReport(Hero& kBot, float fDelta);
    void UpdateObstaclesCheck(Hero& kBot, float fNow, float fDelta);
    // In capture the flag, where the bot heads for (kReference); true when it should walk to kPoint at once.
    bool FlagPlay(Hero& kBot, engine::Vector3& kReference, engine::Vector3& kPoint);
    // What a sight ray from kHero toward kGoal meets first, or none.
    const engine::GameObject* FirstSeenToward(const Hero& kHero, const engine::GameObject* pGoal) const;
    engine::Vector3 Jittered(engine::Vector3 kAt, float fHeight);
    // The waypoints within fRadius of kCenter, in a buffer kept between calls.
    const std::vector<engine::Collider*>& WaypointsAround(const Hero& kHero, engine::Vector3 kCenter, float fRadius);
    bool Chance(int iOneIn);

    BotContext& m_kContext;
    std::vector<engine::Collider*> m_kWaypoints;
};

}  // namespace vornith
