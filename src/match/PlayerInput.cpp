/*
 * Turns pointer and key state into walk orders, target picks and skillshot casts for the local
 * hero. UpdateInput passes a chain of gates, then lets the first of fear, walk keys and pointer
 * that applies move the hero. Aiming runs apart from it: WaitForSkillshot records the slot in the
 * state shared with Combat, UpdateSkillshotAim keeps the aimed point there up to date, and
 * SkillshotInputDone hands the cast back to the slot. Awake has to run first, since it fills the
 * object handles, the camera and the ray masks the other steps use.
 */
#include "match/PlayerInput.h"

#include <cmath>

#include "effects/DeactivateAfter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "hero/Hero.h"
#include "match/Combat.h"
#include "match/GameScene.h"
#include "match/Match.h"
#include "match/MatchStage.h"

namespace vornith {

namespace {

constexpr int PRIMARY = 0;
constexpr int SECONDARY = 1;

// An empty handle is skipped, so callers need no check for scene objects that a map lacks.
void SetVisible(const engine::Handle<engine::GameObject>& kObject, bool bVisible) {
    if (engine::GameObject* object = kObject.Get()) object->SetActive(bVisible);
}

void PlaceAt(const engine::Handle<engine::GameObject>& kObject, engine::Vector3 kAt) {
    if (engine::GameObject* object = kObject.Get()) object->transform().SetPosition(kAt);
}

// The hero a collider belongs to: its own object's, or the nearest parent's.
Hero* HeroOf(engine::GameObject* pObject) {
    for (engine::GameObject* object = pObject; object; object = object->parent())
        if (Hero* hero = object->GetComponent<Hero>()) return hero;
    return nullptr;
}

// The match is a case-sensitive substring search: "Ground_01" and "UpperGround" are walkable,
// "ground" is not.
bool IsGround(const engine::GameObject* pObject) {
    return pObject && pObject->name().find(PlayerInput::GROUND_NAME) != std::string::npos;
}

// These strings must equal the names of the target marker's children, because UpdateTargetMarker
// compares the two to choose which child to show.
std::string_view PlayerTypeName(Hero::PlayerTypes eType) {
    switch (eType) {
        case Hero::PlayerTypes::Player: return "Player";
        case Hero::PlayerTypes::Enemy: return "Enemy";
        case Hero::PlayerTypes::FriendlyPlayer: return "FriendlyPlayer";
    }
    return {};
}

}  // namespace

PlayerInput::PlayerInput(engine::Component& kOwner, Session& kSession, Match& kMatch, Combat& kCombat,
                         MatchEvents& kEvents)
    : m_kOwner(kOwner),
      m_kSession(kSession),
      m_kMatch(kMatch),
      m_kCombat(kCombat),
      m_kEvents(kEvents),
      m_kDesktop(kOwner, kMatch, kCombat, *this) {}

void PlayerInput::Awake() {
    const engine::Scene& scene = m_kOwner.gameObject().scene();
    const auto find = [&scene](std::string_view strName) { return engine::Handle(scene.Find(strName)); };
    Marker = find(MARKER);
    // The cross is looked up below the marker first; the search of the whole scene is used when
    // there is no marker.
    MarkerCross = Marker ? engine::Handle(Marker->Find(MARKER_CROSS)) : find(MARKER_CROSS);
    TargetMarker = find(MatchStage::TARGET_MARKER);
    Skillshot_Circle_Ok = find(SKILLSHOT_CIRCLE_OK);
    Skillshot_Circle_TooFar = find(SKILLSHOT_CIRCLE_TOO_FAR);
    Skillshot_Directional = find(SKILLSHOT_DIRECTIONAL);
    if (engine::GameObject* camera = scene.Find(MatchStage::INGAME_CAMERA))
        mainCam = camera->GetComponent<engine::Camera>();
    // Heroes and ground are both in the walk mask, so a hero standing in front of the ground takes
    // the hit and can be picked as a target.
    InputsMask =
        engine::LayerMask::LayerBit(GameScene::HERO_LAYER) | engine::LayerMask::LayerBit(GameScene::GROUND_LAYER);
    // The circle aim uses the ground layer alone, so its ray passes through heroes and the area
    // can be placed under them.
    InputsMask2 = engine::LayerMask::LayerBit(GameScene::GROUND_LAYER);
    SetVisible(Marker, false);
    SetVisible(Skillshot_Circle_Ok, false);
    SetVisible(Skillshot_Circle_TooFar, false);
    SetVisible(Skillshot_Directional, false);
}

void PlayerInput::OnMatchStarted() {
    canReactivateMarker = true;
    // With -1 here and a wait of 0, the first fear step of the match is due at once: at time 0 the
    // elapsed time is already 1, which is more than 0.
    fearPosTimer = -1.0f;
    fearPosNext = 0.0f;
    m_iAimStartFrame = -1;
    SetVisible(Marker, false);
}

void PlayerInput::OnStageCleared() {
    // Null never equals a pending slot, so this gives up whatever aim is under way.
    ResetSkillshotIfDifferent(nullptr);
    SetVisible(Marker, false);
    SetVisible(TargetMarker, false);
    SetVisible(Skillshot_Circle_Ok, false);
    SetVisible(Skillshot_Circle_TooFar, false);
    SetVisible(Skillshot_Directional, false);
    m_kDesktop.OnStageCleared();
}

Hero* PlayerInput::LocalHero() const { return m_kSession.ThePlayerHero(); }

engine::Input* PlayerInput::TheInput() const {
    engine::World& world = m_kOwner.world();
    return world.HasService<engine::Input>() ? &world.GetService<engine::Input>() : nullptr;
}

float PlayerInput::Now() const { return m_kOwner.world().time().time; }

void PlayerInput::AvoidInputFor(float fSeconds) { m_kMatch.BlockInput(fSeconds); }

bool PlayerInput::IsPointerOverInterface(engine::Vector2 kScreen) const {
    engine::World& world = m_kOwner.world();
    return world.HasService<engine::ui::EventSystem>() &&
           world.GetService<engine::ui::EventSystem>().Raycast(kScreen) != nullptr;
}

bool PlayerInput::PointerRay(engine::Vector2 kScreen, engine::Ray& kRay) const {
    const engine::Camera* camera = mainCam.Get();
    // A camera that is switched off counts as no camera, and kRay is then left untouched.
    if (!camera || !camera->gameObject().activeInHierarchy()) return false;
    kRay = camera->ScreenPointToRay(kScreen);
    return true;
}

void PlayerInput::WalkTo(engine::Vector3 kPoint) {
    if (Hero* hero = LocalHero()) hero->Move(kPoint.x, kPoint.y, kPoint.z, -1.0f);
}

void PlayerInput::UpdateInput() {
    Hero* hero = LocalHero();
    const engine::Input* input = TheInput();
    if (!m_kMatch.InputsEnabled || !m_kMatch.IsGameplayStarted() || !hero || !input) return;
    m_kDesktop.UpdateHelpKey();
    // This stands before the blackout check so that a release during a blackout still arms the
    // marker for the next press.
    if (input->GetPointerUp() || input->GetMouseButtonUp(SECONDARY)) canReactivateMarker = true;

    if (!m_kMatch.IsInputAccepted()) return;
    // Input is accepted again, so the finished blackout is cleared before the steps below, which
    // may start a new one.
    m_kMatch.dontTakeInputTimer = -1.0f;
    m_kMatch.dontTakeInputTimeAmount = 0.0f;

    UpdateTargetMarker(*hero);
    m_kDesktop.UpdateButtonKeys();
    // The order sets the priority: a feared hero ignores keys and pointer, and a walk key wins
    // over the pointer.
    if (UpdateFear(*hero)) return;
    if (m_kDesktop.UpdateWalkKeys()) return;
    // The secondary button is read only while the pointer is up, and it walks without picking
    // targets.
    if (input->GetPointer() || input->GetPointerDown())
        UpdatePointerWalk(*input, PRIMARY, true);
    else
        UpdatePointerWalk(*input, SECONDARY, false);
}

void PlayerInput::UpdateTargetMarker(Hero& kHero) {
    engine::GameObject* marker = TargetMarker.Get();
    Hero* target = kHero.GetTarget();
    if (!target) {
        // Without a target the marker is kept where it was and simply follows whether the target
        // frame is shown.
        if (marker) marker->SetActive(m_kEvents.IsTargetFrameShown());
        return;
    }
    if (marker) {
        marker->SetActive(true);
        marker->transform().SetPosition(target->transform().position());
        const std::string_view strType = PlayerTypeName(target->PlayerType);
        // Just the three named children are switched, one on and the others off; other children of
        // the marker keep their state.
        for (engine::GameObject* child : marker->children())
            if (child->name() == "Player" || child->name() == "Enemy" || child->name() == "FriendlyPlayer")
                child->SetActive(child->name() == strType);
    }
    target->ShowTargetFeedback();
}

bool PlayerInput::UpdateFear(Hero& kHero) {
    if (!kHero.IsFeared()) return false;
    const float now = Now();
    // Between steps the hero still counts as feared, so the caller stops here and no key or
    // pointer can steer it. A step at time 10 with a wait of 0.9 is followed by the next once the
    // time passes 10.9.
    if (now - fearPosTimer <= fearPosNext) return true;
    fearPosTimer = now;
    fearPosNext = m_kMatch.RandomRange(FEAR_STEP_MIN, FEAR_STEP_MAX);
    const engine::Vector3 at = kHero.transform().position();
    // The goal lies in a square around the hero's present position, not around where the fear
    // began. From (10, 0, 4), offsets of 3 and -2 send it to (13, 0, 2).
    const float fX = m_kMatch.RandomRange(-FEAR_REACH, FEAR_REACH);
    const float fZ = m_kMatch.RandomRange(-FEAR_REACH, FEAR_REACH);
    kHero.Move(at.x + fX, at.y, at.z + fZ, -1.0f);
    return true;
}

void PlayerInput::UpdatePointerWalk(const engine::Input& kInput, int iButton, bool bPicksTargets) {
    const bool bPressed = kInput.GetMouseButtonDown(iButton);
    // While WaitForMouseDown is set, a button that is merely held does nothing; a fresh press
    // clears the flag and counts in the same frame.
    if (bPressed) m_kCombat.WaitForMouseDown = false;
    if (m_kCombat.WaitForMouseDown || !kInput.GetMouseButton(iButton)) return;

    const engine::Vector2 screen = kInput.mousePosition();
    if (IsPointerOverInterface(screen)) {
        // A pointer on the interface also blocks input for a moment, so a slight slide off a
        // button does not become a walk order.
        AvoidInputFor(UI_TOUCH_BLACKOUT);
        return;
    }
    engine::World& world = m_kOwner.world();
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!world.HasService<engine::Physics>() || !PointerRay(screen, ray) ||
        !world.GetService<engine::Physics>().Raycast(ray, POINTER_RAY_LENGTH, InputsMask, hit)) {
        SetVisible(MarkerCross, false);
        return;
    }
    Hero* hero = LocalHero();
    if (bPressed && bPicksTargets) {
        Hero* touched = HeroOf(hit.gameObject());
        // Allies can be picked here as well. The local hero, the dead and the invisible fall
        // through to the ground check, which a hero's collider does not pass unless its object is
        // named as ground.
        if (touched && touched != hero && !touched->IsDead() && !touched->IsInvisible()) {
            SelectTarget(*hero, *touched);
            return;
        }
    }
    // While a direction is being aimed the pointer turns the hero, so it must not give walk orders
    // too.
    if (!IsGround(hit.gameObject()) || IsDirectionalIndicatorShown()) {
        SetVisible(MarkerCross, false);
        return;
    }
    const engine::Vector3 point = hit.point + engine::Vector3{0.0f, GROUND_LIFT, 0.0f};
    PlaceAt(Marker, point);
    // The marker is restarted once per press. While the button stays down it keeps moving with the
    // pointer, but its hide timer is not started again until a release sets the flag.
    if (canReactivateMarker) {
        canReactivateMarker = false;
        if (engine::GameObject* marker = Marker.Get()) {
            marker->SetActive(false);
            marker->SetActive(true);
            SetVisible(MarkerCross, true);
            DeactivateAfter* hide = marker->GetComponent<DeactivateAfter>();
            // The component is added on first use and reused afterwards, so repeated presses do
            // not pile up timers on the marker.
            if (!hide) hide = marker->AddComponent<DeactivateAfter>();
            hide->Init(MARKER_SHOW_SECONDS);
        }
    }
    WalkTo(point);
}

