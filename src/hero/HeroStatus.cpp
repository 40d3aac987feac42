/*
 * Keeps a hero's health, statuses, barriers, floating texts and chat in step with what the server
 * reports. UpdateStatus is the regular path: it decodes the status text, passes each value to its
 * setter, then either shows the living hero or calls Die. Between updates, Damage and RestoreHp
 * change the health directly. Setters and Die are called again with unchanged values, so one-time
 * effects such as sounds and death counts are guarded by whether the matching visual is already
 * showing. Those checks must therefore run before the visual is switched.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Text3D.h"
#include "hero/Hero.h"
#include "hero/HeroSounds.h"
#include "hero/HeroVisuals.h"
#include "net/CombatWire.h"

namespace vornith {

using herovisuals::AddEffect;
using herovisuals::IsShowing;
using herovisuals::PlaySound;
using herovisuals::SetEffectText;
using herovisuals::SetVisible;

namespace {

namespace status = wire::StatusText;

// The HUD's status icons by priority: only the first that holds shows.
struct StatusIcon {
    // Points to a const query of Hero, so one loop can test the statuses in table order.
    bool (Hero::*Holds)() const;
    std::string_view Name;
};
// The order of the rows is the priority: a hero both frozen and rooted shows "frozen".
// Invisibility has no icon here.
constexpr StatusIcon STATUS_ICONS[] = {
    {&Hero::IsFrozen, "frozen"},       {&Hero::IsStunned, "stunned"}, {&Hero::IsFeared, "feared"},
    {&Hero::IsPolymorph, "polymorph"}, {&Hero::IsRooted, "rooted"},   {&Hero::IsSilenced, "silenced"},
};

constexpr float DAMAGE_TEXT_HEIGHT = 0.3f;
constexpr float CRITICAL_TEXT_HEIGHT_MIN = 0.5f;
constexpr float CRITICAL_TEXT_HEIGHT_MAX = 0.8f;
constexpr float CRITICAL_TEXT_SHIFT_MIN = 0.01f;
constexpr float CRITICAL_TEXT_SHIFT_MAX = 0.3f;
constexpr float HEAL_TEXT_HEIGHT = 0.25f;
constexpr float BARRIER_HEIGHT = 0.4f;
constexpr float INVISIBILITY_HEIGHT = 0.65f;
constexpr float CHAT_HEIGHT = 2.9f;
constexpr float CHAT_SIDE = -1.1f;
constexpr float CHAT_DELAY_MIN = 0.82f;
constexpr float CHAT_DELAY_MAX = 1.5f;
constexpr float BOT_DEATH_CHAT_CHANCE = 0.25f;
constexpr float SUFFER_VOLUME = 0.45f;
constexpr float REMOTE_DEATH_VOLUME = 0.5f;

// Camera shakes of a hit: a remote hero's, the local hero's, the local hero's critical one.
constexpr float REMOTE_SHAKE = 0.055f;
// In Damage only the local hero's shake depends on a critical hit; a remote hero gets the weaker
// shake either way.
constexpr float LOCAL_SHAKE = 0.09f;
constexpr float LOCAL_CRITICAL_SHAKE = 0.12f;
constexpr float SHAKE_DURATION = 0.1f;
constexpr float SHAKE_SMOOTHING = 0.1f;

constexpr std::string_view HEALTH_BAR = "HealthBar";
constexpr std::string_view CAST_BAR = "CastBar";
constexpr std::string_view ARCANE_CHARGES = "ArcaneCharges";

// Any digit from 1 to 9 counts as set, while '0', another character or an index past the end does
// not.
bool StatusSet(std::string_view strStatus, size_t iIndex) {
    return iIndex < strStatus.size() && strStatus[iIndex] >= '1' && strStatus[iIndex] <= '9';
}

void SetShown(engine::GameObject* pObject, bool bShown) {
    if (pObject) pObject->SetActive(bShown);
}

}  // namespace

// Gives null both when the hero has no UI and when the part is missing, so callers check the
// result or go through SetShown.
engine::GameObject* Hero::BarPart(std::string_view strPath) const {
    const engine::GameObject* root = UIObjects.Get();
    return root ? root->Find(strPath) : nullptr;
}

// bFlag is the hero's own member, passed by reference so that flag and visual change together.
void Hero::SetStatus(bool& bFlag, const engine::Handle<engine::GameObject>& kVisual, bool bValue) {
    bFlag = bValue;
    SetVisible(kVisual, bValue);
}

// Takes over one status report from the server. Nothing changes once the match has ended, so late
// reports cannot disturb the final picture.
void Hero::UpdateStatus(int iHp, int iHpMax, int iMp, float fMoveSpeed, std::string_view strStatus) {
    const HeroContext* context = Context();
    if (context && context->IsGameEnded()) return;
    m_iMp = iMp;
    MoveSpeed = fMoveSpeed;
    m_iHp = iHp;
    m_iHpMax = iHpMax;
    // A short or malformed text sets nothing it does not carry.
    const bool bFrozen = StatusSet(strStatus, status::FROZEN);
    const bool bStunned = StatusSet(strStatus, status::STUNNED);
    const bool bPolymorph = StatusSet(strStatus, status::POLYMORPH);
    const bool bSilenced = StatusSet(strStatus, status::SILENCED);
    const bool bRooted = StatusSet(strStatus, status::ROOTED);
    const bool bFeared = StatusSet(strStatus, status::FEARED);
    const bool bInvisible = StatusSet(strStatus, status::INVISIBLE);
    // The charge count is a single digit: '3' gives 3, and a missing or non-digit character gives
    // 0.
    const char cCharges = strStatus.size() > status::ARCANE_CHARGES ? strStatus[status::ARCANE_CHARGES] : '0';
    const int iCharges = cCharges >= '0' && cCharges <= '9' ? cCharges - '0' : 0;

    // The setters run before the health test below, because Die clears the statuses again. The
    // other way round, a dead hero would end up with the reported ones.
    SetFrozen(bFrozen);
    SetStunned(bStunned);
    SetSilenced(bSilenced);
    SetPolymorph(bPolymorph);
    SetRooted(bRooted);
    SetFeared(bFeared);
    SetInvisible(bInvisible);
    arcane_charges = iCharges;
    ShowArcaneCharges();
    if (IsLocalHero()) {
        // Stays empty when no status holds, which is passed on too so that an old icon does not
        // remain.
        std::string_view strIcon;
        for (const StatusIcon& icon : STATUS_ICONS)
            if ((this->*icon.Holds)()) {
                strIcon = icon.Name;
                break;
            }
        if (CombatContext* combat = Combat()) combat->ShowStatusIcon(strIcon);
    }

    if (m_iHp <= 0) {
        m_iHp = 0;
        Die();
    } else {
        SetVisible(Grave, false);
        // This is where the model returns after a polymorph or an invisibility, as their setters
        // only hide it. Hiding Grave above also lets the next Die count as a new death.
        SetVisible(HeroContainer, !polymorph && !invisible);
        SetShown(BarPart(HEALTH_BAR), true);
    }
    UpdateBars();
}

void Hero::SetFrozen(bool bValue) {
    frozen = bValue;
    if (bValue) {
        StopCasting();
        StopMoving(true);
        SetVisible(FrozenBlock, true);
        // With the animator off the model holds its pose; the thaw below turns it on again.
        if (engine::Animator* anim = Anim.Get()) anim->SetEnabled(false);
        return;
    }
    // False arrives with each ordinary status update, so the showing block tells a real thaw from
    // a repeat. The test has to come before the block is hidden, or the sound would never play and
    // the animator would stay off.
    if (IsShowing(FrozenBlock)) {
        if (engine::Animator* anim = Anim.Get()) anim->SetEnabled(true);
        PlaySound(*this, herosounds::FROST_NOVA_END);
    }
    SetVisible(FrozenBlock, false);
    if (PlayerType == PlayerTypes::Enemy && numFrozenEnemiesAtOnceForAchi > 0) --numFrozenEnemiesAtOnceForAchi;
}

void Hero::SetStunned(bool bValue) {
    if (bValue) {
        StopCasting();
        StopMoving(true);
    }
    SetStatus(stunned, StunnedStatus, bValue);
}

// Interrupts a cast but leaves movement alone, unlike a stun.
void Hero::SetSilenced(bool bValue) {
    if (bValue) StopCasting();
    SetStatus(silenced, SilencedStatus, bValue);
}

void Hero::SetPolymorph(bool bValue) {
    polymorph = bValue;
    if (!bValue) {
        // The model comes back with the next status update.
        SetVisible(PolymorphStatus, false);
        return;
    }
    StopCasting();
    SetVisible(PolymorphStatus, true);
    SetVisible(HeroContainer, false);
}

// Stops movement only; a cast in progress goes on.
void Hero::SetRooted(bool bValue) {
    rooted = bValue;
    if (bValue) {
        StopMoving(true);
        SetVisible(RootedStatus, true);
        return;
    }
    // Tested before hiding, so the end sound plays once when the roots go and not at each update.
    if (IsShowing(RootedStatus)) PlaySound(*this, herosounds::ROOTS_END);
    SetVisible(RootedStatus, false);
}

void Hero::SetFeared(bool bValue) {
    if (bValue) StopCasting();
    SetStatus(feared, FearedStatus, bValue);
}

// Hides or restores the hero according to who is looking. The UI is shown first and hidden again
// only for a living invisible hero, so a dead one keeps its UI object active and skips the rest.
void Hero::SetInvisible(bool bValue) {
    const bool bWasInvisible = invisible;
    invisible = bValue;
    SetVisible(UIObjects, true);
    if (IsDead()) return;
    if (bValue) {
        const HeroContext* context = Context();
        const Hero* local = context ? context->LocalHero() : nullptr;
        // An enemy or ally that vanishes while targeted is dropped as the local player's target;
        // the local hero does not untarget itself.
        if (!IsLocalHero() && local && local->m_pTarget.Get() == this)
            if (CombatContext* combat = Combat()) combat->HideTarget();
        SetVisible(UIObjects, false);
        SetVisible(HeroContainer, false);
        // Only the local player sees the sign of its own invisibility.
        SetVisible(InvisibleStatus, IsLocalHero());
        showInvisibleExpiredEfc = false;
        // Teammates keep their marker so their side can still follow them, while an enemy's is
        // hidden.
        SetVisible(PlayerMarker, PlayerType != PlayerTypes::Enemy);
        return;
    }
    // The puff marks the end of an invisibility, not a model hidden by a polymorph.
    if (bWasInvisible && !showInvisibleExpiredEfc && !IsShowing(HeroContainer)) {
        AddEffect(*this, heroeffects::INVISIBILITY, INVISIBILITY_HEIGHT);
        showInvisibleExpiredEfc = true;
    }
    SetVisible(PlayerMarker, true);
    SetVisible(InvisibleStatus, false);
}

// Goes through the setters instead of clearing the flags, so visuals, animator and end sounds
// follow. Arcane charges and barriers are not touched.
void Hero::ClearStatuses() {
    SetStunned(false);
    SetFrozen(false);
    SetSilenced(false);
    SetPolymorph(false);
    SetRooted(false);
    SetFeared(false);
    SetInvisible(false);
}

void Hero::ShowArcaneCharges() {
    engine::GameObject* counter = BarPart(ARCANE_CHARGES);
    if (!counter) return;
    counter->SetActive(arcane_charges > 0);
    if (arcane_charges <= 0) return;
    // Pips are numbered from 0: with 2 charges Pip_0 and Pip_1 light up and the others go dark. A
    // count above the maximum just lights them all.
    for (int i = 0; i < MAX_ARCANE_CHARGES; ++i)
        SetShown(counter->FindChild("Pip_" + std::to_string(i)), i < arcane_charges);
}

void Hero::AddMagicBarrier() {
    // A barrier already held is kept, so repeated hits do not stack visuals.
    if (m_pMagicBarrier) return;
    m_pMagicBarrier = AddEffect(*this, heroeffects::MAGIC_BARRIER, BARRIER_HEIGHT, true);
}

void Hero::RemoveMagicBarrier() {
    if (engine::GameObject* barrier = m_pMagicBarrier.Get()) gameObject().scene().Destroy(barrier);
    // The handle is emptied so that the next AddMagicBarrier can create a new visual.
    m_pMagicBarrier.Reset();
}

void Hero::AddIceBarrier() {
    if (m_pIceBarrier) return;
    m_pIceBarrier = AddEffect(*this, heroeffects::ICE_BARRIER, BARRIER_HEIGHT, true);
}

void Hero::RemoveIceBarrier() {
    engine::GameObject* barrier = m_pIceBarrier.Get();
    // Without a barrier there is no sound and no burst, so a repeated removal does not set off a
    // second frost nova.
    if (!barrier) return;
    PlaySound(*this, herosounds::FROST_NOVA);
    if (CombatContext* combat = Combat()) combat->AddFrostNovaBurst(*this);
    gameObject().scene().Destroy(barrier);
    m_pIceBarrier.Reset();
}

void Hero::AddHolyShield() {
    // A renewed shield keeps its one visual.
    if (m_pHolyShield) return;
    m_pHolyShield = AddEffect(*this, heroeffects::HOLY_SHIELD, 0.0f, true);
}

void Hero::RemoveHolyShield() {
    if (engine::GameObject* shield = m_pHolyShield.Get()) gameObject().scene().Destroy(shield);
    m_pHolyShield.Reset();
}

void Hero::BlazingSpeedActivated() {
    SetVisible(BlazingSpeedFx, true);
    PlaySound(*this, herosounds::FIRE_IMPACT_03);
    AddEffect(*this, heroeffects::FIRE_BLAST_IMPACT);
}

void Hero::BlazingSpeedExpired() { SetVisible(BlazingSpeedFx, false); }

// Takes iAmount off the current health and shows the hit. OnSkillHit first restores the health
// from before the hit, so the result matches the server's. Amounts of zero or less do nothing.
void Hero::Damage(int iAmount, bool bCritical) {
    const HeroContext* context = Context();
    if (iAmount <= 0 || (context && context->IsGameEnded())) return;
    m_iHp -= iAmount;
    PlaySound(*this, herosounds::SUFFER, SUFFER_VOLUME);
    // Health stops at 0, and Die runs before the number is shown, so a lethal hit still displays
    // its full damage.
    if (m_iHp <= 0) {
        m_iHp = 0;
        Die();
    }
    if (CombatContext* combat = Combat()) {
        const float fStrength = !IsLocalHero() ? REMOTE_SHAKE : bCritical ? LOCAL_CRITICAL_SHAKE : LOCAL_SHAKE;
        combat->ShakeCamera(fStrength, SHAKE_DURATION, SHAKE_SMOOTHING, SHAKE_SMOOTHING);
        if (IsLocalHero()) combat->ShowDamageEffect();
    }
    ShowDamage(iAmount, bCritical);
    if (UIHeroBar* bar = HeroBar.Get()) bar->PlayHit();
    UpdateBars();
}

void Hero::ShowDamage(int iAmount, bool bCritical) {
    const std::string strAmount = std::to_string(iAmount);
    if (!bCritical) {
        SetEffectText(AddEffect(*this, heroeffects::DAMAGE_TEXT, DAMAGE_TEXT_HEIGHT), strAmount);
        return;
    }
    HeroContext* context = Context();
    // Without a context the lower bound is used, which places the text at the lowest height and
    // slightly to the right.
    const auto random = [context](float fMin, float fMax) { return context ? context->RandomRange(fMin, fMax) : fMin; };
    const float fHeight = random(CRITICAL_TEXT_HEIGHT_MIN, CRITICAL_TEXT_HEIGHT_MAX);
    // One chance in three each: to the right, to the left, straight up.
    const float fSide = random(0.0f, 3.0f);
    const float fShift = random(CRITICAL_TEXT_SHIFT_MIN, CRITICAL_TEXT_SHIFT_MAX);
    // A side draw of 1.4 with a shift of 0.2 gives -0.2, to the left; a draw of 2 or more ignores
    // the shift.
    const float fOffset = fSide < 1.0f ? fShift : fSide < 2.0f ? -fShift : 0.0f;
    SetEffectText(AddEffect(*this, heroeffects::CRITICAL_TEXT, fHeight, false, fOffset), strAmount);
}

// Only floats the text, such as "+150"; changing the health is up to the caller.
void Hero::ShowHealing(int iAmount) {
    SetEffectText(AddEffect(*this, heroeffects::HEAL_TEXT, HEAL_TEXT_HEIGHT), fmt::format("+{}", iAmount));
}

void Hero::RestoreHp(int iAmount) {
    const HeroContext* context = Context();
    if (context && context->IsGameEnded()) return;
    ShowHealing(iAmount);
    // Capped at the maximum: 950 plus 100 with a maximum of 1000 gives 1000, though the text still
    // says +100.
    m_iHp = std::min(m_iHpMax, m_iHp + iAmount);
    UpdateBars();
}

void Hero::UpdateBars() {
    if (UIHeroBar* bar = HeroBar.Get()) bar->SetHealth(m_iHp, m_iHpMax);
    // Each hero has its own health bar, but the mana bar is the local player's.
    if (IsLocalHero())
        if (CombatContext* combat = Combat()) combat->UpdateManaBar(m_iMp, m_iMpMax);
}

// Puts the hero in its dead state. It can run several times for one death, first from Damage and
// then from each status update without health, so what may happen only once is guarded by Grave or
// by pointsCounted.
void Hero::Die() {
    HasFlag = false;
    SetVisible(PowerFx, false);
    DeactivateCastVisuals();

    HeroContext* context = Context();
    CombatContext* combat = Combat();
    const Hero* local = context ? context->LocalHero() : nullptr;
    // The target display closes when the local hero dies and when its target does.
    if (combat && (IsLocalHero() || (local && local->m_pTarget.Get() == this))) combat->HideTarget();
    if (combat && IsLocalHero()) combat->ShowRespawnMenu();

    // Grave is shown further down, so it is still hidden only on the first call for a death.
    // Moving that step above this test would lose the sound, the count and the chat.
    if (!IsShowing(Grave)) {
        PlaySound(*this, herosounds::DEATH, IsLocalHero() ? 1.0f : REMOTE_DEATH_VOLUME);
        ++deaths;
        // A bot sometimes remarks on its own death; once per death, however often the server repeats it.
        const float now = world().time().time;
        // A draw below 0.25 lets the bot speak, and a second draw picks chat 4 or 2 with even
        // odds.
        if (IsBot && context && now - chatTimer > BOT_CHAT_QUIET &&
            context->RandomRange(0.0f, 1.0f) < BOT_DEATH_CHAT_CHANCE)
            ChatDelayed(context->RandomRange(0.0f, 1.0f) < 0.5f ? 4 : 2);
    }

    ClearStatuses();
    StopCasting();
    m_iHp = 0;
    arcane_charges = 0;
    ShowArcaneCharges();
    // The bars are hidden after ClearStatuses, because SetInvisible turns the whole UI object back
    // on.
    SetShown(BarPart(HEALTH_BAR), false);
    SetShown(BarPart(CAST_BAR), false);
    SetVisible(Grave, true);
    SetVisible(HeroContainer, false);
    if (combat && IsLocalHero()) combat->ShowStatusIcon({});
    UpdateBars();

    // Kept apart from the Grave test so that the team's point is reported once, however often Die
    // runs.
    if (!pointsCounted) {
        pointsCounted = true;
        if (combat) combat->PlayerDied(GetTeam());
    }
}

void Hero::Respawn() {
    engine::Log(gameObject().name() + " respawned !");
    Revive();
    AddEffect(*this, heroeffects::INVISIBILITY, INVISIBILITY_HEIGHT);
}

// Shows a chat bubble and, for the local hero, sends the chat on. Within the cooldown the call is
// dropped whole, so nothing is shown or sent; a timer of 0 means no chat yet and lets the first
// one through.
void Hero::Chat(int iChatID) {
    const float now = world().time().time;
    if (chatTimer > 0.0f && now - chatTimer < CHAT_COOLDOWN) return;
    chatTimer = now;
    if (engine::GameObject* bubble = AddEffect(*this, heroeffects::CHAT_BALOON, CHAT_HEIGHT, true, CHAT_SIDE))
        if (engine::GameObject* bubbles = bubble->FindChild("ChatBaloons")) {
            // The bubble holds one child for each chat, so they are switched off before the chosen
            // one is shown. An ID without a child leaves it empty.
            for (engine::GameObject* child : bubbles->children()) child->SetActive(false);
            SetShown(bubbles->FindChild("ChatBaloon_" + std::to_string(iChatID)), true);
        }
    if (IsLocalHero())
        if (CombatContext* combat = Combat()) {
            // A negative timer means no such cast; otherwise the chat must come within one second
            // of it.
            if (castingFireBoltForAchiTimer >= 0.0f && now - castingFireBoltForAchiTimer <= 1.0f)
                combat->ReportAchievement("achievement_terrific");
            combat->ReportAchievement("achievement_lolwut");
            if (IsShowing(Grave)) combat->ReportAchievement("achievement_the_talking_dead");
            // Sent for the local hero only, so a chat shown on another hero is not sent back.
            combat->SendChat(iChatID);
        }
    if (iChatID != 1) return;
    if (HeroClass == HeroClasses::WARLOCK)
        PlaySound(*this, herosounds::WARLOCK_LAUGH);
    else
        PlaySound(*this, herosounds::LAUGH);
}

void Hero::ChatDelayed(int iChatID) {
    if (!IsBot) return;
    // A newer remark replaces one still waiting, so a bot has at most one pending.
    StopRoutine(m_pBotChatCo);
    HeroContext* context = Context();
    const float fDelay = context ? context->RandomRange(CHAT_DELAY_MIN, CHAT_DELAY_MAX) : CHAT_DELAY_MIN;
    m_pBotChatCo = StartRoutine(ChatDelayedCo(iChatID, fDelay));
}

// The arguments are taken by value, so they outlast the wait. Chat tests the cooldown when the
// delay ends, not when the remark was planned.
engine::Routine Hero::ChatDelayedCo(int iChatID, float fDelay) {
    co_await engine::WaitForSeconds(fDelay);
    Chat(iChatID);
}

}  // namespace vornith
