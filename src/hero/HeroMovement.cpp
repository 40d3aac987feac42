/*
 * Moves heroes frame by frame toward m_kDestination, the field that ties these methods together.
 * Move sets it, StopMoving puts it back on the hero itself, and UpdateMovement steps toward it and
 * turns the container that carries the visible facing. UpdateSendMovement uses it to report a
 * point ahead of the local hero. Several distances come in a local and a remote version, chosen by
 * IsLocalHero.
 */
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "hero/Hero.h"
#include "hero/MoveSpeeds.h"
#include "hero/PositionText.h"

// How a hero walks: toward a destination set by touch input (the local hero) or by the positions the server
// relays (everyone else), and how the local hero reports where it is going.
namespace vornith {

namespace {

constexpr float LOCAL_ARRIVED = 0.08f;
constexpr float REMOTE_ARRIVED = 0.18f;
constexpr float LOCAL_RUN_ANIMATION = 0.1f;
constexpr float REMOTE_RUN_ANIMATION = 0.06f;
constexpr float LOCAL_STOPS_CAST = 0.3f;
// A relayed point may lie up to 1.5 away without ending a remote hero's cast; the local hero's
// cast ends beyond 0.3.
constexpr float REMOTE_STOPS_CAST = 1.5f;
constexpr float REMOTE_IDLE_DELAY = 0.2f;
constexpr float TURN_MIN_DISTANCE = 0.1f;
constexpr float TURN_RATE = 4.0f;
constexpr float MOVED_SINCE_REPORT = 0.08f;
constexpr float MAX_REPORT_LEAD = 0.5f;
constexpr float TELEPORT_REACH = 8.0f;
// A step that walls cut to less than this share of its length is blocked: the hero stops instead of pressing on.
constexpr float BLOCKED_SHARE = 0.1f;

// The facing toward a point about the vertical axis only; none when the point is straight above or below.
bool FlatFacing(engine::Vector3 kFrom, engine::Vector3 kTo, engine::Quaternion& kFacing) {
    // On false kFacing is left untouched, so callers must not use it.
    engine::Vector3 flat = kTo - kFrom;
    flat.y = 0.0f;
    if (flat.SqrMagnitude() < engine::Mathf::Epsilon) return false;
    kFacing = engine::Quaternion::LookRotation(flat);
    return true;
}

}  // namespace

void Hero::Move(float fX, float fY, float fZ, float fRtt) {
    const engine::Vector3 point{fX, fY, fZ};
    engine::Transform& body = transform();
    // The snap comes before the checks below, so a remote hero that is frozen or not yet playing
    // is still put in its right place.
    if (!IsLocalHero() && engine::Vector3::Distance(point, body.position()) >= SNAP_DISTANCE) {
        engine::Log("snapping pos because of lag of " + gameObject().name());
        body.SetPosition(point);
        lastPosSent = point;
        m_kDestination = {fX, body.position().y, fZ};
    }
    if (!IsPlaying || frozen) return;
    if (IsLocalHero()) {
        // Must come before StopCasting below, because it sends the stop only while IsCasting still
        // holds.
        SendStopCastForMovement();
        DeactivateCastVisuals();
    }
    const float fStopsCast = IsLocalHero() ? LOCAL_STOPS_CAST : REMOTE_STOPS_CAST;
    if (engine::Vector3::Distance(point, body.position()) > fStopsCast) StopCasting();
    // Takes the hero's own height, so the walk stays level whatever height the point has.
    m_kDestination = {fX, body.position().y, fZ};
    otherHeroRTT = fRtt;
}

// With bStopAnimation false the running flag stays on. UpdateMovement clears it later, at once for
// the local hero and after a delay for others, so short gaps between relayed points do not
// interrupt the run.
void Hero::StopMoving(bool bStopAnimation) {
    if (bStopAnimation) SetRunning(false);
    if (engine::Animator* sheep = SheepAnim.Get(); sheep && sheep->HasState("Idle")) sheep->CrossFade("Idle", 0.2f);
    engine::Transform& body = transform();
    const engine::Vector3 at = body.position();
    body.SetPosition({at.x, STATIC_Y, at.z});
    // Read back after the height is set, so that both are exactly equal. UpdateMovement takes any
    // difference as a reason to walk.
    m_kDestination = body.position();
    moving = false;
}

void Hero::SetRunning(bool bRunning) {
    if (engine::Animator* anim = Anim.Get()) anim->SetBool("running", bRunning);
}

bool Hero::CanMove() const { return !IsDead() && IsPlaying && !frozen && !stunned && !rooted; }

float Hero::CurrentSpeed(float fDistance) const {
    const HeroContext* context = Context();
    if (IsLocalHero()) return MoveSpeeds::Local(MoveSpeed, context ? context->GetRTT() : 0.0f);
    float fSpeed = MoveSpeeds::RemoteCatchUp(MoveSpeed, fDistance, otherHeroRTT);
    // For bots the table speed replaces the catch-up speed. A negative result from either falls
    // back to MoveSpeed.
    if (IsBot && context)
        fSpeed = MoveSpeeds::Bot(MoveSpeed, context->GetBotsDifficulty(), context->GetCurrentGameplay());
    return fSpeed < 0.0f ? MoveSpeed : fSpeed;
}

void Hero::UpdateMovement() {
    engine::GameObject* container = HeroContainer.Get();
    if (engine::Animator* sheep = SheepAnim.Get(); sheep && container)
        sheep->transform().SetRotation(container->transform().rotation());

    // Stops on every frame, so a destination set in the meantime is dropped and the hero does not
    // walk off when the state ends.
    if (IsDead() || !IsPlaying || frozen || stunned || rooted) {
        StopMoving(false);
        return;
    }
    if (IsCasting()) {
        StopMoving(true);
        return;
    }

    engine::Transform& body = transform();
    const float fDistance = engine::Vector3::Distance(body.position(), m_kDestination);
    // Arriving sets the destination to the hero's position, which sends this frame into the idle
    // branches below.
    if (fDistance < (IsLocalHero() ? LOCAL_ARRIVED : REMOTE_ARRIVED)) StopMoving(false);
    const float fSpeed = CurrentSpeed(fDistance);
    const float fDelta = world().time().deltaTime;

    if (m_kDestination != body.position()) {
        if (fDistance > (IsLocalHero() ? LOCAL_RUN_ANIMATION : REMOTE_RUN_ANIMATION)) {
            SetRunning(true);
            if (engine::Animator* sheep = SheepAnim.Get(); sheep && sheep->HasState("Run")) sheep->Play("Run");
        }
        moving = true;
        const engine::Vector3 from = body.position();
        // MoveTowards does not overshoot: at speed 5 and a frame of 0.02 the step is 0.1, but with
        // 0.09 left it ends on the destination.
        const engine::Vector3 wanted = engine::Vector3::MoveTowards(from, m_kDestination, fSpeed * fDelta);
        const engine::Vector3 reached = WalkAgainstWalls(from, wanted);
        body.SetPosition(reached);
        timeInPos = 0.0f;
        // Of a wanted step of 0.1, less than 0.01 walked counts as blocked. A step of zero length
        // does not, since 0 is not less than 0.
        if (WallSlide::FlatDistance(from, reached) < BLOCKED_SHARE * WallSlide::FlatDistance(from, wanted))
            StopMoving(false);
    } else if (IsLocalHero()) {
        SetRunning(false);
    } else {
        // Counts the time since the last step, which resets it to zero. A remote hero keeps
        // running for 0.2 while its next position may be on the way.
        timeInPos += fDelta;
        if (timeInPos > REMOTE_IDLE_DELAY) SetRunning(false);
    }

    const HeroContext* context = Context();
    if ((context && context->IsDirectionalIndicatorShown()) || !container || fDistance <= TURN_MIN_DISTANCE) return;
    engine::Quaternion facing;
    if (FlatFacing(container->transform().position(), m_kDestination, facing))
        container->transform().SetRotation(
            engine::Quaternion::Slerp(container->transform().rotation(), facing, TURN_RATE * fDelta));
}

engine::Vector3 Hero::WalkAgainstWalls(engine::Vector3 kFrom, engine::Vector3 kTo) {
    // Remote players arrive already walked by their own clients; only the heroes this client walks meet walls.
    if (!IsLocalHero() && !IsBot) return kTo;
    engine::World& here = world();
    // Without a physics service there are no walls to ask about, so the full step is taken.
    if (!here.HasService<engine::Physics>()) return kTo;
    return m_kWallSlide.Walk(here.GetService<engine::Physics>(), kFrom, kTo);
}

bool Hero::CanWalkStraightTo(engine::Vector3 kTo) {
    engine::World& here = world();
    // No physics service means that the way counts as clear, in line with WalkAgainstWalls.
    if (!here.HasService<engine::Physics>()) return true;
    return m_kWallSlide.WayClear(here.GetService<engine::Physics>(), transform().position(), kTo);
}

void Hero::UpdateSendMovement() {
    HeroContext* context = Context();
    // Set before the early return below, so that the marker is also hidden on heroes that are not
    // locally controlled.
    if (engine::GameObject* marker = DebugControlled.Get())
        marker->SetActive(IsLocalHero() && context && context->IsDebugEnabled());
    if (!context || !IsLocalHero() || !IsPlaying || IsDead()) return;

    const float now = world().time().time;
    // The interval grows by the last measured round trip: 200 ms adds 0.2, so a slow connection
    // reports less often.
    if (now - m_fSendPosTimer <= SEND_POSITION_RATE + m_fExtraAmount) return;
    const float fRtt = context->GetRTT() / 1000.0f;
    m_fExtraAmount = fRtt;
    m_fSendPosTimer = now;
    // Caps the lead at 0.5. A round trip of 100 ms leads by 0.1, one of 900 ms by 0.5, each plus
    // one send interval at MoveSpeed.
    const float fLead = engine::Mathf::Clamp(fRtt, 0.0f, MAX_REPORT_LEAD);
    const engine::Vector3 position = transform().position();
    const engine::Vector3 predicted =
        position + (m_kDestination - position).Normalized() * MoveSpeed * (fLead + SEND_POSITION_RATE);
    // The others see the hero walk toward the report, so it leads only as far as the walls let the hero go.
    const engine::Vector3 report = engine::Vector3::Distance(position, lastPosSent) >= MOVED_SINCE_REPORT
                                       ? WalkAgainstWalls(position, predicted)
                                       : position;
    context->SendPosition(report.x, report.y, report.z, HeroID);
    // Keeps the real position, not the predicted one, so the next report measures how far the hero
    // actually moved. Below 0.08 it sends its exact place without a lead.
    lastPosSent = position;
}

void Hero::UpdateAnimSpeed() {
    // Playback follows the walking speed: MoveSpeed 4 gives 4 * 0.15 + 0.6 = 1.2, and speed 0
    // still plays at 0.6.
    if (engine::Animator* anim = Anim.Get()) anim->speed = MoveSpeed * 0.15f + 0.6f;
}

void Hero::RotateImmediately(float fX, float fY, float fZ) {
    engine::GameObject* container = HeroContainer.Get();
    if (!container) return;
    engine::Quaternion facing;
    // Turns the container only. A point straight above or below leaves the facing as it was.
    if (FlatFacing(container->transform().position(), {fX, fY, fZ}, facing)) container->transform().SetRotation(facing);
}

void Hero::SetStartPosition(int iIndex, float fX, float fY, float fZ) {
    StartPositionID = iIndex;
    transform().SetPosition({fX, fY, fZ});
    m_kDestination = transform().position();
    // Comes last and replaces the height with STATIC_Y, for the destination as well, so fY does
    // not last.
    StopMoving(true);
}

std::string Hero::GetTeleportFuturePos() const {
    // The container is what the movement code turns, so its forward is the visible facing. From
    // (1, 0, 2) with forward (0, 0, 1) the result is (1, 0, 10); walls are not consulted here.
    const engine::Transform& from = HeroContainer ? HeroContainer->transform() : transform();
    return FormatPositionText(from.position() + from.forward() * TELEPORT_REACH);
}

}  // namespace vornith