void PlayerInput::SelectTarget(Hero& kHero, Hero& kTarget) {
    kHero.SetTarget(&kTarget);
    m_kEvents.OnTargetSelected(kTarget);
}

void PlayerInput::WaitForSkillshot(UISkillSlot& kSlot) {
    SkillSlotShared& shared = m_kCombat.SlotShared();
    shared.m_pSkillshot = &kSlot;
    shared.WaitForSkillshotInput = true;
    // UpdateSkillshotAim ignores a release in this same frame; otherwise the click that chose the
    // slot would also cast the skill.
    m_iAimStartFrame = m_kOwner.world().time().frameCount;
    const Skill* skill = kSlot.GetSkill();
    Hero* hero = LocalHero();
    // A directional aim stops the hero on the spot, while other kinds leave it walking and casting
    // as before.
    if (!hero || !skill || skill->SkillshotType != Skill::SkillShotTypes::DirectionalRadial) return;
    hero->StopCasting();
    hero->StopMoving(true);
}

engine::Vector3 PlayerInput::GetSkillShotPosition() const { return m_kCombat.m_kSlotShared.m_kSkillshotPoint; }

void PlayerInput::ResetSkillshotIfDifferent(const UISkillSlot* pSlot) {
    SkillSlotShared& shared = m_kCombat.SlotShared();
    // The indicators are not touched here. The next UpdateSkillshotAim finds no aim waiting and
    // hides them.
    if (!shared.m_pSkillshot || shared.m_pSkillshot == pSlot) return;
    shared.WaitForSkillshotInput = false;
    shared.m_pSkillshot = nullptr;
}

