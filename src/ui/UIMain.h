#pragma once

#include <array>

#include "data/HeroClasses.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/KeybindsTypes.h"
#include "ui/UIBar.h"
#include "ui/UIContext.h"
#include "ui/UIInfoBaloons.h"
#include "ui/UIQuit.h"

namespace vornith {

// The main menu: the home screen between matches. The chosen hero stands on the stage behind it; around it are
// the level and experience, trophies, balances, the hero's class, stats and power, and the way into a match.
class UIMain : public engine::Component {
public:
    using KeybindsTypes = vornith::KeybindsTypes;

    static constexpr std::array<HeroClasses, 5> HERO_CLASSES = {
        HeroClasses::WIZARD, HeroClasses::SHAMAN, HeroClasses::PRIEST, HeroClasses::WARLOCK, HeroClasses::SORCERER};
    static constexpr int GOLD_ACHIEVEMENT_AMOUNT = 500;
    // The scene's stage for the class models, and its turntable.
    static constexpr const char* CHARS_SELECTION = "CharsSelection";
    static constexpr const char* CHARS_ROTATOR = "CharsRotator";
    static constexpr const char* OFFGAME_SUFFIX = "_Offgame";

    explicit UIMain(UIContext& kContext) : m_kContext(kContext) {}

    engine::Handle<UIBar> ExpBar;
    engine::Handle<engine::ui::Text> LevelText;
    engine::Handle<engine::ui::Text> ExpText;
    engine::Handle<engine::ui::Text> TrophiesText;
    engine::Handle<engine::ui::Text> NicknameText;
    engine::Handle<engine::ui::Text> SoftCurrencyText;
    engine::Handle<engine::ui::Animation> SoftCurrencyIconAnim;
    engine::Handle<engine::ui::Text> HardCurrencyText;
    engine::Handle<engine::ui::Animation> HardCurrencyIconAnim;
    engine::Handle<engine::ui::Animation> ExpCurrencyIconAnim;
    engine::Handle<engine::ui::Animation> ExpCurrencyGlowAnim;
    engine::Handle<engine::ui::Text> SelectedClassText;
    engine::Handle<engine::ui::Image> SelectedClassIcon;
    engine::Handle<engine::ui::Text> ClassHpText;
    engine::Handle<engine::ui::Text> ClassPowerText;
    engine::Handle<engine::ui::Image> HeroPowerIcon;
    engine::Handle<engine::ui::Text> HeroPowerTitleText;
    engine::Handle<engine::ui::Text> HeroPowerDescText;
    engine::Handle<engine::GameObject> GameSelection;
    engine::Handle<engine::GameObject> LockedChar;
    engine::Handle<engine::GameObject> CharsSelection;
    engine::Handle<engine::GameObject> CharsRotator;
    // The badges sit on the buttons of the spells and quests panels, which come with those panels.
    engine::Handle<engine::GameObject> BadgeNewSkills;
    engine::Handle<engine::ui::Text> BadgeNewSkillsText;
    engine::Handle<engine::GameObject> QuestsBadge;
    engine::Handle<engine::ui::Text> QuestsBadgeText;
    engine::Handle<engine::GameObject> FriendsBadge;
    engine::Handle<UIQuit> QuitMenu;
    engine::Handle<engine::GameObject> FindingMatch;
    engine::Handle<engine::GameObject> FindingMatchFriend;
    engine::Handle<engine::ui::Text> FindingMatchFriendNicknameText;
    engine::Handle<engine::GameObject> AcceptedInvitation;
    // The session controller's balloons, handed over when the interface is built.
    engine::Handle<UIInfoBaloons> InfoBaloons;
    KeybindsTypes KeybindsType = KeybindsTypes::Default;
    int m_iChosenClassIndex = 0;

    // Shows the gold balance; without the animation it also becomes the stored balance.
    void UpdateSoftCurrency(int iAmount, bool bPlayAnimation);
    void UpdateHardCurrency(int iAmount, bool bPlayAnimation);
    void UpdateExpCurrency(int iAmount, bool bPlayAnimation);
    void RefreshExp();
    void RefreshTimedChests() {}
    void RefreshSkillsBadge();
    void RefreshQuestsBadge();
    void RefreshUserData();
    void UpdatePlayerStats();
    void ShowNickname(const std::string& strNickname);
    void RefreshSelectedClassIndex(HeroClasses eClass);
    void RefreshHeroPower();
    void RefreshCharStuff();
    void RefreshCharLocked();
    // The class models' stage: on for the menus, off for a match.
    void SetStageShown(bool bShown);
    // The session selected a class: its model takes the stage and the menu follows.
    void OnClassSelected(HeroClasses eClass);

    void ShowFindingMatch();
    void HideFindingMatch();
    void HideFindingMatchFriend();
    bool IsFindingMatchFriendActive() const;
    bool IsFindingMatchActive() const;

    // Each time the menu becomes active, once built, and again on the "OnShow" notification.
    void OnEnable() override;
    void OnShow();
    void OnBackButton();
    void OnPlayClick();
    void OnArrowClick(int iStep);
    void OnTalentsClick();
    void OnOptionsClick();
    void OnPlayerInfoClick();
    void OnLeaveClick();
    void OnCancelFriendMatchClick();
    void OnKeybindsClick(int iIndex);
    // The stored choice, applied to the desktop keys; at start.
    void LoadKeybinds();

    // Spells and talents whose cards suffice for the next level; quests waiting to be collected.
    int UpgradableSkillsCount() const;
    int QuestsReadyCount() const;

    static UIMain& Build(engine::GameObject& kUIRoot, UIContext& kContext);

private:
    void SelectClassAt(int iIndex);
    void ShowStageModel(HeroClasses eClass);
    void RefreshKeybindButtons();
    void BuildStage();
    static void Replay(const engine::Handle<engine::ui::Animation>& kAnimation);

    UIContext& m_kContext;
};

}  // namespace vornith
