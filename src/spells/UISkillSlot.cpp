/*
 * Runs one skill button: it takes a press through a chain of checks to the local hero's cast, and
 * each frame turns timers and conditions into overlays. OnSkillSlotClick relies on flags and fills
 * that Update left behind, backed by the shared global timer. A successful press starts only the
 * global cooldown, which slots with the same context share; the skill's own cooldown starts in
 * TriggerCooldown. Widgets are reached through handles that may be empty, so the slot keeps its
 * own copy of the state it later decides by.
 */
#include "spells/UISkillSlot.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "hero/Hero.h"

namespace vornith {

namespace {

// An empty handle is skipped, so a slot can be set up and stepped without its widgets.
void SetVisible(const engine::Handle<engine::GameObject>& kObject, bool bVisible) {
    if (engine::GameObject* object = kObject.Get()) object->SetActive(bVisible);
}

void SetFill(const engine::Handle<engine::ui::Image>& kImage, float fFill) {
    if (engine::ui::Image* image = kImage.Get()) image->SetFillAmount(fFill);
}

}  // namespace

// Puts the slot in its starting state for the skill, or empties it when pSkill is null. Cooldowns,
// flashes and activation of the previous skill are all dropped.
void UISkillSlot::Setup(const Skill* pSkill) {
    m_pSkill = pSkill;
    activated = false;
    // A negative value means no cooldown is running; Update then leaves the sweep alone.
    m_fTriggeredCooldown = -1.0f;
    m_fCurrentCooldown = 0.0f;
    feedbackShown = false;
    SetCannotCastShown(false);
    SetNeedActivationShown(false);
    SetVisible(SkillActivationFeedback, false);
    for (int i = 0; i < FLASH_COUNT; ++i) HideFlash(static_cast<Flash>(i));
    SetCooldownFill(0.0f);
    SetGlobalCooldownFill(0.0f);
    if (engine::ui::Text* cost = ManaCostText.Get())
        cost->SetText(pSkill && pSkill->SkillManaCost != 0 ? std::to_string(pSkill->SkillManaCost) : "");
    // Switches the whole sweep object off for a skill without a cooldown, beyond setting its fill
    // to zero.
    if (engine::ui::Image* sweep = Cooldown.Get()) sweep->gameObject().SetActive(pSkill && pSkill->HasCooldown);
    if (pSkill && pSkill->NeedActivation) SetNeedActivationShown(true);
    if (engine::ui::Image* icon = SkillIcon.Get()) {
        icon->sprite = pSkill ? pSkill->SkillIcon : std::string();
        // An empty slot shows only its frame.
        icon->color = pSkill ? engine::Color::white() : engine::Color::clear();
    }
}

void UISkillSlot::OnSkillSlotClick() {
    // The cannot-cast flag comes from the last Update, so it already covers mana, crowd control
    // and disabled inputs.
    if (isLockedByLevel || !m_pSkill || m_bCannotCastShown || !m_pContext) return;
    const Skill& skill = *m_pSkill;
    if (skill.NeedActivation && m_bNeedActivationShown) {
        engine::Log("the skill needs activation");
        return;
    }
    if (IsInCooldown()) return;
    SkillSlotShared& shared = m_pContext->SlotShared();
    // A skillshot's press goes no further than handing the slot to the context until
    // SkillshotReady is set. While some skillshot is waiting for its aim, presses on ordinary
    // skills are ignored.
    if (!shared.SkillshotReady) {
        if (skill.SkillshotType != Skill::SkillShotTypes::None) {
            m_pContext->WaitForSkillshot(*this);
            return;
        }
        if (shared.WaitForSkillshotInput) return;
    }
    Hero* hero = m_pContext->LocalHero();
    if (!hero || hero->IsCastBarActive()) return;

    Hero* target = nullptr;
    // Area skills keep a null target. For the rest a permitted friendly target wins, then the
    // caster for CastOnSelf, then an automatic enemy; otherwise the current target stands, even if
    // null. So a CastOnSelf skill pressed with an enemy selected goes to the caster.
    if (!skill.IsAOE) {
        target = hero->m_pTarget.Get();
        const bool bFriendlyAllowed =
            skill.CastOnFriendlyTargets && target && target->PlayerType == Hero::PlayerTypes::FriendlyPlayer;
        if (!bFriendlyAllowed) {
            if (skill.CastOnSelf) {
                target = hero;
            } else if (skill.AutoTargetEnemyTargets) {
                CheckEnemyTarget();
                target = hero->m_pTarget.Get();
            }
        }
    }
    // CheckTarget may swap the target through its reference. A null target and the caster skip the
    // check.
    if (target && target != hero && !CheckTarget(*hero, target)) return;

    bool bStarted = false;
    if (skill.SkillCastType != Skill::SkillCastTypes::Instant) {
        // An area spell with a cast bar names someone on the wire all the same: the current target, or the caster.
        Hero* named = target;
        if (!named && skill.IsAOE) named = hero->m_pTarget ? hero->m_pTarget.Get() : hero;
        bStarted = hero->PlayerStartCastClick(skill, named);
    } else {
        bStarted = hero->PlayerStartCastClick_Instant(skill, target, skill.IsAOE);
    }
    // A refused start must leave no trace: no global cooldown and no wait for the server.
    if (!bStarted) return;

    // Stops Update from driving the sweep until TriggerCooldown gives a new length.
    if (skill.HasCooldown) m_fTriggeredCooldown = -1.0f;
    const bool bInstantOnFriends = skill.SkillCastType == Skill::SkillCastTypes::Instant && skill.CastOnFriendlyTargets;
    // Skills cast on oneself, area skills and instant ones allowed on friends don't set the mouse
    // wait.
    if (!skill.CastOnSelf && !skill.IsAOE && !bInstantOnFriends) m_pContext->SetWaitForMouseDown(true);
    TriggerGlobalCD();
    shared.WaitingForServer = true;
    if (skill.NeedActivation) {
        SetNeedActivationShown(true);
        SetVisible(SkillActivationFeedback, false);
    }
}

// Needs a skill and a non-null target. On true, pTarget may have become another hero.
bool UISkillSlot::CheckTarget(Hero& kHero, Hero*& pTarget) {
    const Skill& skill = *m_pSkill;
    const bool bVisible = skill.CastableWithNoVisibilty || Hero::CanSeeTarget(kHero, pTarget);
    const bool bFriendly = pTarget->PlayerType == Hero::PlayerTypes::FriendlyPlayer && !skill.CastOnFriendlyTargets;
    // A target at exactly SkillRange is still in range.
    const bool bTooFar =
        engine::Vector3::Distance(kHero.transform().position(), pTarget->transform().position()) > skill.SkillRange;
    if (!bFriendly && !bTooFar && bVisible) return true;

    if (AudioManager* audio = AudioManager::Of(kHero.world())) audio->Play(FIZZLE);
    // Being friendly is the only objection here, so the press tries for an enemy instead of
    // failing. The friendly target is dropped even if no enemy is found.
    if (bFriendly && !bTooFar && bVisible) {
        kHero.m_pTarget.Reset();
        CheckEnemyTarget();
        Hero* retarget = kHero.m_pTarget.Get();
        if (retarget && retarget->PlayerType != Hero::PlayerTypes::FriendlyPlayer) {
            pTarget = retarget;
            return true;
        }
        Replay(CANT_CAST_ON_TARGET);
        return false;
    }
    // Distance is named before sight when both fail, and the other word is hidden so the slot
    // shows one reason.
    if (bTooFar) {
        HideFlash(CANNOT_SEE);
        Replay(TOO_FAR);
    } else if (!bVisible) {
        HideFlash(TOO_FAR);
        Replay(CANNOT_SEE);
    }
    return false;
}

// Keeps a living target the skill may be used on, and otherwise looks for the nearest enemy. When
// none is found, the hero's m_pTarget is left as it was.
void UISkillSlot::CheckEnemyTarget() {
    Hero* hero = m_pContext ? m_pContext->LocalHero() : nullptr;
    if (!hero) return;
    Hero* target = hero->m_pTarget.Get();
    if (target == hero) target = nullptr;
    const bool bFriendlyAllowed = m_pSkill && m_pSkill->CastOnFriendlyTargets;
    if (target && !bFriendlyAllowed && target->PlayerType == Hero::PlayerTypes::FriendlyPlayer) {
        engine::LogWarning("CheckEnemyTarget   trick 1");
        target = nullptr;
    }
    if (target && !target->IsDead()) return;

    const engine::Vector3 at = hero->transform().position();
    Hero* nearest = nullptr;
    // Starting at the limit makes one comparison serve both range and nearness. A hero at exactly
    // the limit is accepted, and of two at equal distance the first in the list stays.
    float fNearest = AUTO_TARGET_RANGE;
    for (Hero* other : m_pContext->GetOtherHeroes()) {
        if (!other || other == hero || other->IsDead() || other->PlayerType == Hero::PlayerTypes::FriendlyPlayer)
            continue;
        const float fDistance = engine::Vector3::Distance(at, other->transform().position());
        if (fDistance > fNearest || (nearest && fDistance == fNearest)) continue;
        nearest = other;
        fNearest = fDistance;
    }
    if (!nearest || nearest->IsInvisible()) return;
    engine::Log("auto targeting " + nearest->gameObject().name());
    hero->m_pTarget = nearest;
    m_pContext->ShowAutoTarget(*nearest);
}

// Cooldowns are left out because the press tests them separately. Mana equal to the cost is
// enough.
bool UISkillSlot::CanCastSkillSlot() const {
    if (!m_pSkill || isLockedByLevel || !m_pContext || !m_pContext->AreInputsEnabled()) return false;
    const Hero* hero = m_pContext->LocalHero();
    if (!hero || hero->Mp() < m_pSkill->SkillManaCost) return false;
    return hero->CanCastClick(m_pSkill->CastableInCC);
}

bool UISkillSlot::IsInCooldown() const {
    // The fill is as old as the last Update, while the timer is set at once by any slot's cast.
    // Testing both stops a second slot pressed before the next Update.
    if (m_fGlobalCooldownFill > 0.0f || IsInGlobalCD()) return true;
    return m_pSkill && m_pSkill->HasCooldown && m_fCooldownFill > 0.0f;
}

// Adds a second and the round-trip allowance to the given time: 8 seconds at a round trip of 100
// ms become 8 + 1 + 0.15 = 9.15. Clearing feedbackShown lets the finish flash play again.
void UISkillSlot::TriggerCooldown(float fSeconds) {
    m_fTriggeredCooldown = fSeconds + 1.0f + GetRttAdjust();
    m_fCurrentCooldown = m_fTriggeredCooldown;
    SetCooldownFill(1.0f);
    feedbackShown = false;
}

void UISkillSlot::ResetCooldown() {
    m_fTriggeredCooldown = -1.0f;
    m_fCurrentCooldown = 0.0f;
    SetCooldownFill(0.0f);
    feedbackShown = false;
    HideFlash(COOLDOWN_FINISHED);
}

void UISkillSlot::TriggerGlobalCD() {
    if (!m_pContext) return;
    SkillSlotShared& shared = m_pContext->SlotShared();
    // The full length is kept beside the timer because Update divides by it to get the sweep's
    // fill.
    shared.GLOBAL_CD = m_pContext->GetGlobalCooldown() + GetRttAdjust();
    shared.GLOBAL_CD_TIMER = shared.GLOBAL_CD;
}

bool UISkillSlot::IsInGlobalCD() const { return m_pContext && m_pContext->SlotShared().GLOBAL_CD_TIMER > 0.0f; }

// Ends the cooldown for every slot on the context, but clears only this sweep; the others follow
// at their next Update.
void UISkillSlot::HideGlobalCd() {
    if (m_pContext) m_pContext->SlotShared().GLOBAL_CD_TIMER = 0.0f;
    SetGlobalCooldownFill(0.0f);
}

// One and a half round trips, turned from milliseconds into seconds: 80 ms gives 0.12.
float UISkillSlot::GetRttAdjust() const { return m_pContext ? 1.5f * m_pContext->GetRTT() / 1000.0f : 0.0f; }

void UISkillSlot::SkillActivate() {
    if (isLockedByLevel || !m_pSkill || !m_pSkill->NeedActivation || activated) return;
    activated = true;
    SetNeedActivationShown(false);
    // Turned off and on again so that it becomes active afresh even if it was already showing.
    SetVisible(SkillActivationFeedback, false);
    SetVisible(SkillActivationFeedback, true);
    const Hero* hero = m_pContext ? m_pContext->LocalHero() : nullptr;
    if (AudioManager* audio = hero ? AudioManager::Of(hero->world()) : nullptr) audio->Play(ACTIVATED);
}

void UISkillSlot::SkillActivateExpired() {
    if (!activated) return;
    activated = false;
    SetNeedActivationShown(true);
    SetVisible(SkillActivationFeedback, false);
}

void UISkillSlot::SetupKeybind(const std::string& strLabel) {
    Keybind = strLabel;
    if (engine::ui::Text* text = KeybindText.Get()) text->SetText(strLabel);
}

void UISkillSlot::Update(float fDelta) {
    // Comes before the skill test so that flashes also run out in an empty slot.
    for (int i = 0; i < FLASH_COUNT; ++i) {
        if (m_kFlashTimers[i] <= 0.0f) continue;
        m_kFlashTimers[i] -= fDelta;
        if (m_kFlashTimers[i] <= 0.0f) HideFlash(static_cast<Flash>(i));
    }
    if (!m_pSkill || !m_pContext) return;
    SetCannotCastShown(!CanCastSkillSlot());
    const SkillSlotShared& shared = m_pContext->SlotShared();
    // The length is zero until a first global cooldown sets it, so the division is guarded. With
    // 0.6 of 1.5 seconds left the fill is 0.4.
    SetGlobalCooldownFill(shared.GLOBAL_CD > 0.0f ? shared.GLOBAL_CD_TIMER / shared.GLOBAL_CD : 0.0f);
    // Once finished, the value stays below zero, which keeps the sweep still and the flash from
    // repeating.
    if (m_fCurrentCooldown < 0.0f || m_fTriggeredCooldown <= 0.0f) return;
    m_fCurrentCooldown -= fDelta;
    SetCooldownFill(std::max(m_fCurrentCooldown, 0.0f) / m_fTriggeredCooldown);
    if (m_fCurrentCooldown < 0.0f && !feedbackShown) {
        feedbackShown = true;
        Replay(COOLDOWN_FINISHED);
    }
}

void UISkillSlot::SetCannotCastShown(bool bShown) {
    // The flag is what presses read, so they work without asking the widget.
    m_bCannotCastShown = bShown;
    SetVisible(CannotCastObject, bShown);
}

void UISkillSlot::SetNeedActivationShown(bool bShown) {
    m_bNeedActivationShown = bShown;
    SetVisible(CannotCastObjectNeedActivation, bShown);
}

void UISkillSlot::SetCooldownFill(float fFill) {
    m_fCooldownFill = fFill;
    SetFill(Cooldown, fFill);
}

void UISkillSlot::SetGlobalCooldownFill(float fFill) {
    m_fGlobalCooldownFill = fFill;
    SetFill(GlobalCooldown, fFill);
}

engine::Handle<engine::GameObject>& UISkillSlot::FlashObject(Flash eFlash) {
    switch (eFlash) {
        case TOO_FAR: return TooFarFeedback;
        case CANNOT_SEE: return CannotSeeFeedback;
        case CANT_CAST_ON_TARGET: return CantCastOnTargetFeedback;
        case COOLDOWN_FINISHED:
        case FLASH_COUNT: break;
    }
    // Also the fallback for FLASH_COUNT, so a reference is always returned.
    return CooldownFinishedFeedback;
}

// Hiding first restarts a flash that is still showing, and its timer starts over from the full
// time.
void UISkillSlot::Replay(Flash eFlash) {
    SetVisible(FlashObject(eFlash), false);
    SetVisible(FlashObject(eFlash), true);
    m_kFlashTimers[eFlash] = FEEDBACK_SECONDS;
    m_kFlashShown[eFlash] = true;
}

// The finished-cooldown flash is left out, so the bar neither treats it as a refusal nor hides it.
bool UISkillSlot::IsRefusalShown() const {
    return m_kFlashShown[TOO_FAR] || m_kFlashShown[CANNOT_SEE] || m_kFlashShown[CANT_CAST_ON_TARGET];
}

void UISkillSlot::HideRefusals() {
    for (Flash eFlash : {TOO_FAR, CANNOT_SEE, CANT_CAST_ON_TARGET}) HideFlash(eFlash);
}

// Clears the object, timer and flag together; a flag left set would keep IsRefusalShown true with
// nothing on screen.
void UISkillSlot::HideFlash(Flash eFlash) {
    SetVisible(FlashObject(eFlash), false);
    m_kFlashTimers[eFlash] = 0.0f;
    m_kFlashShown[eFlash] = false;
}

}  // namespace vornith