bool PlayerInput::IsDirectionalIndicatorShown() const {
    const engine::GameObject* indicator = Skillshot_Directional.Get();
    return indicator && indicator->activeSelf();
}

bool PlayerInput::IsAimOutOfRange(const Hero& kHero) const {
    const SkillSlotShared& shared = m_kCombat.m_kSlotShared;
    const Skill* skill = shared.m_pSkillshot ? shared.m_pSkillshot->GetSkill() : nullptr;
    if (!skill || skill->SkillshotType == Skill::SkillShotTypes::DirectionalRadial) return false;
    // The distance includes height, and aimed points are lifted by GROUND_LIFT. With a range of 6,
    // a point 6 away on level ground measures about 6.003 and is out of range.
    return engine::Vector3::Distance(shared.m_kSkillshotPoint, kHero.transform().position()) >
           skill->SkillRangeForSkillshot;
}

void PlayerInput::SkillshotInputDone() {
    SkillSlotShared& shared = m_kCombat.SlotShared();
    UISkillSlot* slot = shared.m_pSkillshot;
    Hero* hero = LocalHero();
    // A release out of range leaves the aim pending, so the player can move the pointer or the
    // hero closer and try again.
    if (!slot || !hero || IsAimOutOfRange(*hero)) return;
    engine::Log("SkillshotInputDone!");
    shared.WaitForSkillshotInput = false;
    SetVisible(Skillshot_Circle_Ok, false);
    // SkillshotReady is raised just around the slot's click, so the slot can tell this cast from
    // the click that began the aim. The shared slot pointer is cleared after the click, and the
    // local copy serves the cooldown at the end.
    shared.SkillshotReady = true;
    slot->OnSkillSlotClick();
    shared.m_pSkillshot = nullptr;
    shared.SkillshotReady = false;
    SetVisible(hero->AoeRange, false);
    SetVisible(Skillshot_Circle_TooFar, false);
    SetVisible(Skillshot_Directional, false);
    AvoidInputFor(SKILLSHOT_RELEASE_BLACKOUT);
    slot->TriggerGlobalCD();
}

