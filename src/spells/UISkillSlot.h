#pragma once

#include <array>
#include <string>

#include "audio/SoundName.h"
#include "data/Skill.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "spells/SkillSlotContext.h"

namespace vornith {

class Hero;

// One of the local hero's six skill buttons: what it holds, whether it can be pressed now, its cooldown and the
// global one, and the press that checks the target and asks for the cast. The widgets are optional: a slot without
// them keeps the same state, so the rules hold whether or not a bar shows it.
class UISkillSlot {
public:
    // Radius of automatic enemy targeting around the local hero.
    // A cast that cannot go, and a spell that has just become usable.
    static constexpr SoundName FIZZLE = SoundName::Range("fizzle_", 1, 2);
    static constexpr SoundName ACTIVATED = {"unflap"};
    static constexpr float AUTO_TARGET_RANGE = 10.0f;
    // How long a one-shot feedback stays before it hides again.
    static constexpr float FEEDBACK_SECONDS = 0.8f;

    engine::Handle<engine::GameObject> CooldownFinishedFeedback, CannotCastObject, CannotCastObjectNeedActivation,
        SkillActivationFeedback, TooFarFeedback, CannotSeeFeedback, CantCastOnTargetFeedback;
    engine::Handle<engine::ui::Image> Cooldown, GlobalCooldown, SkillIcon;
    engine::Handle<engine::ui::Text> ManaCostText, KeybindText;
    std::string Keybind = "w";
    float m_fNextCDValue = 0.0f;
    const Skill* m_pSkill = nullptr;
    bool isLockedByLevel = false;
    float m_fTriggeredCooldown = -1.0f;
    float m_fCurrentCooldown = 0.0f;
    bool feedbackShown = false;
    bool activated = false;

    void SetContext(SkillSlotContext& kContext) { m_pContext = &kContext; }

    // Puts a skill (none: an empty slot) on the button with every overlay hidden and both sweeps empty.
    void Setup(const Skill* pSkill);
    void OnSkillSlotClick();
    // Keeps a living enemy target, else picks the nearest living enemy within AUTO_TARGET_RANGE.
    void CheckEnemyTarget();
    void CheckFriendlyTarget() {}
    bool CanCastSkillSlot() const;
    bool IsInCooldown() const;
    // The server's cooldown of fSeconds, lengthened by a second and the latency so the button never opens early.
    void TriggerCooldown(float fSeconds);
    void ResetCooldown();
    void TriggerGlobalCD();
    bool IsInGlobalCD() const;
    void HideGlobalCd();
    // Seconds added to every cooldown shown: 1.5 round trips.
    float GetRttAdjust() const;
    void SkillActivate();
    void SkillActivateExpired();
    void SetupKeybind(const std::string& strLabel);
    const Skill* GetSkill() const { return m_pSkill; }
    // TOTEM for an empty slot.
    SkillTypes SkillType() const { return m_pSkill ? m_pSkill->SkillType : SkillTypes::TOTEM; }
    // The per-frame step: the cannot-cast overlay, both sweeps, the cooldown count-down and the feedbacks' fading.
    void Update(float fDelta);

    bool IsCannotCastShown() const { return m_bCannotCastShown; }
    bool IsNeedActivationShown() const { return m_bNeedActivationShown; }
    float CooldownFill() const { return m_fCooldownFill; }
    float GlobalCooldownFill() const { return m_fGlobalCooldownFill; }

    // The one-shot feedbacks.
    enum Flash { TOO_FAR, CANNOT_SEE, CANT_CAST_ON_TARGET, COOLDOWN_FINISHED, FLASH_COUNT };
    bool IsFlashShown(Flash eFlash) const { return m_kFlashShown[eFlash]; }
    // A refusal (too far, not in sight, wrong target) shows.
    bool IsRefusalShown() const;
    void HideRefusals();

private:
    // Whether the target of step 7 of a press lets the cast go on, with the feedbacks of a refusal.
    bool CheckTarget(Hero& kHero, Hero*& pTarget);
    void SetCannotCastShown(bool bShown);
    void SetNeedActivationShown(bool bShown);
    void SetCooldownFill(float fFill);
    void SetGlobalCooldownFill(float fFill);
    void Replay(Flash eFlash);
    void HideFlash(Flash eFlash);
    engine::Handle<engine::GameObject>& FlashObject(Flash eFlash);

    SkillSlotContext* m_pContext = nullptr;
    bool m_bCannotCastShown = false;
    bool m_bNeedActivationShown = false;
    float m_fCooldownFill = 0.0f;
    float m_fGlobalCooldownFill = 0.0f;
    std::array<float, FLASH_COUNT> m_kFlashTimers{};
    std::array<bool, FLASH_COUNT> m_kFlashShown{};
};

}  // namespace vornith
