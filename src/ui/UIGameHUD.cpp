/*
 * Keeps the match's screen layer up to date: the match reports points, mana, time, targets and
 * notices, and the calls write into widgets held by handles, skipping those that are absent. Two
 * things wait for Update: the started notice, flagged by willShowNotice, and the target's health,
 * rewritten each frame from m_pCurrentTarget. Clicks go the other way, to the match's input,
 * combat or local hero. Points are counted here from the local hero's side, then pushed to both
 * counters by UpdatePoints.
 */
#include "ui/UIGameHUD.h"

#include <string>

#include "data/GameData.h"
#include "effects/DeactivateAfter.h"
#include "engine/core/Scene.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "ui/UIRadarEntity.h"

namespace vornith {

namespace {

void SetShown(const engine::Handle<engine::GameObject>& kObject, bool bShown) {
    if (engine::GameObject* object = kObject.Get()) object->SetActive(bShown);
}

bool Shown(const engine::Handle<engine::GameObject>& kObject) {
    const engine::GameObject* object = kObject.Get();
    return object && object->activeSelf();
}

// Off and on again, so an opening animation or an auto-hide starts afresh.
void Reopen(const engine::Handle<engine::GameObject>& kObject) {
    SetShown(kObject, false);
    SetShown(kObject, true);
}

void SetText(const engine::Handle<engine::ui::Text>& kText, std::string strText) {
    if (engine::ui::Text* text = kText.Get()) text->SetText(std::move(strText));
}

}  // namespace

// Negative time counts as zero, and minutes are not wrapped into hours: 65 gives "1:05", -3 gives
// "0:00" and 3600 gives "60:00".
std::string UIGameHUD::ClockText(int iSeconds) {
    const int iShown = iSeconds < 0 ? 0 : iSeconds;
    const int iSecond = iShown % 60;
    return std::to_string(iShown / 60) + (iSecond < 10 ? ":0" : ":") + std::to_string(iSecond);
}

void UIGameHUD::ResetPoints() {
    SetShown(ChatsGroup, false);
    SetShown(Notice, false);
    SetShown(NoticeGlobal, false);
    // Both counts are zeroed before UpdatePoints, which copies the fields into the counters as
    // they stand.
    pointsPlayer = 0;
    pointsEnemy = 0;
    UpdatePoints();
    ShowCycleTargetIfEnemies();
}

void UIGameHUD::UpdatePoints() {
    if (UIScoreCounter* counter = ScoreCounterPlayer.Get()) counter->Setup(pointsPlayer);
    if (UIScoreCounter* counter = ScoreCounterEnemy.Get()) counter->Setup(pointsEnemy);
}

void UIGameHUD::InitScoreCounters(int iPointsToWin) {
    if (UIScoreCounter* counter = ScoreCounterPlayer.Get()) counter->Init(iPointsToWin);
    if (UIScoreCounter* counter = ScoreCounterEnemy.Get()) counter->Init(iPointsToWin);
}

// False for either team while the match has no local hero.
bool UIGameHUD::IsLocalTeam(PlayerTeams eTeam) const {
    const Hero* local = m_kContext.TheMatch.LocalHero();
    return local && local->GetTeam() == eTeam;
}

void UIGameHUD::PlayerDied(PlayerTeams eTeam) {
    // Captures score in capture the flag, never deaths.
    if (m_kContext.TheMatch.GetCurrentGameplay() == GameplayTypes::WARSONG) return;
    if (IsLocalTeam(eTeam))
        ++pointsEnemy;
    else
        ++pointsPlayer;
    UpdatePoints();
}

// Scores for the capturer's own side, the reverse of PlayerDied, and does not check the gameplay
// type itself.
void UIGameHUD::FlagCaptured(const Hero& kHero) {
    if (IsLocalTeam(kHero.GetTeam()))
        ++pointsPlayer;
    else
        ++pointsEnemy;
    UpdatePoints();
}

// Only raises a flag, so several calls before the next Update still give one notice.
void UIGameHUD::ShowGameStarted() { willShowNotice = true; }

void UIGameHUD::ShowNotice(std::string_view strText) {
    // A notice that stayed would cover the fight for the rest of the match.
    if (engine::GameObject* notice = Notice.Get())
        if (auto* hide = notice->GetComponent<DeactivateAfter>()) hide->Init(NOTICE_SECONDS);
    // Notices share one object and one text, so a second one within the 2.5 seconds replaces the
    // first instead of queueing.
    Reopen(Notice);
    SetText(NoticeText, std::string(strText));
}

void UIGameHUD::ShowNoticeGlobal(const std::string& strText) {
    if (engine::GameObject* notice = NoticeGlobal.Get())
        if (auto* hide = notice->GetComponent<DeactivateAfter>()) hide->Init(NOTICE_GLOBAL_SECONDS);
    Reopen(NoticeGlobal);
    SetText(NoticeGlobalText, strText);
}

void UIGameHUD::ShowDamageEffect() {
    Reopen(DamageEffect);
    if (engine::GameObject* flash = DamageEffect.Get())
        if (auto* hide = flash->GetComponent<DeactivateAfter>()) hide->Init(DAMAGE_FLASH_SECONDS);
}

// The text shows iMp as given; only the bar's maximum has a fallback. With iMp 7 and iMpMax 0 the
// bar gets 7 of 10.
void UIGameHUD::UpdateManaBar(int iMp, int iMpMax) {
    // A server with a larger pool than the usual ten would keep a bar of ten full for good.
    if (UIBar* bar = ManaBar.Get()) bar->SetValue(iMp, iMpMax > 0 ? iMpMax : MANA_MAX);
    SetText(ManaText, std::to_string(iMp));
}

void UIGameHUD::UpdateGameStatus(int iSeconds, int /*iTotal*/) { SetText(GameTimeText, ClockText(iSeconds)); }

void UIGameHUD::ShowTarget(Hero* pHero) {
    // A null or not yet initialized hero leaves the frame and its current target as they were.
    if (!pHero || !pHero->IsInitialized()) return;
    if (pHero->IsDead()) {
        HideTarget();
        return;
    }
    // Re-arms Update, which hides the frame once when this target is gone.
    hidn = false;
    SetShown(TargetObject, true);
    m_pCurrentTarget = pHero;
    SetText(TargetNameText, pHero->Nickname);
    WriteTargetHealth(*pHero);
    // The backgrounds ask only whether the hero is an enemy. The fill tests for the local hero
    // first, and whatever is neither local nor FriendlyPlayer gets the enemy sprite.
    const bool bEnemy = pHero->PlayerType == Hero::PlayerTypes::Enemy;
    SetShown(FriendlyBg, !bEnemy);
    SetShown(EnemyBg, bEnemy);
    if (engine::ui::Image* fill = TargetHpBar.Get()) {
        const std::string_view strSprite = pHero->IsLocalHero() ? PLAYER_BAR_SPRITE
                                           : pHero->PlayerType == Hero::PlayerTypes::FriendlyPlayer
                                               ? FRIENDLY_BAR_SPRITE
                                               : ENEMY_BAR_SPRITE;
        fill->sprite = std::string(strSprite);
    }
}

void UIGameHUD::WriteTargetHealth(const Hero& kHero) {
    SetText(TargetHpText, std::to_string(kHero.Hp()) + "/" + std::to_string(kHero.HpMax()));
    // Without a positive maximum the fill keeps its last amount, which avoids dividing by zero.
    // The casts keep the fraction: 30 of 120 fills 0.25, where integer division would give 0.
    if (engine::ui::Image* fill = TargetHpBar.Get(); fill && kHero.HpMax() > 0)
        fill->SetFillAmount(static_cast<float>(kHero.Hp()) / static_cast<float>(kHero.HpMax()));
}

// Leaves m_pCurrentTarget alone, so Update goes on writing that hero's health into the hidden
// frame.
void UIGameHUD::HideTarget() { SetShown(TargetObject, false); }

bool UIGameHUD::IsTargeting() const { return Shown(TargetObject); }

UISkillSlot& UIGameHUD::SkillSlot(int iIndex) { return m_kContext.TheMatch.TheCombat().SkillSlot(iIndex); }

UISkillSlot* UIGameHUD::FindSlotOfSkill(SkillTypes eType) {
    for (int i = 0; i < Combat::SKILL_SLOT_COUNT; ++i) {
        UISkillSlot& slot = SkillSlot(i);
        // GetSkill is asked first so that an empty slot cannot match by its type. The pointer
        // refers to the match's own slot; the caller does not own it.
        if (slot.GetSkill() && slot.SkillType() == eType) return &slot;
    }
    return nullptr;
}

void UIGameHUD::ResetCooldowns() { m_kContext.TheMatch.TheCombat().ResetCooldowns(); }

void UIGameHUD::OnCycleTargetClick() { m_kContext.TheMatch.TheInput().OnCycleTargetClick(); }

void UIGameHUD::OnHideTargetClick() { m_kContext.TheMatch.TheCombat().HideTarget(); }

void UIGameHUD::OnChatToggleClick() { SetShown(ChatsGroup, !Shown(ChatsGroup)); }

void UIGameHUD::OnQuickChatClick(int iChatID) {
    if (Hero* hero = m_kContext.TheMatch.LocalHero()) hero->Chat(iChatID);
}

void UIGameHUD::HideQuickChat() { SetShown(ChatsGroup, false); }

void UIGameHUD::ShowStatusIcon(std::string_view strIcon) {
    engine::GameObject* icons = statusEffects.Get();
    if (!icons) return;
    // Sets every child on each call, so the previous icon goes off by itself; a name that matches
    // no child hides them all.
    for (engine::GameObject* icon : icons->children()) icon->SetActive(!strIcon.empty() && icon->name() == strIcon);
}

void UIGameHUD::ShowCycleTargetIfEnemies() {
    SetShown(CycleTargetButton, m_kContext.TheMatch.TheInput().GetEnemiesCount() > 1);
}

void UIGameHUD::SetupLabels() {
    Match& match = m_kContext.TheMatch;
    if (Hero* local = match.LocalHero())
        if (UIUserInfoLabel* label = PlayerLabel.Get())
            label->Init(*local, m_kContext.Data.GetClassData(local->HeroClass));
    // Switches labels on as well as off, so it can run again for a new roster. Two heroes light
    // the first two labels and turn off the third; heroes beyond LABEL_COUNT get none.
    const auto fill = [this](std::array<engine::Handle<UIUserInfoLabel>, LABEL_COUNT>& kLabels,
                             const std::vector<Hero*>& kHeroes) {
        for (size_t i = 0; i < kLabels.size(); ++i) {
            UIUserInfoLabel* label = kLabels[i].Get();
            if (!label) continue;
            label->gameObject().SetActive(i < kHeroes.size());
            if (i < kHeroes.size()) label->Init(*kHeroes[i], m_kContext.Data.GetClassData(kHeroes[i]->HeroClass));
        }
    };
    fill(AllyLabels, match.GetAlliedHeroes());
    fill(EnemyLabels, match.GetEnemyHeroes());
}

void UIGameHUD::Update() {
    if (willShowNotice) {
        willShowNotice = false;
        ShowNotice(MATCH_STARTED_TEXT);
        ShowCycleTargetIfEnemies();
    }
    const Hero* target = m_pCurrentTarget.Get();
    if (!target) {
        // hidn keeps HideTarget from running every frame while there is no target.
        if (!hidn) {
            hidn = true;
            HideTarget();
        }
        return;
    }
    WriteTargetHealth(*target);
}

}  // namespace vornith