void PlayerInput::UpdateSkillshotAim() {
    Hero* hero = LocalHero();
    const engine::Input* input = TheInput();
    if (!hero || !input) return;
    const SkillSlotShared& shared = m_kCombat.m_kSlotShared;
    const bool bOutOfRange = IsAimOutOfRange(*hero);
    // The release that pressed the slot started the aim; one over the HUD is a button's, not the aim's.
    const bool bAimReleased = shared.WaitForSkillshotInput && input->GetPointerUp() &&
                              m_kOwner.world().time().frameCount != m_iAimStartFrame &&
                              !IsPointerOverInterface(input->mousePosition());
    // The cast comes before the indicators are moved, so it uses the point already stored and not
    // one computed for this frame.
    if (!bOutOfRange && bAimReleased) {
        SkillshotInputDone();
        return;
    }
    // The secondary button cancels an aim that is out of range; for one within range its release
    // changes nothing here.
    if (bOutOfRange && input->GetMouseButtonUp(SECONDARY)) {
        ResetSkillshotIfDifferent(nullptr);
        SetVisible(hero->AoeRange, false);
        SetVisible(Skillshot_Circle_TooFar, false);
        SetVisible(Skillshot_Directional, false);
        return;
    }
    const Skill* skill = shared.m_pSkillshot ? shared.m_pSkillshot->GetSkill() : nullptr;
    if (!shared.WaitForSkillshotInput || !skill || hero->IsDead()) {
        HideAimIndicators(*hero);
        return;
    }
    // The walk marker is hidden on each aiming step so that it does not compete with the
    // indicators.
    SetVisible(Marker, false);
    if (skill->SkillshotType == Skill::SkillShotTypes::Circle)
        AimCircle(*input, *skill, *hero, bOutOfRange);
    else if (skill->SkillshotType == Skill::SkillShotTypes::DirectionalRadial)
        AimDirectional(*input, *hero);
}

