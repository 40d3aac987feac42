/*
 * Steers the bots by writing destination, target and timers on each Hero, so one object can serve
 * them all. UpdateBotAI runs per hero and frame and returns at the first state that settles the
 * frame, such as fear, a missing target, a cast or a pause. Past those it may look for a place to
 * cast from, and picks a new waypoint once the move timeout has run out.
 * FindNearestMoveBotPosition makes that pick, and in WARSONG FlagPlay may answer for it or change
 * the point it heads for.
 */
#include "bots/BotAI.h"

#include <vector>

#include "bots/BotContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "hero/Hero.h"
#include "objectives/Flag.h"
#include "objectives/FlagBase.h"

namespace vornith {

namespace {

// Seconds between two fear steps. The reach applies to x and z separately, so one step is at most
// about 7.1 long.
constexpr float FEAR_STEP_MIN = 0.6f;
constexpr float FEAR_STEP_MAX = 1.5f;
constexpr float FEAR_REACH = 5.0f;
// This pair and the two below bound the seconds a walk may last before a new one is picked:
// shortest after a wall, longest toward a place with a clear line.
constexpr float WALL_FIX_TIMEOUT_MIN = 1.0f;
constexpr float WALL_FIX_TIMEOUT_MAX = 2.0f;
constexpr float CAST_POS_TIMEOUT_MIN = 5.0f;
constexpr float CAST_POS_TIMEOUT_MAX = 6.0f;
constexpr float MOVE_TIMEOUT_MIN = 2.0f;
constexpr float MOVE_TIMEOUT_MAX = 4.0f;
// The destination counts as reached this close.
constexpr float ARRIVED = 0.1f;
// Waypoints are picked a little off their centre, so bots do not stack on one point.
constexpr float WAYPOINT_JITTER = 0.5f;
// Nothing lies this far, so the first qualifying waypoint is always nearer.
constexpr float NO_WAYPOINT_YET = 999.0f;
// One chance in this many each frame that a bot without sight of its target looks for a place with a clear line.
constexpr int CAST_POS_CHANCE = 3;
// One chance in this many that a bot beside a teammate goes for the flag.
constexpr int SEEK_FLAG_CHANCE = 3;
// The wall check runs at knee height, where even the low altar stops a bot.
constexpr float WALL_CHECK_HEIGHT = 0.5f;
constexpr int SIMULATED_SLOTS = 3;

// Null when the world has no physics service. The callers then find no waypoints, see no flag or
// base and skip the wall check.
engine::Physics* PhysicsOf(const Hero& kHero) {
    engine::World& world = kHero.world();
    return world.HasService<engine::Physics>() ? &world.GetService<engine::Physics>() : nullptr;
}

// Obstacles are in the mask so that a wall in front of the goal is hit first and blocks the line.
int HeroAndObjectsMask() { return engine::LayerMask::GetMask({"Hero", "Obstacle"}); }

// The hit belongs to kGoal: it is kGoal or lies under it.
bool IsPartOf(const engine::GameObject* pHit, const engine::GameObject* pGoal) {
    // Climbs the parents because the collider that was hit may sit on a child of the hero's
    // object. A null hit gives false.
    for (const engine::GameObject* object = pHit; object; object = object->parent())
        if (object == pGoal) return true;
    return false;
}

}  // namespace

const std::vector<engine::Collider*>& BotAI::WaypointsAround(const Hero& kHero, engine::Vector3 kCenter,
                                                             float fRadius) {
    // All calls share this buffer, so a returned reference is good only until the next call.
    // Clearing it first also leaves it empty when there is no physics.
    m_kWaypoints.clear();
    if (engine::Physics* physics = PhysicsOf(kHero))
        physics->OverlapSphere(kCenter, fRadius, engine::LayerMask::GetMask({"Waypoints"}), m_kWaypoints, true);
    return m_kWaypoints;
}

// For iOneIn of 3 the draw lies between 0 and 3, so 0.8 succeeds and 1.7 fails, about one success
// in three.
bool BotAI::Chance(int iOneIn) { return m_kContext.RandomRange(0.0f, static_cast<float>(iOneIn)) < 1.0f; }

// Shifts x and z by up to half a unit each. The height comes from the caller, which passes the
// bot's own, so a waypoint's height never reaches the destination.
engine::Vector3 BotAI::Jittered(engine::Vector3 kAt, float fHeight) {
    const float fX = kAt.x + m_kContext.RandomRange(-WAYPOINT_JITTER, WAYPOINT_JITTER);
    const float fZ = kAt.z + m_kContext.RandomRange(-WAYPOINT_JITTER, WAYPOINT_JITTER);
    return {fX, fHeight, fZ};
}

// The fear and pause branches write only m_kDestination, so botMovePos keeps the last point that
// was chosen through here.
void BotAI::WalkTo(Hero& kBot, engine::Vector3 kPoint) {
    kBot.botMovePos = kPoint;
    kBot.m_kDestination = kPoint;
}

void BotAI::UpdateBotAI(Hero& kBot) {
    if (!kBot.IsBot) return;
    // Comes before the driver check, so the test run presses slots even on a client that does not
    // drive the bots.
    if (m_kContext.IsBotSessionEnabled()) UpdateSimulateBot(kBot);
    if (!m_kContext.DrivesBots()) return;
    if (m_kContext.IsGameEnded()) {
        kBot.StopMoving(true);
        return;
    }
    if (!kBot.IsPlaying) return;
    const float now = kBot.world().time().time;
    const float delta = kBot.world().time().deltaTime;
    // Fear is handled before the target check, so a feared bot keeps moving without a target. Its
    // range report and wall check timers stand still meanwhile.
    if (kBot.IsFeared()) {
        UpdateFeared(kBot, now);
        return;
    }
    const Hero* target = kBot.m_pTarget.Get();
    if (!target || target->IsDead()) {
        // The new target is first acted on in the next frame. When there is none the handle stays
        // empty and the search repeats each frame.
        kBot.m_pTarget = GetRandomOpponentOf(kBot);
        return;
    }

    // The report and the wall check come before the cast and pause checks, so both go on while the
    // bot casts or stands.
    UpdateRangeReport(kBot, delta);
    UpdateObstaclesCheck(kBot, now, delta);
    kBot.botStandStillTimer += delta;
    if (kBot.IsCasting()) {
        // Moving the stamp along during the cast makes the move timeout count from the cast's end.
        kBot.botMoveTimer = now;
        return;
    }
    const engine::GameObject* blazing = kBot.BlazingSpeedFx.Get();
    if (blazing && blazing->activeSelf()) {
        // While this effect is active a pause is dropped at once. Otherwise the pause counts down
        // with the destination held at the bot's own position, which keeps it in place.
        kBot.botStandStillDuration = 0.0f;
    } else if (kBot.botStandStillDuration > 0.0f) {
        kBot.botStandStillDuration -= delta;
        kBot.m_kDestination = kBot.transform().position();
        return;
    }
    target = kBot.m_pTarget.Get();
    if (target && !kBot.lastCanSee && Chance(CAST_POS_CHANCE)) {
        // Set without a sight test, so that one successful roll is not followed by another search
        // on the next frame. The next range report writes the real answer again.
        kBot.lastCanSee = true;
        WalkTo(kBot, FindNearestCastPosAgainst(kBot, *target));
        kBot.botMoveTimer = now;
        kBot.botMoveTimeout = m_kContext.RandomRange(CAST_POS_TIMEOUT_MIN, CAST_POS_TIMEOUT_MAX);
    }
    // Arrival forces the timeout to zero so the test below can pick the next waypoint early. If
    // the cast search has just returned the bot's own position, the stamp equals now, 0 > 0 fails
    // and the pick waits for the next frame.
    if (engine::Vector3::Distance(kBot.m_kDestination, kBot.transform().position()) < ARRIVED)
        kBot.botMoveTimeout = 0.0f;
    if (now - kBot.botMoveTimer > kBot.botMoveTimeout) {
        WalkTo(kBot, FindNearestMoveBotPosition(kBot, false));
        kBot.botMoveTimer = now;
        kBot.botMoveTimeout = m_kContext.RandomRange(MOVE_TIMEOUT_MIN, MOVE_TIMEOUT_MAX);
    }
}

void BotAI::UpdateFeared(Hero& kBot, float fNow) {
    // Until the next step is due the earlier destination stands, so the bot runs in short legs
    // instead of trembling on a new point each frame.
    if (fNow - kBot.fearPosTimerBot <= kBot.fearPosNextBot) return;
    kBot.fearPosTimerBot = fNow;
    kBot.fearPosNextBot = m_kContext.RandomRange(FEAR_STEP_MIN, FEAR_STEP_MAX);
    const engine::Vector3 at = kBot.transform().position();
    const float fX = at.x + m_kContext.RandomRange(-FEAR_REACH, FEAR_REACH);
    const float fZ = at.z + m_kContext.RandomRange(-FEAR_REACH, FEAR_REACH);
    kBot.m_kDestination = {fX, at.y, fZ};
}

void BotAI::UpdateRangeReport(Hero& kBot, float fDelta) {
    kBot.sendRangeTimer += fDelta;
    if (kBot.sendRangeTimer <= SEND_RANGE_RATE) return;
    const Hero* target = kBot.m_pTarget.Get();
    // Sight is tested on the report's clock, not each frame, so the movement code works with an
    // answer that may be about two seconds old.
    kBot.lastCanSee = Hero::CanSeeTarget(kBot, target);
    kBot.sendRangeTimer = 0.0f;
    // In range and in sight are sent as one flag, so a near target behind a wall is reported as
    // out of range. An ID of -1 means no target.
    m_kContext.SendBotRange(IsTargetPlayerInRange(kBot) && kBot.lastCanSee, kBot.HeroID, target ? target->HeroID : -1);
}

void BotAI::UpdateObstaclesCheck(Hero& kBot, float fNow, float fDelta) {
    kBot.obstaclesCheckTimer += fDelta;
    // The slower rate leaves a bot that carries or seeks the flag longer on its way before a wall
    // can turn it aside.
    const float fRate = kBot.HasFlag || kBot.SearchingForFlag ? OBSTACLES_CHECK_RATE_FLAG : OBSTACLES_CHECK_RATE;
    if (kBot.obstaclesCheckTimer <= fRate) return;
    kBot.obstaclesCheckTimer = 0.0f;
    engine::Physics* physics = PhysicsOf(kBot);
    if (!physics) return;
    const engine::GameObject* container = kBot.HeroContainer.Get();
    // The facing comes from the hero's container when there is one, and from the hero's own
    // transform otherwise.
    const engine::Vector3 facing = container ? container->transform().forward() : kBot.transform().forward();
    const engine::Vector3 from = kBot.transform().position() + engine::Vector3{0.0f, WALL_CHECK_HEIGHT, 0.0f};
    engine::RaycastHit hit;
    // Only obstacles are in this mask, so a hero standing ahead does not count as a wall.
    if (!physics->Raycast(from, facing, OBSTACLES_CHECK_DISTANCE, engine::LayerMask::GetMask({"Obstacle"}), hit))
        return;
    engine::Log("!!!!!!!!!!!!!! fixing wall stuck checking another pos");
    kBot.botMoveTimer = fNow;
    kBot.botMoveTimeout = m_kContext.RandomRange(WALL_FIX_TIMEOUT_MIN, WALL_FIX_TIMEOUT_MAX);
    // With bFixing set, the target and the flag are left out and waypoints are ranked by distance
    // from the bot itself, so it does not head straight back toward the same goal.
    WalkTo(kBot, FindNearestMoveBotPosition(kBot, true));
}

void BotAI::UpdateSimulateBot(Hero& kBot) {
    kBot.simulateBotTimer += kBot.world().time().deltaTime;
    if (kBot.simulateBotTimer <= SIMULATE_PRESS_RATE) return;
    kBot.simulateBotTimer = 0.0f;
    const int iSlot = static_cast<int>(m_kContext.RandomRange(0.0f, static_cast<float>(SIMULATED_SLOTS)));
    // The draw is cut to a whole number: 0.4 gives slot 0 and 2.9 gives slot 2. A draw of exactly
    // 3 would give a fourth slot, so it is brought back to 2.
    m_kContext.PressSkillSlot(iSlot < SIMULATED_SLOTS ? iSlot : SIMULATED_SLOTS - 1);
}

bool BotAI::IsTargetPlayerInRange(const Hero& kBot) {
    const Hero* target = kBot.m_pTarget.Get();
    return target &&
           engine::Vector3::Distance(kBot.transform().position(), target->transform().position()) < TARGET_RANGE;
}

// Candidates come from around the bot but are ranked by distance to the reference, so a far goal
// is reached in hops. With the target 12 away, a waypoint 4 toward it scores 8 and beats one 3
// behind the bot, which scores 15. A target within range leaves the reference at the bot, which
// then moves between waypoints close by.
engine::Vector3 BotAI::FindNearestMoveBotPosition(Hero& kBot, bool bFixing) {
    const engine::Vector3 own = kBot.transform().position();
    engine::Vector3 reference = own;
    const Hero* target = kBot.m_pTarget.Get();
    if (!bFixing && target && engine::Vector3::Distance(own, target->transform().position()) > TARGET_RANGE)
        reference = target->transform().position();
    if (m_kContext.GetCurrentGameplay() == GameplayTypes::WARSONG && !bFixing) {
        engine::Vector3 point;
        // A false answer may still have changed the reference, and the search below ranks by the
        // new one.
        if (FlagPlay(kBot, reference, point)) return point;
    }

    float fBest = NO_WAYPOINT_YET;
    engine::GameObject* chosen = nullptr;
    for (engine::Collider* waypoint : WaypointsAround(kBot, own, MOVE_WAYPOINT_RADIUS)) {
        engine::GameObject* object = &waypoint->gameObject();
        const float fDistance = engine::Vector3::Distance(object->transform().position(), reference);
        if (fDistance <= MIN_WAYPOINT_DISTANCE || fDistance >= fBest || object == kBot.GetLastChosenBotPos()) continue;
        fBest = fDistance;
        chosen = object;
        kBot.SetLastChosenBotPos(object);
    }
    // Returning the bot's own position counts as arrival on the next frame, so the search is then
    // tried again.
    if (!chosen) return own;
    return Jittered(chosen->transform().position(), own.y);
}

// Cases are tried in order of weight: the bot carries the flag, the local hero carries it, another
// enemy carries it, the flag is at the centre. Returning false leaves the walk to the waypoint
// search, with kReference as its goal; kPoint matters only when the result is true.
bool BotAI::FlagPlay(Hero& kBot, engine::Vector3& kReference, engine::Vector3& kPoint) {
    const float fHeight = kBot.transform().position().y;
    Hero* local = m_kContext.LocalHero();
    if (kBot.HasFlag) {
        engine::Log(kBot.Nickname + " wanna cap flag...");
        const engine::GameObject* base =
            m_kContext.GetFlagBase(kBot.GetTeam() == PlayerTeams::Blue ? PlayerTeams::Blue : PlayerTeams::Red);
        if (!base) return false;
        kReference = base->transform().position();
        kPoint = {kReference.x, fHeight, kReference.z};
        // Seen is not walkable: over a fallen column the base shows, yet the body stops at it.
        return CanSeeBase(kBot) && kBot.CanWalkStraightTo(kPoint);
    }
    // The local hero needs its own case because GetMatchHeroes leaves it out. As an enemy it also
    // becomes the target; as a teammate it is only followed.
    if (local && local->HasFlag && local != &kBot) {
        kReference = local->transform().position();
        if (Hero::IsEnemyOf(kBot, *local)) kBot.m_pTarget = local;
        return false;
    }
    if (Hero* carrier = HasFlagAnyEnemyOf(kBot)) {
        kBot.SearchingForFlag = false;
        kBot.m_pTarget = carrier;
    }
    const Hero* teammate = GetTeammateOf(kBot);
    // Read after the carrier was stored above, so the reference below leads to the carrier and not
    // to the earlier target.
    const Hero* target = kBot.m_pTarget.Get();
    if (!teammate || teammate->HasFlag) {
        if (target) kReference = target->transform().position();
        return false;
    }
    const engine::GameObject* flag = m_kContext.GetCenterFlag();
    // The roll decides only which way the waypoints lead. A flag that is in sight and can be
    // walked to straight is taken below whatever the roll gave.
    if (flag && Chance(SEEK_FLAG_CHANCE)) {
        kBot.SearchingForFlag = true;
        kReference = flag->transform().position();
    } else if (target) {
        kReference = target->transform().position();
    }
    if (!flag || !CanSeeFlag(kBot)) return false;
    const engine::Vector3 at = flag->transform().position();
    kPoint = {at.x, fHeight, at.z};
    return kBot.CanWalkStraightTo(kPoint);
}

// Returns the first waypoint that passes, in the order the physics query lists them, not the
// nearest one. A target more than 6 away, or no waypoint that fits, gives the bot's own position.
engine::Vector3 BotAI::FindNearestCastPosAgainst(Hero& kBot, const Hero& kTarget) {
    const engine::Vector3 own = kBot.transform().position();
    const engine::Vector3 goal = kTarget.transform().position();
    engine::Physics* physics = PhysicsOf(kBot);
    if (!physics || engine::Vector3::Distance(own, goal) > CAST_POS_MAX_TARGET_DISTANCE) return own;
    const engine::Vector3 up{0.0f, Hero::SIGHT_HEIGHT, 0.0f};
    for (engine::Collider* waypoint : WaypointsAround(kBot, goal, CAST_POS_WAYPOINT_RADIUS)) {
        engine::GameObject* object = &waypoint->gameObject();
        const engine::Vector3 at = object->transform().position();
        if (engine::Vector3::Distance(at, goal) < MIN_WAYPOINT_DISTANCE) continue;
        engine::RaycastHit hit;
        // Start and end are raised by the same height, so goal - at is already the right
        // direction.
        if (!physics->Raycast(at + up, goal - at, Hero::SIGHT_RANGE, HeroAndObjectsMask(), hit)) continue;
        // A wall or another hero met before the target rules this waypoint out.
        if (!IsPartOf(hit.gameObject(), &kTarget.gameObject())) continue;
        kBot.SetLastChosenBotPos(object);
        return Jittered(at, own.y);
    }
    return own;
}

// Gives the first object on the line, whatever it is, and leaves the callers to decide whether it
// is the one they wanted. A null goal, as on a map without a flag, gives null, so CanSeeBase and
// CanSeeFlag then answer false.
const engine::GameObject* BotAI::FirstSeenToward(const Hero& kHero, const engine::GameObject* pGoal) const {
    engine::Physics* physics = PhysicsOf(kHero);
    if (!physics || !pGoal) return nullptr;
    const engine::Vector3 up{0.0f, Hero::SIGHT_HEIGHT, 0.0f};
    const engine::Vector3 from = kHero.transform().position() + up;
    // The start already holds the raise, so it cancels out and the ray runs parallel to the line
    // between the two positions.
    const engine::Vector3 toward = pGoal->transform().position() + up - from;
    // The flag and the bases are trigger zones, so this ray meets triggers; on the sight layers nothing else is one.
    engine::RaycastHit hit;
    if (!physics->Raycast(from, toward, Hero::SIGHT_RANGE, HeroAndObjectsMask(), hit, true)) return nullptr;
    return hit.gameObject();
}

bool BotAI::CanSeeBase(const Hero& kHero) const {
    const engine::GameObject* seen = FirstSeenToward(
        kHero, m_kContext.GetFlagBase(kHero.GetTeam() == PlayerTeams::Blue ? PlayerTeams::Blue : PlayerTeams::Red));
    return seen && seen->GetComponent<FlagBase>();
}

bool BotAI::CanSeeFlag(const Hero& kHero) const {
    const engine::GameObject* seen = FirstSeenToward(kHero, m_kContext.GetCenterFlag());
    return seen && seen->GetComponent<Flag>();
}

// Does not cover the local hero, which is missing from this list; FlagPlay tests it before it
// calls here.
Hero* BotAI::HasFlagAnyEnemyOf(const Hero& kHero) const {
    for (Hero* hero : m_kContext.GetMatchHeroes())
        if (hero->HasFlag && hero->GetTeam() != kHero.GetTeam()) return hero;
    return nullptr;
}

// In practice and duel the target is stored here as well as returned. In the other modes the
// result is only returned and the caller has to store it.
Hero* BotAI::GetRandomOpponentOf(Hero& kBot) {
    Hero* local = m_kContext.LocalHero();
    const GameplayTypes eMode = m_kContext.GetCurrentGameplay();
    if ((eMode == GameplayTypes::PRACTICE || eMode == GameplayTypes::DUEL) && local && local != &kBot) {
        kBot.m_pTarget = local;
        return local;
    }
    std::vector<Hero*> candidates;
    // Added by hand because the match list holds only the other heroes.
    if (local && local != &kBot && local->GetTeam() != kBot.GetTeam()) candidates.push_back(local);
    for (Hero* hero : m_kContext.GetMatchHeroes())
        if (hero != &kBot && !hero->IsDead() && hero->GetTeam() != kBot.GetTeam()) candidates.push_back(hero);
    if (candidates.empty()) return nullptr;
    const auto iCount = static_cast<int>(candidates.size());
    const int iPick = static_cast<int>(m_kContext.RandomRange(0.0f, static_cast<float>(iCount)));
    // With 4 candidates a draw of 2.7 picks index 2, and a draw of exactly 4 is brought back to 3.
    return candidates[static_cast<size_t>(iPick < iCount ? iPick : iCount - 1)];
}

// The local hero is asked first, so a bot on its team gets it as the teammate ahead of the others.
Hero* BotAI::GetTeammateOf(const Hero& kHero) const {
    Hero* local = m_kContext.LocalHero();
    if (local && local != &kHero && local->GetTeam() == kHero.GetTeam()) return local;
    for (Hero* hero : m_kContext.GetMatchHeroes())
        if (hero != &kHero && hero->GetTeam() == kHero.GetTeam()) return hero;
    return nullptr;
}

}  // namespace vornith
