/*
 * Keeps the home menu in step with the profile, session and game data, and turns its clicks into
 * calls on the session, the match and the screen manager. OnShow is the full refresh: it resets
 * the overlays and badges, settles the hero's class and rewrites the texts. A class change from
 * the arrows goes to the session first, and OnClassSelected then brings the model and the panels
 * in line. Widgets are reached through handles that may be empty, so refreshes skip what has not
 * been built. The currency methods also write to the profile, depending on whether they animate.
 */
#include "ui/UIMain.h"

#include <random>

#include "audio/AudioManager.h"
#include "data/GameData.h"
#include "data/ProfileSync.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "net/EnumNames.h"
#include "session/LocalPreferences.h"
#include "session/Session.h"
#include "session/StringUtils.h"
#include "ui/HeroPowerText.h"
#include "ui/ScreenManager.h"
#include "ui/UIGameMode.h"
#include "ui/UIOptions.h"

namespace vornith {

namespace ui = engine::ui;

namespace {

// The colour the hero power's numbers are written in, as every upgradable stat is.
const engine::Color STAT_UPGRADABLE_TEXT_COLOR = engine::Color::FromHex("#5fd35f");

// An empty handle is skipped quietly, which lets refreshes run before optional widgets such as the
// badges exist.
void SetText(const engine::Handle<ui::Text>& kText, std::string strText) {
    if (ui::Text* text = kText.Get()) text->SetText(std::move(strText));
}

void SetActive(const engine::Handle<engine::GameObject>& kObject, bool bActive) {
    if (engine::GameObject* object = kObject.Get()) object->SetActive(bActive);
}

// This reads the object's own switch, not its parents', so a wait overlay still counts as active
// while the whole menu is hidden. An empty handle counts as inactive.
bool IsActive(const engine::Handle<engine::GameObject>& kObject) {
    const engine::GameObject* object = kObject.Get();
    return object && object->activeSelf();
}

// Neither ALL_CLASSES nor NO_CLASS has a model or an entry in HERO_CLASSES, so both fall back to
// the wizard.
HeroClasses PlayableOrWizard(HeroClasses eClass) {
    return eClass == HeroClasses::ALL_CLASSES || eClass == HeroClasses::NO_CLASS ? HeroClasses::WIZARD : eClass;
}

}  // namespace

// Rewinding first makes a clip that is still running start from its beginning instead of carrying
// on from where it is.
void UIMain::Replay(const engine::Handle<ui::Animation>& kAnimation) {
    if (ui::Animation* animation = kAnimation.Get()) {
        animation->Rewind();
        animation->Play();
    }
}

void UIMain::UpdateSoftCurrency(int iAmount, bool bPlayAnimation) {
    ui::Text* text = SoftCurrencyText.Get();
    if (text) text->SetText(StringUtils::FormatGroupSeparator(iAmount));
    if (bPlayAnimation) {
        // The number's animation sits on the text object itself, so it is looked up there rather
        // than kept in a handle of its own.
        if (text) Replay(text->gameObject().GetComponent<ui::Animation>());
        Replay(SoftCurrencyIconAnim);
    }
    // The test uses the amount shown, whether or not it is stored: 499 does not qualify, 500 does.
    // It runs on every call, so the achievement is reported again each time the balance is
    // refreshed above the mark.
    if (iAmount >= GOLD_ACHIEVEMENT_AMOUNT) m_kContext.Profile.AchievementCompleted("achievement_got_my_mind_on_money");
    if (!bPlayAnimation) m_kContext.Profile.Player().SoftCurrency = iAmount;
}

void UIMain::UpdateHardCurrency(int iAmount, bool bPlayAnimation) {
    ui::Text* text = HardCurrencyText.Get();
    if (text) text->SetText(StringUtils::FormatGroupSeparator(iAmount));
    if (bPlayAnimation) {
        if (text) Replay(text->gameObject().GetComponent<ui::Animation>());
        Replay(HardCurrencyIconAnim);
    } else {
        // An animated call changes only what is shown; the stored balance keeps its value until a
        // call without the animation.
        m_kContext.Profile.Player().HardCurrency = iAmount;
    }
}

// The animated call ignores the amount and leaves the stored experience alone. It only tests
// whether that experience already reaches the next threshold and then adds one level, so 120
// stored against a threshold of 100 turns level 3 into 4. The call without animation stores the
// amount and never touches the level. Each animated call can add a level, so it should be made
// once per gain.
void UIMain::UpdateExpCurrency(int iAmount, bool bPlayAnimation) {
    PlayerData& player = m_kContext.Profile.Player();
    if (bPlayAnimation) {
        Replay(ExpCurrencyIconAnim);
        Replay(ExpCurrencyGlowAnim);
        // The level-up screen comes with the results area; the level is raised here already.
        if (player.PlayerExp >= player.PlayerExpNext(m_kContext.Data)) player.PlayerLevel += 1;
    } else {
        player.PlayerExp = iAmount;
    }
    RefreshExp();
}

void UIMain::RefreshExp() {
    const PlayerData& player = m_kContext.Profile.Player();
    const int iNext = player.PlayerExpNext(m_kContext.Data);
    if (UIBar* bar = ExpBar.Get()) bar->SetValue(player.PlayerExp, iNext);
    SetText(ExpText,
            StringUtils::FormatGroupSeparator(player.PlayerExp) + "/" + StringUtils::FormatGroupSeparator(iNext));
    SetText(LevelText, std::to_string(player.PlayerLevel));
}

// Only spells and talents count towards the badge; upgradable skills of another category would not
// appear in it.
int UIMain::UpgradableSkillsCount() const {
    const PlayerData& player = m_kContext.Profile.Player();
    return m_kContext.Data.GetUpgradableSkillCountByCategory(player, SkillCategories::Spell) +
           m_kContext.Data.GetUpgradableSkillCountByCategory(player, SkillCategories::Talent);
}

int UIMain::QuestsReadyCount() const {
    int iCount = 0;
    for (const Quest& quest : m_kContext.Data.GetQuests())
        if (quest.Status == 1) ++iCount;
    return iCount;
}

void UIMain::RefreshSkillsBadge() {
    const int iCount = UpgradableSkillsCount();
    SetActive(BadgeNewSkills, iCount > 0);
    SetText(BadgeNewSkillsText, std::to_string(iCount));
}

void UIMain::RefreshQuestsBadge() {
    const int iCount = QuestsReadyCount();
    SetText(QuestsBadgeText, std::to_string(iCount));
    SetActive(QuestsBadge, iCount > 0);
}

void UIMain::RefreshUserData() {
    const Hero* hero = m_kContext.TheSession.ThePlayerHero();
    // Until the player's data has arrived and the hero has a playable class, the stats and the
    // quests badge keep their last state.
    if (!m_kContext.Profile.HasReceivedPlayerData() || !hero || hero->HeroClass == HeroClasses::ALL_CLASSES ||
        hero->HeroClass == HeroClasses::NO_CLASS)
        return;
    UpdatePlayerStats();
    RefreshQuestsBadge();
}

void UIMain::ShowNickname(const std::string& strNickname) { SetText(NicknameText, strNickname); }

void UIMain::UpdatePlayerStats() {
    Hero* hero = m_kContext.TheSession.ThePlayerHero();
    // This changes the session's hero, not just the display: a hero without a playable class
    // becomes a wizard from here on.
    if (hero) hero->HeroClass = PlayableOrWizard(hero->HeroClass);
    const GameData& data = m_kContext.Data;
    const int iLevel = m_kContext.Profile.Player().PlayerLevel;
    SetText(ClassHpText, std::to_string(data.PLAYERS_BASE_HP() + iLevel * data.HP_PER_LEVEL()));
    SetText(ClassPowerText, std::to_string(data.PLAYERS_BASE_DMG() + iLevel * data.EXTRA_DAMAGE_PER_LEVEL()));
    SetText(TrophiesText, StringUtils::FormatGroupSeparator(hero ? hero->PlayerRating : 0));
    RefreshCharLocked();
}

void UIMain::RefreshSelectedClassIndex(HeroClasses eClass) {
    // The index is a position in HERO_CLASSES, not the enum's value. A class outside that list
    // leaves the previous index in place, so the arrows continue from there.
    for (size_t i = 0; i < HERO_CLASSES.size(); ++i)
        if (HERO_CLASSES[i] == eClass) m_iChosenClassIndex = static_cast<int>(i);
    RefreshHeroPower();
    RefreshCharStuff();
}

void UIMain::RefreshHeroPower() {
    const ClassData& data = m_kContext.Data.GetCurrentHeroClassData();
    if (ui::Image* icon = HeroPowerIcon.Get()) icon->sprite = data.HeroPowerIcon;
    if (ui::Text* title = HeroPowerTitleText.Get()) {
        title->SetText(data.HeroPowerTitle);
        title->color = data.HeroPowerTitleColor;
    }
    const GameData& config = m_kContext.Data;
    // The three values go to the description in the order of their tags, so that order must agree
    // with the description's text.
    const std::array<float, 3> values = {config.GetGenericConfigFloat(data.HeroPowerTag1),
                                         config.GetGenericConfigFloat(data.HeroPowerTag2),
                                         config.GetGenericConfigFloat(data.HeroPowerTag3)};
    SetText(HeroPowerDescText, FillHeroPowerDesc(data.HeroPowerDesc, values, STAT_UPGRADABLE_TEXT_COLOR));
}

void UIMain::RefreshCharStuff() {
    const ClassData& data = m_kContext.Data.GetCurrentHeroClassData();
    SetText(SelectedClassText, data.ClassName);
    if (ui::Image* icon = SelectedClassIcon.Get()) icon->sprite = data.ClassIcon;
    UpdatePlayerStats();
}

void UIMain::RefreshCharLocked() {
    SetActive(GameSelection, true);
    SetActive(LockedChar, false);
    RefreshSkillsBadge();
}

void UIMain::OnClassSelected(HeroClasses eClass) {
    RefreshSelectedClassIndex(eClass);
    ShowStageModel(eClass);
    RefreshUserData();
}

void UIMain::SetStageShown(bool bShown) { SetActive(CharsSelection, bShown); }

void UIMain::ShowStageModel(HeroClasses eClass) {
    engine::GameObject* rotator = CharsRotator.Get();
    if (!rotator) return;
    // The name must be formed exactly as BuildStage names the models. A single match is switched
    // on and the others off; without a match the turntable is left empty.
    const std::string name = std::string(EnumName(PlayableOrWizard(eClass))) + OFFGAME_SUFFIX;
    for (engine::GameObject* model : rotator->children()) model->SetActive(model->name() == name);
}

// The index is used unchecked and must lie within HERO_CLASSES, which OnArrowClick ensures. The
// session is told before the refreshes because they read the current class's data.
void UIMain::SelectClassAt(int iIndex) {
    m_iChosenClassIndex = iIndex;
    m_kContext.TheSession.SelectClass(HERO_CLASSES[static_cast<size_t>(iIndex)]);
    RefreshHeroPower();
    RefreshCharStuff();
}

void UIMain::OnArrowClick(int iStep) {
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayClick();
    const int iCount = static_cast<int>(HERO_CLASSES.size());
    // The remainder keeps the sign of a negative number, so the count is added and the remainder
    // taken again. From index 0 a step of -1 gives -1, then 4, the last of five classes; from 4 a
    // step of 1 gives 0.
    SelectClassAt(((m_iChosenClassIndex + iStep) % iCount + iCount) % iCount);
}

void UIMain::ShowFindingMatch() {
    // Switching it off first makes the overlay activate afresh, so its pop-in can play even if it
    // was still showing.
    SetActive(FindingMatch, false);
    SetActive(FindingMatch, true);
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayMatchmakingMusic();
}

// This ends both kinds of wait, whereas HideFindingMatchFriend leaves an ordinary search on
// screen.
void UIMain::HideFindingMatch() {
    SetActive(FindingMatch, false);
    SetActive(FindingMatchFriend, false);
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayMenuMusic();
}

void UIMain::HideFindingMatchFriend() {
    SetActive(AcceptedInvitation, false);
    SetActive(FindingMatchFriend, false);
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayMenuMusic();
}

bool UIMain::IsFindingMatchFriendActive() const { return IsActive(FindingMatchFriend); }

bool UIMain::IsFindingMatchActive() const { return IsActive(FindingMatch) || IsActive(FindingMatchFriend); }

void UIMain::OnShow() {
    SetActive(CharsSelection, true);
    if (UIInfoBaloons* balloons = InfoBaloons.Get()) balloons->HideAll();
    RefreshTimedChests();
    if (ui::Animation* glow = ExpCurrencyGlowAnim.Get()) {
        const ui::CanvasGroup* group = glow->gameObject().GetComponent<ui::CanvasGroup>();
        // The glow's clip begins and ends at alpha 0, so a value above 0 means the menu went away
        // in the middle of a flash. Both experience clips are then played again from the start,
        // which also brings the glow back to 0.
        if (group && group->alpha > 0) {
            Replay(ExpCurrencyIconAnim);
            Replay(ExpCurrencyGlowAnim);
        }
    }
    // RefreshUserData near the end shows the quests badge again if there is something to collect;
    // the friends badge stays hidden here.
    SetActive(QuestsBadge, false);
    SetActive(FriendsBadge, false);
    if (UIQuit* quit = QuitMenu.Get()) quit->gameObject().SetActive(false);
    SetActive(AcceptedInvitation, false);

    Hero* hero = m_kContext.TheSession.ThePlayerHero();
    // Only a hero with no class yet gets one here, from the last stored choice or else by chance.
    // A class already chosen is kept.
    if (hero && hero->HeroClass == HeroClasses::NO_CLASS) {
        engine::Preferences& prefs = world().GetService<engine::Preferences>();
        HeroClasses eClass = HeroClasses::WIZARD;
        if (prefs.HasKey(Prefs::LastSelectedClass.Key)) {
            TryParseEnum(Prefs::Get(prefs, Prefs::LastSelectedClass), eClass);
        } else {
            // The draw covers all seven values, including the two that are not playable.
            // RefreshSelectedClassIndex leads to UpdatePlayerStats, which turns those two into the
            // wizard, so the wizard comes up in 3 cases of 7.
            constexpr HeroClasses ALL_VALUES[] = {HeroClasses::NO_CLASS,   HeroClasses::SHAMAN,  HeroClasses::WIZARD,
                                                  HeroClasses::PRIEST,     HeroClasses::WARLOCK, HeroClasses::SORCERER,
                                                  HeroClasses::ALL_CLASSES};
            std::mt19937 random(std::random_device{}());
            eClass = ALL_VALUES[std::uniform_int_distribution<size_t>(0, std::size(ALL_VALUES) - 1)(random)];
        }
        hero->HeroClass = eClass;
        RefreshSelectedClassIndex(eClass);
    }
    // Build sets NicknameText, so an empty handle means the widgets are not there yet and the rest
    // of the refresh must wait.
    if (!NicknameText) return;

    SetActive(CharsSelection, true);
    HideFindingMatch();
    HideFindingMatchFriend();
    RefreshExp();
    RefreshCharLocked();
    SetText(NicknameText, m_kContext.TheSession.m_strCurrentNickname);
    SetText(TrophiesText, StringUtils::FormatGroupSeparator(hero ? hero->PlayerRating : 0));
    engine::Log("UIMain::OnShow " + std::string(EnumName(hero ? hero->HeroClass : HeroClasses::NO_CLASS)));
    RefreshSkillsBadge();
    RefreshUserData();
    // Passing the stored balance without animation writes the same value back, so this only
    // redraws the text and repeats the achievement test.
    UpdateSoftCurrency(m_kContext.Profile.Player().SoftCurrency, false);
}

void UIMain::OnBackButton() {
    // The order decides what the button closes: a running wait comes first, then open panels and
    // overlays block it, and only on the bare menu does it toggle the quit dialog.
    if (IsActive(FindingMatch)) {
        OnLeaveClick();
        return;
    }
    if (IsActive(FindingMatchFriend)) {
        OnCancelFriendMatchClick();
        return;
    }
    if (m_kContext.Screens.IsPanelOpen() || m_kContext.Screens.IsAnyOverlayOpen()) return;
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayClick();
    if (UIQuit* quit = QuitMenu.Get()) quit->gameObject().SetActive(!quit->IsShown());
}

void UIMain::OnPlayClick() {
    const UIObject* panel = m_kContext.Screens.GetUIObject<UIGameMode>();
    // A panel that is already open is left alone, so a second click neither plays the sound nor
    // opens it again.
    if (!panel || panel->gameObject().activeSelf()) return;
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayClick();
    m_kContext.Screens.ShowPanel<UIGameMode>();
}

void UIMain::OnOptionsClick() {
    const UIObject* panel = m_kContext.Screens.GetUIObject<UIOptions>();
    if (!panel || panel->gameObject().activeSelf()) return;
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayClick();
    m_kContext.Screens.ShowPanel<UIOptions>();
    m_kContext.TheSession.SendClientAnalytics("options-click", 1);
}

void UIMain::OnTalentsClick() { m_kContext.Screens.ShowWaitingPopup("coming soon!", true, false, true); }

void UIMain::OnPlayerInfoClick() { m_kContext.Screens.ShowChangeNicknamePopup(); }

void UIMain::OnLeaveClick() { m_kContext.TheMatch.OnLeaveClick(); }

void UIMain::OnCancelFriendMatchClick() {
    HideFindingMatchFriend();
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayCloseMenu();
}

void UIMain::OnKeybindsClick(int iIndex) {
    const std::optional<KeybindsTypes> eType = KeybindsFromNumber(iIndex);
    // An unknown number is dropped before anything changes, so the field, the stored choice and
    // the desktop layout stay in agreement.
    if (!eType) return;
    KeybindsType = *eType;
    engine::Log("KeybindsType changed to " + std::string(KeybindsName(KeybindsType)));
    // Without a preferences service the choice still takes effect, but only for this run. The
    // number stored is the button's index, which LoadKeybinds converts back.
    if (world().HasService<engine::Preferences>()) {
        engine::Preferences& prefs = world().GetService<engine::Preferences>();
        Prefs::Set(prefs, Prefs::KeybindsType, iIndex);
        prefs.Save();
    }
    m_kContext.TheMatch.TheInput().Desktop().SetLayout(KeybindsType);
    RefreshKeybindButtons();
}

void UIMain::LoadKeybinds() {
    // A stored number that matches no layout falls back to Default; without the service the field
    // keeps its current value. Either way the layout is applied and the buttons are coloured, so
    // both begin in agreement.
    if (world().HasService<engine::Preferences>())
        KeybindsType = KeybindsFromNumber(Prefs::Get(world().GetService<engine::Preferences>(), Prefs::KeybindsType))
                           .value_or(KeybindsTypes::Default);
    m_kContext.TheMatch.TheInput().Desktop().SetLayout(KeybindsType);
    RefreshKeybindButtons();
}

}  // namespace vornith