void PlayerInput::HideAimIndicators(Hero& kHero) {
    SetVisible(Skillshot_Circle_Ok, false);
    SetVisible(kHero.AoeRange, false);
    SetVisible(Skillshot_Directional, false);
    // Whatever ended the aim (a death, the match's end), the warning goes with it.
    SetVisible(Skillshot_Circle_TooFar, false);
}

void PlayerInput::AimCircle(const engine::Input& kInput, const Skill& kSkill, Hero& kHero, bool bOutOfRange) {
    SetVisible(Skillshot_Directional, false);
    if (engine::GameObject* range = kHero.AoeRange.Get()) {
        range->SetActive(true);
        // The scale is a full width, so a range of 4 gives 8.
        const float fDiameter = 2.0f * kSkill.SkillRangeForSkillshot;
        range->transform().localScale = {fDiameter, 1.0f, fDiameter};
    }
    SetVisible(Skillshot_Circle_TooFar, bOutOfRange);
    SetVisible(Skillshot_Circle_Ok, !bOutOfRange);
    engine::World& world = m_kOwner.world();
    engine::Ray ray;
    engine::RaycastHit hit;
    // When the ray finds no ground, the last point and the circles' places are kept.
    if (!world.HasService<engine::Physics>() || !PointerRay(kInput.mousePosition(), ray) ||
        !world.GetService<engine::Physics>().Raycast(ray, POINTER_RAY_LENGTH, InputsMask2, hit) ||
        !IsGround(hit.gameObject()))
        return;
    const engine::Vector3 point = hit.point + engine::Vector3{0.0f, GROUND_LIFT, 0.0f};
    m_kCombat.SlotShared().m_kSkillshotPoint = point;
    // The circles show the area the spell will cover; a spell without an area shows a small one.
    const float fArea = kSkill.SkillRangeAOE > 0.0f ? 2.0f * kSkill.SkillRangeAOE : 1.5f;
    // Both circles are moved although one is hidden, so crossing the range limit swaps them in
    // place.
    for (const engine::Handle<engine::GameObject>* circle : {&Skillshot_Circle_Ok, &Skillshot_Circle_TooFar}) {
        PlaceAt(*circle, point);
        if (engine::GameObject* object = circle->Get()) object->transform().localScale = {fArea, 1.0f, fArea};
    }
}

