#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "match/DesktopControls.h"
#include "match/MatchEvents.h"
#include "session/Session.h"
#include "spells/UISkillSlot.h"

namespace vornith::engine {
class Input;
}

namespace vornith {

class Combat;
class Hero;
class Match;

// The local player's hands on the match: the one pointer walks the hero on the ground and picks heroes as targets,
// aims skillshots and releases them, the target marker follows the target, and a feared hero wanders by itself.
// The desktop keys come through the same gates. Part of the match subsystem, which owns it after combat; the
// session controller runs UpdateInput in its frame step and UpdateSkillshotAim after every frame's updates.
class PlayerInput {
public:
    // How far a pointer ray reaches into the arena.
    static constexpr float POINTER_RAY_LENGTH = 100.0f;
    // Markers and aimed points float this far over the ground they were found on.
    static constexpr float GROUND_LIFT = 0.2f;
    static constexpr float UI_TOUCH_BLACKOUT = 0.05f;
    static constexpr float SKILLSHOT_RELEASE_BLACKOUT = 0.2f;
    static constexpr float MARKER_SHOW_SECONDS = 0.7f;
    static constexpr float FEAR_STEP_MIN = 0.6f;
    static constexpr float FEAR_STEP_MAX = 1.5f;
    static constexpr float FEAR_REACH = 5.0f;
    static constexpr float TARGET_SEARCH_RANGE = 999.0f;
    // Walkable colliders carry this in their object's name.
    static constexpr std::string_view GROUND_NAME = "Ground";

    // Scene objects the input shows and moves; each is optional.
    static constexpr std::string_view MARKER = "Marker";
    static constexpr std::string_view MARKER_CROSS = "MarkerCross";
    static constexpr std::string_view SKILLSHOT_CIRCLE_OK = "Skillshot_Circle_Ok";
    static constexpr std::string_view SKILLSHOT_CIRCLE_TOO_FAR = "Skillshot_Circle_TooFar";
    static constexpr std::string_view SKILLSHOT_DIRECTIONAL = "Skillshot_Directional";

    PlayerInput(engine::Component& kOwner, Session& kSession, Match& kMatch, Combat& kCombat, MatchEvents& kEvents);
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    // Finds the markers, the indicators and the match camera in the owner's scene.
    void Awake();
    void OnMatchStarted();
    void OnStageCleared();

    void UpdateInput();
    // The aiming step: indicators follow the pointer, a release casts, the secondary button gives up a far aim.
    void UpdateSkillshotAim();

    void AvoidInputFor(float fSeconds);
    void WaitForSkillshot(UISkillSlot& kSlot);
    engine::Vector3 GetSkillShotPosition() const;
    // Gives up the aim unless pSlot is the slot being aimed.
    void ResetSkillshotIfDifferent(const UISkillSlot* pSlot);
    void SkillshotInputDone();
    bool IsDirectionalIndicatorShown() const;

    // The HUD's cycle-target button, and Tab.
    void OnCycleTargetClick();
    void TargetNearestTarget();
    void CycleTarget();
    int GetEnemiesCount() const;

    // The walk order of a pointer or a key: the local hero heads for kPoint.
    void WalkTo(engine::Vector3 kPoint);
    // The match camera's ray through a screen point; false without a camera.
    bool PointerRay(engine::Vector2 kScreen, engine::Ray& kRay) const;

    DesktopControls& Desktop() { return m_kDesktop; }

    bool canReactivateMarker = true;
    float fearPosTimer = -1.0f;
    float fearPosNext = 0.0f;
    engine::Handle<engine::GameObject> Marker, MarkerCross, TargetMarker;
    engine::Handle<engine::GameObject> Skillshot_Circle_Ok, Skillshot_Circle_TooFar, Skillshot_Directional;
    engine::Handle<engine::Camera> mainCam;
    // The walk and target ray's layers, and the circle aim's.
    int InputsMask = 0;
    int InputsMask2 = 0;

private:
    Hero* LocalHero() const;
    engine::Input* TheInput() const;
    float Now() const;
    bool IsPointerOverInterface(engine::Vector2 kScreen) const;
    // Steps 4 and 5 of the frame: the marker under the target, and the fear walk (true while feared).
    void UpdateTargetMarker(Hero& kHero);
    bool UpdateFear(Hero& kHero);
    // A held button over the arena: on its press a hero under it becomes the target (when bPicksTargets), else
    // the ground under it is walked to.
    void UpdatePointerWalk(const engine::Input& kInput, int iButton, bool bPicksTargets);
    void SelectTarget(Hero& kHero, Hero& kTarget);
    // The aimed skill is not a direction and its point lies beyond its reach.
    bool IsAimOutOfRange(const Hero& kHero) const;
    void AimCircle(const engine::Input& kInput, const Skill& kSkill, Hero& kHero, bool bOutOfRange);
    void AimDirectional(const engine::Input& kInput, Hero& kHero);
    void HideAimIndicators(Hero& kHero);

    engine::Component& m_kOwner;
    Session& m_kSession;
    Match& m_kMatch;
    Combat& m_kCombat;
    MatchEvents& m_kEvents;
    DesktopControls m_kDesktop;
    // The frame whose release pressed the aimed slot: that release is not the aim's.
    int m_iAimStartFrame = -1;
};

}  // namespace vornith
