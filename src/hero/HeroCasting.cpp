/*
 * Carries a cast from click to release through a few shared fields: the start time, the length to
 * reach, the skill and the cast bar flag. A click passes the checks and sends a request, StartCast
 * then fills the fields and shows the bar, and UpdateCasting reads them to fill it. StopCasting
 * sets both times to -1. Instant skills skip the bar and play their release right after the
 * request.
 */
#include <string>
#include <string_view>

#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "hero/Hero.h"
#include "hero/PositionText.h"

// How a hero casts: the local checks before a request, the server's start of a cast bar and its filling, the stop,
// and the release animation. The server decides whether a cast goes off; only END_CAST makes the spell appear.
namespace vornith {

namespace {

constexpr std::string_view CAST_BAR = "CastBar";
constexpr std::string_view CAST_BAR_FILL = "CastBar/Fill";
// Stands for "no direction" on the wire. It is a single character because CastSkill parses only
// longer direction texts.
constexpr std::string_view NO_DIRECTION = "0";
constexpr float BOT_STAND_STILL_MIN = 0.3f;
constexpr float BOT_STAND_STILL_MAX = 0.5f;
constexpr int CAST_END_LAYER = 1;

// The core colour of each element, as the spells, icons and effects show it.
engine::Color ElementColor(Skill::SkillElements eElement) {
    switch (eElement) {
        case Skill::SkillElements::Fire: return engine::Color::FromHex("#ff6a1a");
        case Skill::SkillElements::Frost: return engine::Color::FromHex("#5ec8ff");
        case Skill::SkillElements::Arcane: return engine::Color::FromHex("#b36bff");
        case Skill::SkillElements::Shadow: return engine::Color::FromHex("#6b2fa0");
        case Skill::SkillElements::Holy: return engine::Color::FromHex("#ffe27a");
        case Skill::SkillElements::Nature: return engine::Color::FromHex("#5fd35f");
        case Skill::SkillElements::Wind: return engine::Color::FromHex("#9fe8e0");
        case Skill::SkillElements::None: break;
    }
    // None and values outside the list end here, in a neutral grey.
    return engine::Color::FromHex("#c8c8c8");
}

// Shows exactly the child named strName; a set without that child stays dark.
void ActivateOnlyChild(const engine::Handle<engine::GameObject>& kSet, std::string_view strName) {
    engine::GameObject* set = kSet.Get();
    // The lookup comes first because the loop below would otherwise switch off all children for a
    // name the set lacks.
    if (!set || !set->FindChild(strName)) return;
    for (engine::GameObject* child : set->children()) child->SetActive(child->name() == strName);
}

// The direction a DirectionalRadial spell flies along, as the wire carries it: from the aimed point to the hero.
std::string SkillDirectionText(const Skill& kSkill, engine::Vector3 kHero, engine::Vector3 kAimed) {
    if (kSkill.SkillshotType != Skill::SkillShotTypes::DirectionalRadial) return std::string(NO_DIRECTION);
    const engine::Vector3 away = kHero - kAimed;
    // A hero standing on the aimed point has no direction to send. Otherwise, a hero at (0, 0, 0)
    // aiming at (3, 0, 4) sends (-0.6, 0, -0.8).
    if (away.SqrMagnitude() < engine::Mathf::Epsilon) return std::string(NO_DIRECTION);
    return FormatPositionText(away.Normalized());
}

// Turns kTurned toward kPoint about the vertical axis by the fraction fFactor.
void TurnAbout(engine::Transform& kTurned, engine::Vector3 kPoint, float fFactor) {
    engine::Vector3 flat = kPoint - kTurned.position();
    // Without the height difference the turn stays level and the model does not tilt toward higher
    // or lower points.
    flat.y = 0.0f;
    if (flat.SqrMagnitude() < engine::Mathf::Epsilon) return;
    kTurned.SetRotation(engine::Quaternion::Slerp(kTurned.rotation(), engine::Quaternion::LookRotation(flat), fFactor));
}

}  // namespace

// Looser than CanCast, as a cast already running does not matter here. Silence and empty mana
// refuse the click even when crowd control is allowed.
bool Hero::CanCastClick(bool bInCCAllowed) const {
    if (IsDead()) return false;
    if (!bInCCAllowed && (frozen || stunned || feared || polymorph)) return false;
    return !silenced && m_iMp > 0;
}

// bInCCAllowed answers before freeze, stun, fear and polymorph are looked at, so the second flag
// counts only when the first is false. With (false, true) a polymorphed hero may cast but a
// stunned one may not. Mana only has to be above zero; the skill's cost is not compared here.
bool Hero::CanCast(bool bInCCAllowed, bool bInFearOrPolyAllowed) const {
    if (IsDead() || IsCasting()) return false;
    if (bInCCAllowed) return !silenced && m_iMp > 0;
    if (frozen || stunned) return false;
    if ((feared || polymorph) && !bInFearOrPolyAllowed) return false;
    if (silenced) return false;
    return m_iMp > 0;
}

bool Hero::PlayerStartCastClick(const Skill& kSkill, Hero* pTarget) {
    if (!pTarget) return false;
    // With no bar on show, the times left by an earlier click are cleared before CanCast asks
    // whether a cast is running.
    if (!IsCastBarActive()) StopCasting();
    if (!CanCast(false, false)) {
        engine::LogError("cannot cast!");
        return false;
    }
    CombatContext* combat = Combat();
    if (!IsLocalHero() || !combat) return false;
    // Provisional: StartCast sets the time again, so the bar fills from that later moment and not
    // from the click.
    m_fStartCastTime = world().time().time;
    // Has to come before the position is read, since stopping also puts the hero at STATIC_Y.
    StopMoving(true);
    const engine::Vector3 at = transform().position();
    const std::string strHeroPos = FormatPositionText(at);
    // The hero's own place goes out as both positions; the aimed point only shapes the direction.
    combat->SendStartCast(kSkill, pTarget, false, strHeroPos,
                          SkillDirectionText(kSkill, at, combat->GetSkillShotPosition()), strHeroPos);
    return true;
}

bool Hero::PlayerStartCastClick_Instant(const Skill& kSkill, Hero* pTarget, bool bSkipTarget) {
    if (!pTarget && !bSkipTarget) return false;
    m_fStartCastTime = -1.0f;
    // The skill's own flags decide which crowd control it may be cast through, while a skill with
    // a cast bar passes false for both.
    if (!CanCast(kSkill.CastableInCC, kSkill.CastableInCC_PolyAndFear)) {
        engine::LogError("NON POSSO CASTARE!");
        return false;
    }
    CombatContext* combat = Combat();
    if (!IsLocalHero() || !combat) return false;
    const engine::Vector3 at = transform().position();
    const engine::Vector3 aimed = combat->GetSkillShotPosition();
    // Only a Circle skill lands on the aimed point; the others start from the hero.
    const std::string strSkillPos =
        FormatPositionText(kSkill.SkillshotType == Skill::SkillShotTypes::Circle ? aimed : at);
    combat->SendStartCast(kSkill, pTarget, !bSkipTarget, strSkillPos, SkillDirectionText(kSkill, at, aimed),
                          FormatPositionText(at));
    // Played without waiting for an answer. The turn goes toward the stored m_pTarget, not toward
    // the pTarget of this call.
    PlayCastEnd(kSkill.RotatesTowardsTargetImmediately, m_pTarget.Get());
    return true;
}

// Keeps the address of kSkill, which UpdateCasting reads in later frames, so the record must
// outlive the cast.
void Hero::StartCast(const Skill& kSkill, Hero* pTarget, float fCastTime, engine::Vector3 kPosition) {
    CombatContext* combat = Combat();
    if (IsLocalHero() && combat) combat->SetWaitForMouseDown(true);
    m_pCastSkill = &kSkill;
    // A zero vector means that no position came along. Otherwise the hero is moved there at its
    // present height, and the destination moves too, or the hero would still have its old goal to
    // walk to. Resetting the send timer delays the next report by a full interval.
    if (kPosition != engine::Vector3::zero()) {
        engine::Transform& body = transform();
        body.SetPosition({kPosition.x, body.position().y, kPosition.z});
        m_kDestination = body.position();
        lastPosSent = body.position();
        m_fSendPosTimer = world().time().time;
    }
    StopMoving(true);
    m_pTarget = pTarget;
    // Other cast types get no bar, though by now the hero has been stopped and the skill and
    // target are stored.
    if (kSkill.SkillCastType != Skill::SkillCastTypes::Cast &&
        kSkill.SkillCastType != Skill::SkillCastTypes::CastNoEndCast) {
        engine::LogError("Error ! skill should be cast " + EnumText(kSkill.SkillType));
        return;
    }
    m_fCastToReachValue = fCastTime;
    m_fStartCastTime = world().time().time;
    const AudioManager* audio = AudioManager::Of(world());
    if ((!audio || audio->SoundsEnabled) && kSkill.SkillElement != Skill::SkillElements::None) {
        const std::string strElement = EnumText(kSkill.SkillElement);
        ActivateOnlyChild(CastLoopSounds, strElement);
        ActivateOnlyChild(CastParticlesR, strElement);
        ActivateOnlyChild(CastParticlesL, strElement);
    }
    // UpdateCasting fills the bar only while this is set.
    m_bCastBarActive = true;
    if (engine::GameObject* ui = UIObjects.Get()) {
        if (engine::GameObject* bar = ui->Find(CAST_BAR)) bar->SetActive(true);
        if (engine::GameObject* fill = ui->Find(CAST_BAR_FILL)) {
            // The x scale is the progress, from 0 for empty to 1 for full.
            fill->transform().localScale.x = 0.0f;
            const engine::Color color = ElementColor(kSkill.SkillElement);
            // The fill may be drawn as a sprite or as a mesh, so whichever component is there gets
            // the colour.
            if (auto* sprite = fill->GetComponent<engine::SpriteRenderer>()) sprite->color = color;
            if (auto* mesh = fill->GetComponent<engine::MeshRenderer>()) mesh->color = color;
        }
    }
    if (engine::Animator* anim = Anim.Get()) anim->SetBool("casting", true);
}

void Hero::UpdateCasting() {
    engine::GameObject* ui = UIObjects.Get();
    engine::GameObject* fill = ui ? ui->Find(CAST_BAR_FILL) : nullptr;
    // Done on each call while no cast runs, so the bar is reset however the cast ended.
    if (!IsCasting()) {
        if (fill) fill->transform().localScale.x = 0.0f;
        if (engine::GameObject* bar = ui ? ui->Find(CAST_BAR) : nullptr) bar->SetActive(false);
        m_bCastBarActive = false;
        return;
    }
    // The click already sets a start time but only StartCast sets this flag, so nothing is filled
    // in between.
    if (!m_bCastBarActive) return;
    // Mana can fall during the cast. At a cost of 30, a hero with 30 mana goes on and one with 29
    // stops.
    if (m_pCastSkill && m_pCastSkill->SkillManaCost > m_iMp) {
        StopCasting();
        if (engine::GameObject* bar = ui ? ui->Find(CAST_BAR) : nullptr) bar->SetActive(false);
        m_bCastBarActive = false;
        return;
    }
    const engine::Time& time = world().time();
    const float fLength = m_fCastToReachValue;
    // A cast of length 2 begun at time 10 shows 0.25 at 10.5 and stays at 1 from 12 on. A length
    // of zero or less counts as full, which also avoids dividing by zero.
    const float fProgress =
        fLength > 0.0f ? engine::Mathf::Clamp(time.time - m_fStartCastTime, 0.0f, fLength) / fLength : 1.0f;
    if (fill) fill->transform().localScale.x = fProgress;
    const Hero* target = m_pTarget.Get();
    engine::GameObject* container = HeroContainer.Get();
    if (!target || !container) return;
    // Turns the container by a fraction per frame, so the caster follows a moving target smoothly.
    TurnAbout(container->transform(), target->transform().position(), CAST_TURN_RATE * time.deltaTime);
}

// Ends the cast on this client only. Telling the server is the work of SendStopCastForMovement,
// which has to run first because it asks IsCasting.
void Hero::StopCasting() {
    m_fStartCastTime = -1.0f;
    m_fCastToReachValue = -1.0f;
    if (engine::Animator* anim = Anim.Get()) anim->SetBool("casting", false);
    DeactivateCastVisuals();
}

void Hero::PlayCastEnd(bool bRotateImmediately, Hero* pTarget) {
    HeroContext* context = Context();
    // A bot that must face its target notes a pause starting now, of random length between 0.3 and
    // 0.5.
    if (IsBot && bRotateImmediately && context) {
        botStandStillTimer = world().time().time;
        botStandStillDuration = context->RandomRange(BOT_STAND_STILL_MIN, BOT_STAND_STILL_MAX);
    }
    if (engine::Animator* anim = Anim.Get()) {
        // The running variant is left out when the hero must turn at once, because that turn also
        // stops it below.
        const std::string_view strState = moving && !bRotateImmediately ? "CastEnd_Run" : "CastEnd";
        if (anim->HasState(strState)) anim->Play(strState, CAST_END_LAYER, 0.0f);
    }
    if (!bRotateImmediately || !pTarget) return;
    // Stopping makes the hero's own place its destination, so UpdateMovement does not turn it away
    // from the target again.
    StopMoving(true);
    const engine::Vector3 at = pTarget->transform().position();
    RotateImmediately(at.x, at.y, at.z);
}

void Hero::PlayCastEndEnemy(const Skill& kSkill, Hero* pTarget) {
    PlayCastEnd(kSkill.RotatesTowardsTargetImmediately, pTarget);
}

void Hero::SendStopCastForMovement() {
    CombatContext* combat = Combat();
    // StartCast switches the mouse wait on for the local hero, and while it lasts movement sends
    // no stop.
    if (!combat || !IsLocalHero() || IsDead() || !IsCasting() || combat->IsWaitForMouseDown()) return;
    engine::Log("SendStopCast");
    combat->SendStopCast();
    combat->ClearWaitingForServer();
}

void Hero::UpdateMp(int iRemaining) { m_iMp = iRemaining; }

bool Hero::CanSeeTarget(const Hero& kWho, const Hero* pTarget) {
    if (!pTarget) return false;
    engine::World& world = kWho.world();
    if (!world.HasService<engine::Physics>()) return false;
    // Both ends are raised by the same height, so the ray runs between the bodies and not along
    // their feet.
    const engine::Vector3 up{0.0f, SIGHT_HEIGHT, 0.0f};
    const engine::Vector3 from = kWho.transform().position() + up;
    const engine::Vector3 toward = pTarget->transform().position() + up - from;
    engine::RaycastHit hit;
    const int iMask = engine::LayerMask::GetMask({"Hero", "Obstacle"});
    if (!world.GetService<engine::Physics>().Raycast(from, toward, SIGHT_RANGE, iMask, hit)) return false;
    // The collider that was hit may sit on a child object, so the search climbs the parents until
    // it finds a hero. An obstacle has none and blocks the view.
    for (const engine::GameObject* object = hit.gameObject(); object; object = object->parent())
        if (object->GetComponent<Hero>()) return true;
    return false;
}

}  // namespace vornith