void PlayerInput::AimDirectional(const engine::Input& kInput, Hero& kHero) {
    SetVisible(Skillshot_Directional, true);
    engine::GameObject* container = kHero.HeroContainer.Get();
    const engine::Transform& pivot = container ? container->transform() : kHero.transform();
    const engine::Vector3 origin = pivot.position();
    engine::Ray ray;
    // A ray almost level with the ground would make the division below blow up.
    if (!PointerRay(kInput.mousePosition(), ray) || std::fabs(ray.direction.y) < engine::Mathf::Epsilon) return;
    // This meets the ray with the level plane through the pivot, so no collider is needed. With
    // the pivot at height 1, the camera at 11 and a direction y of -0.5, the distance is 20. A
    // negative result means the plane lies behind the camera.
    const float fDistance = (origin.y - ray.origin.y) / ray.direction.y;
    if (fDistance < 0.0f) return;
    const engine::Vector3 point = ray.GetPoint(fDistance);
    m_kCombat.SlotShared().m_kSkillshotPoint = point;
    engine::Vector3 flat = point - origin;
    flat.y = 0.0f;
    // With the pointer right on the hero there is no direction to face, so the last facing stays.
    if (flat.SqrMagnitude() < engine::Mathf::Epsilon) return;
    const engine::Quaternion facing = engine::Quaternion::LookRotation(flat);
    if (engine::GameObject* indicator = Skillshot_Directional.Get()) {
        indicator->transform().SetPosition(origin);
        indicator->transform().SetRotation(facing);
    }
    // Only the container is turned, not the hero's own transform.
    if (container) container->transform().SetRotation(facing);
}

void PlayerInput::OnCycleTargetClick() {
    const Hero* hero = LocalHero();
    // A casting or dead hero keeps the target it has.
    if (!hero || hero->IsCasting() || hero->IsDead()) return;
    if (!hero->GetTarget())
        TargetNearestTarget();
    else
        CycleTarget();
}

void PlayerInput::TargetNearestTarget() {
    Hero* hero = LocalHero();
    if (!hero) return;
    Hero* chosen = nullptr;
    const engine::Vector3 at = hero->transform().position();
    for (const engine::Handle<Hero>& handle : m_kMatch.Heroes()) {
        Hero* other = handle.Get();
        // An invisible enemy stays hidden: the marker would give it away.
        if (!other || other->IsDead() || other->IsInvisible() || Hero::IsAlliedWith(*other, *hero)) continue;
        if (engine::Vector3::Distance(other->transform().position(), at) < TARGET_SEARCH_RANGE) chosen = other;
    }
    if (chosen) SelectTarget(*hero, *chosen);
}

void PlayerInput::CycleTarget() {
    Hero* hero = LocalHero();
    if (!hero) return;
    const Hero* current = hero->GetTarget();
    Hero* chosen = nullptr;
    for (const engine::Handle<Hero>& handle : m_kMatch.Heroes()) {
        Hero* other = handle.Get();
        if (!other || other == current || other->IsDead() || other->IsInvisible() || Hero::IsAlliedWith(*other, *hero))
            continue;
        chosen = other;
    }
    // If no other enemy qualifies, the current target stays selected.
    if (chosen) SelectTarget(*hero, *chosen);
}

int PlayerInput::GetEnemiesCount() const {
    const Hero* hero = LocalHero();
    if (!hero) return 0;
    int iCount = 0;
    // Unlike the target searches, this loop does not test for dead or invisible heroes itself.
    for (const engine::Handle<Hero>& handle : m_kMatch.Heroes())
        if (const Hero* other = handle.Get(); other && Hero::IsEnemyOf(*other, *hero)) ++iCount;
    return iCount;
}

}  // namespace vornith
