#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/Skill.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/WireEnums.h"
#include "spells/UISkillBar.h"
#include "spells/UISkillSlot.h"
#include "ui/MatchScore.h"
#include "ui/UIBar.h"
#include "ui/UIContext.h"
#include "ui/UIScoreCounter.h"
#include "ui/UIUserInfoLabel.h"

namespace vornith {

class Hero;

// The match's screen layer, shown exactly while the local hero plays: both sides' score pips and points, the clock,
// the mana bar, the target frame, name and health labels for every hero, the centre and flag notices, the red flash
// of a hit, the skill bar, the quick chats, the status icon and the arrows toward enemies off screen. It only shows
// what the match tells it; its buttons call the match.
class UIGameHUD : public engine::Component, public MatchScore {
public:
    static constexpr std::string_view NAME = "UIGameHUD";
    static constexpr std::string_view MATCH_STARTED_TEXT = "Match Started!";
    static constexpr std::string_view MATCH_ENDED_TEXT = "Match Ended!";
    static constexpr float NOTICE_SECONDS = 2.5f;
    static constexpr float NOTICE_GLOBAL_SECONDS = 3.0f;
    static constexpr float DAMAGE_FLASH_SECONDS = 0.31f;
    // The mana pool the bar shows when the hero's own is unknown.
    static constexpr int MANA_MAX = 10;
    // Labels per side: at least the largest team.
    static constexpr int LABEL_COUNT = 3;
    static constexpr int QUICK_CHAT_COUNT = 6;
    // Health fill sprites of the target frame: the local player, an ally, an enemy.
    static constexpr std::string_view PLAYER_BAR_SPRITE = "ui/bar_green";
    static constexpr std::string_view FRIENDLY_BAR_SPRITE = "ui/bar_cyan";
    static constexpr std::string_view ENEMY_BAR_SPRITE = "ui/bar_red";
    // The local hero's status icons, one shown at a time.
    static constexpr std::array<std::string_view, 6> STATUS_ICONS = {"silenced", "rooted",  "polymorph",
                                                                     "feared",   "stunned", "frozen"};

    explicit UIGameHUD(UIContext& kContext) : m_kContext(kContext) {}

    // Builds the HUD hidden as a direct child of kUIRoot, its skill bar bound to the match's slots.
    static UIGameHUD& Build(engine::GameObject& kUIRoot, UIContext& kContext);

    engine::Handle<engine::GameObject> ChatsGroup, Notice, NoticeGlobal, TargetObject, FriendlyBg, EnemyBg,
        DamageEffect, Radar, statusEffects, CycleTargetButton, HideTargetButton;
    engine::Handle<engine::ui::Text> NoticeText, NoticeGlobalText, TargetNameText, TargetHpText, GameTimeText, ManaText;
    engine::Handle<engine::ui::Image> TargetHpBar;
    engine::Handle<UIBar> ManaBar;
    engine::Handle<UIScoreCounter> ScoreCounterPlayer, ScoreCounterEnemy;
    engine::Handle<UIUserInfoLabel> PlayerLabel;
    std::array<engine::Handle<UIUserInfoLabel>, LABEL_COUNT> AllyLabels, EnemyLabels;
    // The match's six slots shown as SkillSlot_1 ... SkillSlot_6; the bar also runs their frame step and the
    // global cooldown's count-down, once per frame while the HUD shows.
    engine::Handle<UISkillBar> SkillBar;

    int pointsPlayer = 0;
    int pointsEnemy = 0;
    bool willShowNotice = false;
    engine::Handle<Hero> m_pCurrentTarget;
    bool hidn = false;

    // Match start: quick chats and notices off, no points; the cycle button shows with more than one enemy.
    void ResetPoints();
    void UpdatePoints();
    int GetPlayerPoints() const override { return pointsPlayer; }
    int GetEnemyPoints() const override { return pointsEnemy; }
    // Both counters show as many frames as points win the match.
    void InitScoreCounters(int iPointsToWin);
    // Outside WARSONG a death scores for the side that did not lose the hero.
    void PlayerDied(PlayerTeams eTeam);
    void FlagCaptured(const Hero& kHero);
    // The started notice shows with the next frame.
    void ShowGameStarted();
    void ShowNotice(std::string_view strText);
    void ShowNoticeGlobal(const std::string& strText);
    void ShowDamageEffect();
    void UpdateManaBar(int iMp, int iMpMax);
    void UpdateGameStatus(int iSeconds, int iTotal);
    // "m:ss" of a clock in seconds.
    static std::string ClockText(int iSeconds);

    void ShowTarget(Hero* pHero);
    void HideTarget();
    bool IsTargeting() const;

    UISkillSlot& SkillSlot(int iIndex);
    // The first of slots 1 to 6 holding the skill, or none.
    UISkillSlot* FindSlotOfSkill(SkillTypes eType);
    // Revival: slots 1 to 5 leave their cooldowns.
    void ResetCooldowns();

    void OnCycleTargetClick();
    void OnHideTargetClick();
    void OnChatToggleClick();
    void OnQuickChatClick(int iChatID);
    void HideQuickChat();
    // Shows the named icon and hides the others; empty hides them all.
    void ShowStatusIcon(std::string_view strIcon);

    // The roster is known: the player's label, then one per ally and one per enemy in list order.
    void SetupLabels();
    // One arrow per enemy of the match, replacing the last match's.
    void SetupRadar();

    void Update() override;

private:
    void WriteTargetHealth(const Hero& kHero);
    void ShowCycleTargetIfEnemies();
    bool IsLocalTeam(PlayerTeams eTeam) const;

    UIContext& m_kContext;
};

}  // namespace vornith
