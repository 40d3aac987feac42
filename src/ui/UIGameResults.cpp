/*
 * Builds the screen shown after a match and fills it from the match result. SaveInfoForReward has
 * to run first, because the trophy change is measured against the rating it stored. SetResults
 * then sets chest, trophies, banners and buttons in turn; later steps read the active flags left
 * by earlier ones through IsShown, so their order matters. The leave, collect and back-key paths
 * all end in Leave, which shows the main menu. Widgets are reached through handles that Build
 * fills, and Show and IsShown accept an empty one.
 */
#include "ui/UIGameResults.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include <fmt/format.h>

#include "audio/AudioManager.h"
#include "data/GameData.h"
#include "data/ProfileSync.h"
#include "engine/core/Log.h"
#include "engine/ui/UIBuilder.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "session/Session.h"
#include "ui/ScreenManager.h"
#include "ui/ScreenParts.h"
#include "ui/UIMain.h"
#include "ui/WidgetRefs.h"

namespace vornith {

namespace ui = engine::ui;
using screenparts::CentredLabel;

namespace {

// How far gold and chest sit from the middle when both show.
constexpr float REWARD_SPACING = 280;

// A flawless match: three points for the player's side and none for the other.
constexpr int PAWNAGE_PLAYER_POINTS = 3;

// Indexed by the numeric value of HeroClasses, so the entries must keep the order of that enum.
// ReportWinAchievements checks the length, so a class past the end reports no mastery.
constexpr const char* MASTERY_ACHIEVEMENTS[] = {
    "achievement_shaman_mastery",   // SHAMAN
    "achievement_wizard_mastery",   // WIZARD
    "achievement_priest_mastery",   // PRIEST
    "achievement_warlock_mastery",  // WARLOCK
    "achievement_sorcerer_mastery"  // SORCERER
};

const engine::Color WIN_COLOR = engine::Color::FromHex("#ffcc33");
const engine::Color LOSE_COLOR = engine::Color::FromHex("#ff5a4a");
const engine::Color DRAW_COLOR = engine::Color::FromHex("#f2efe6");
const engine::Color INVALID_COLOR = engine::Color::FromHex("#b0b0b0");
const engine::Color POSITIVE_TROPHIES = engine::Color::FromHex("#5fd35f");
const engine::Color NEGATIVE_TROPHIES = engine::Color::FromHex("#ff5a4a");

// The anchor is the parent's middle and kAt the offset from it. Hiding or moving the group takes
// its children along, which the reward rows rely on.
engine::GameObject& Group(engine::GameObject& kParent, std::string strName, engine::Vector2 kAt,
                          engine::Vector2 kSize) {
    engine::GameObject& group = ui::MakeRect(kParent, std::move(strName))->gameObject();
    ui::RectTransform::Require(group).Place({0.5f, 0.5f}, kAt, kSize);
    return group;
}

// The four outcome banners share one spot and start inactive, so ShowBanners has to leave no more
// than one of them active or their texts overlap.
engine::GameObject& Banner(engine::GameObject& kRoot, std::string strName, std::string strText, engine::Color kColor) {
    engine::GameObject& banner = Group(kRoot, std::move(strName), {0, 350}, {1100, 150});
    CentredLabel(banner, "Text", std::move(strText), {}, {1100, 150}, 110, true, kColor);
    banner.SetActive(false);
    return banner;
}

ui::Image& Icon(engine::GameObject& kParent, std::string strName, std::string strSprite, engine::Color kColor,
                engine::Vector2 kAt, engine::Vector2 kSize) {
    ui::Image* image = ui::MakeImage(kParent, std::move(strName), kColor, std::move(strSprite));
    // Icons take no pointer hits, so the two lying on the double-collect button don't swallow its
    // clicks.
    image->raycastTarget = false;
    ui::RectTransform::Require(image->gameObject()).Place({0.5f, 0.5f}, kAt, kSize);
    return *image;
}

// Puts each button on the same spot, so SetResults must end with just one of the three active.
engine::GameObject& ActionButton(engine::GameObject& kRoot, std::string strName, std::string strLabel,
                                 engine::Vector2 kSize, std::function<void()> fnClick) {
    ui::Button* button = ui::MakeButton(kRoot, std::move(strName), std::move(strLabel));
    engine::GameObject& object = button->gameObject();
    ui::RectTransform::Require(object).Place({0.5f, 0.5f}, {0, -360}, kSize);
    // Relies on MakeButton giving the button a child named Text, which Build also moves on the
    // double-collect button.
    if (ui::Text* label = object.Find("Text")->GetComponent<ui::Text>()) {
        label->SetFontSize(44);
        label->SetBold(true);
    }
    button->onClick.AddListener(std::move(fnClick));
    return object;
}

// A balance the server sent near the ends of the range stays there instead of wrapping round.
int32_t Balance(int64_t iAmount) {
    // Callers must add or subtract in int64_t first, as a 32-bit sum would overflow before the
    // clamp sees it. For example 2147483640 + 50 comes back as 2147483647.
    return static_cast<int32_t>(
        std::clamp<int64_t>(iAmount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Deduces the widget type, so Build can wrap what a helper returns without spelling it out.
template <class T>
engine::Handle<T> HandleOf(T& kThing) {
    return engine::Handle<T>(&kThing);
}

}  // namespace

UIGameResults::UIGameResults(UIContext& kContext) : m_kContext(kContext) {
    RegisterMessage("OnBackButton", [this] { OnBackButton(); });
}

// Call this before the match can change the hero's rating, since ShowTrophies subtracts iOldRating
// from the rating it finds at the end. Clearing the trophy count makes TrophiesToCollect give 0
// until the next SetResults.
void UIGameResults::SaveInfoForReward(int iCurrentXp, int iNextExp, int iLevel, int iOldRating) {
    m_iOldCurrentXp = iCurrentXp;
    m_iOldNextExp = iNextExp;
    m_iOldLevel = iLevel;
    m_iOldRating = iOldRating;
    m_iTrophiesToCollect = 0;
}

// Call it once per match: a win reports its achievements on each call.
void UIGameResults::SetResults(GameResultsTypes eResult, int iGoldReward, int iXpReward,
                               const std::string& strChestWon) {
    engine::Log("gold = " + std::to_string(iGoldReward) + " xp = " + std::to_string(iXpReward));
    // Nobody pays a match's gold back: a negative amount is none.
    iGoldReward = std::max(0, iGoldReward);
    // The chest has to be settled before CentreRewards and the button choice, which both ask
    // whether ChestReward is active.
    ShowChest(strChestWon);
    Show(CollectButton, false);
    Show(LeaveButton, false);
    Show(DoubleCollectButton, false);
    ShowTrophies();

    // The server has counted the gold already; it is shown arriving when the player leaves.
    PlayerData& player = m_kContext.Profile.Player();
    // Widened to 64 bits before subtracting, so a balance near the lower limit can't overflow.
    // With a balance of 500 and 50 gold won, the menu is given 450.
    if (UIMain* main = m_kContext.Screens.GetUI<UIMain>())
        main->UpdateSoftCurrency(Balance(int64_t{player.SoftCurrency} - iGoldReward), false);
    m_iGoldToCollect = iGoldReward;
    const std::string gold = fmt::format("+{}", iGoldReward);
    if (GoldRewardText) GoldRewardText->SetText(gold);
    if (GoldRewardTextDouble) GoldRewardTextDouble->SetText(gold);

    // Must come before CentreRewards and the win, loss and tip checks below, which read the flags
    // it sets.
    ShowBanners(eResult, iGoldReward);
    CentreRewards();
    // An invalid match shows its gold but offers it like none.
    const int buttonGold = eResult == GameResultsTypes::invalid ? 0 : iGoldReward;
    // Also true when the chest slots are full, since ShowChest keeps the group active for its
    // notice. Such a player gets the collect button even without gold.
    const bool chestShown = IsShown(ChestReward);
    // The two conditions are exact opposites, as the gold can't be negative here. 50 gold or a
    // chest gives collect; no gold and no chest gives leave. An invalid match with 50 gold and no
    // chest has buttonGold 0 and so gives leave.
    Show(CollectButton, buttonGold > 0 || chestShown);
    Show(LeaveButton, buttonGold == 0 && !chestShown);
    // The double button replaces collect, because both stand on the same spot. A match that won
    // just a chest has no gold to double, and a player with DoubleGoldSecondsLeft above 0 keeps
    // the plain button.
    if (DoubleGoldOffered && buttonGold > 0 && IsShown(CollectButton) && player.DoubleGoldSecondsLeft <= 0) {
        Show(DoubleCollectButton, true);
        Show(CollectButton, false);
    }

    // The banner decides, so a win because the other team left counts as a win, while a draw or an
    // invalid match takes neither branch.
    if (IsShown(YouWin)) {
        ReportWinAchievements();
    } else if (IsShown(YouLose)) {
        if (AudioManager* audio = AudioManager::Of(world())) audio->PlaySound("defeat");
    }

    const auto& tips = TIPS;
    const float draw = m_kContext.TheMatch.RandomRange(0.0f, static_cast<float>(tips.size()));
    // Floors the draw to an index and clamps it at both ends, in case the random range includes
    // its upper bound. A draw of 4.7 picks tip 4; a draw of exactly 13.0 would point past the 13
    // tips and becomes 12.
    const size_t tip = std::min(tips.size() - 1, static_cast<size_t>(std::max(0.0f, std::floor(draw))));
    if (TipText) TipText->SetText(std::string(TIP_PREFIX) + std::string(tips[tip]));
    const bool wonNothing = iGoldReward == 0 && !chestShown;
    // A win shows a tip just when it brought neither gold nor chest. Full chest slots count as a
    // chest here, so they keep the tip hidden after a win.
    if (TipText)
        TipText->gameObject().SetActive(IsShown(YouLose) || IsShown(Draw) || IsShown(Invalid) ||
                                        (IsShown(YouWin) && wonNothing));
}

// ChestWon and NoChest are children of ChestReward, so hiding the parent is enough for the first
// case. Otherwise one of the two is switched on and the other off, which also undoes what the
// previous match left.
void UIGameResults::ShowChest(const std::string& strChestWon) {
    if (strChestWon == NO_CHEST) {
        Show(ChestReward, false);
        return;
    }
    Show(ChestReward, true);
    const bool full = strChestWon == CHEST_SLOTS_FULL;
    Show(ChestWon, !full);
    Show(NoChest, full);
    // The full marker is no chest kind, so it must not reach the chest lookup below.
    if (full) return;
    const TimedChestData& chest = m_kContext.Data.GetTimedChestData(strChestWon);
    if (ChestRewardIcon) ChestRewardIcon->sprite = chest.Icon;
    if (ChestRewardText) {
        ChestRewardText->color = chest.RewardTextColor;
        ChestRewardText->SetText(chest.LocalizedName);
    }
}

// Compares the hero's rating now with the one from SaveInfoForReward. From 1200 to 1225 gives
// "+25" in the positive colour, from 1200 to 1180 gives "-20" in the negative one. Without a
// player hero the change is 0 and the row stays hidden.
void UIGameResults::ShowTrophies() {
    const Hero* player = m_kContext.TheSession.ThePlayerHero();
    const int change = (player ? player->PlayerRating : m_iOldRating) - m_iOldRating;
    const GameplayTypes mode = m_kContext.TheMatch.GetCurrentGameplay();
    const bool unranked = mode == GameplayTypes::DUEL || mode == GameplayTypes::PRACTICE;
    Show(Trophies, change != 0 && !unranked);
    if (TrophiesText) {
        // std::to_string writes the minus sign itself, so just a gain needs its sign added.
        TrophiesText->SetText(change > 0 ? fmt::format("+{}", change) : std::to_string(change));
        TrophiesText->color = change > 0 ? PositiveTrophyColor : NegativeTrophyColor;
    }
    m_iTrophiesToCollect = change;
}

// Sets win or loss first and corrects it afterwards. Whatever is not a win switches YouLose on, so
// the draw and invalid branches must switch it off again. A new result type without a branch of
// its own would show as a defeat.
void UIGameResults::ShowBanners(GameResultsTypes eResult, int iGold) {
    Show(YouWin, false);
    Show(YouLose, false);
    Show(Draw, false);
    Show(Invalid, false);
    // This line sits below the victory banner and shows together with it, not in its place.
    Show(YouWinOtherTeamLeft, eResult == GameResultsTypes::winotherteamleft);
    Show(GoldReward, iGold > 0);
    const bool won = eResult == GameResultsTypes::win || eResult == GameResultsTypes::winotherteamleft;
    Show(YouWin, won);
    Show(YouLose, !won);
    if (eResult == GameResultsTypes::invalid) {
        Show(YouWin, false);
        Show(YouLose, false);
        Show(Draw, false);
        Show(YouWinOtherTeamLeft, false);
        Show(Invalid, true);
    } else if (eResult == GameResultsTypes::draw) {
        Show(YouWin, false);
        Show(YouLose, false);
        Show(Draw, true);
    }
}

// Gold and chest share the row; either alone takes its middle.
void UIGameResults::CentreRewards() {
    const bool both = IsShown(GoldReward) && IsShown(ChestReward);
    // Writes x alone, so the heights set in Build stay. With both rows active gold goes to -280
    // and the chest to 280. The 0 matters too, as an earlier match may have left a row off centre.
    if (GoldReward) ui::RectTransform::Require(*GoldReward).anchoredPosition.x = both ? -REWARD_SPACING : 0;
    if (ChestReward) ui::RectTransform::Require(*ChestReward).anchoredPosition.x = both ? REWARD_SPACING : 0;
}

void UIGameResults::ReportWinAchievements() {
    Combat& combat = m_kContext.TheMatch.TheCombat();
    combat.ReportAchievement("achievement_apprentice_wizard");
    const Hero* player = m_kContext.TheSession.ThePlayerHero();
    // Needs a final score of exactly 3 to 0. The second feat is nested, so it takes the same score
    // plus a hero without deaths.
    if (m_pScore && m_pScore->GetPlayerPoints() == PAWNAGE_PLAYER_POINTS && m_pScore->GetEnemyPoints() == 0) {
        combat.ReportAchievement("achievement_pawnage");
        if (player && player->deaths == 0) combat.ReportAchievement("achievement_world_of_pawncraft");
    }
    if (!player) return;
    // As an unsigned index a negative class value turns huge and fails the length check. NO_CLASS
    // is tested by name, so its number doesn't matter.
    const auto eClass = static_cast<size_t>(player->HeroClass);
    if (player->HeroClass != HeroClasses::NO_CLASS && eClass < std::size(MASTERY_ACHIEVEMENTS))
        combat.ReportAchievement(MASTERY_ACHIEVEMENTS[eClass]);
}

void UIGameResults::Leave() {
    if (m_iGoldToCollect > 0) {
        // The coins have nowhere to fly yet: the balance gets them back at once and its counter shows the gain.
        PlayerData& player = m_kContext.Profile.Player();
        player.SoftCurrency = Balance(int64_t{player.SoftCurrency} + m_iGoldToCollect);
        if (UIMain* main = m_kContext.Screens.GetUI<UIMain>()) main->UpdateSoftCurrency(player.SoftCurrency, true);
        m_iGoldToCollect = 0;
    }
    // Outside the gold check, so leaving with nothing to collect reaches the menu as well.
    m_kContext.Screens.ShowMenu<UIMain>();
}

// The double-gold video is not offered yet: the gold is collected as it is.
void UIGameResults::OnDoubleCollectClick() { Leave(); }

// Mirrors the buttons: with none of the three active the back key does nothing.
void UIGameResults::OnBackButton() {
    if (IsShown(LeaveButton) || IsShown(CollectButton) || IsShown(DoubleCollectButton)) Leave();
}

void UIGameResults::Show(const engine::Handle<engine::GameObject>& kObject, bool bShown) {
    if (kObject) kObject->SetActive(bShown);
}

// Reads the object's own flag, not whether its parents are active, so SetResults gets right
// answers even while the screen itself is hidden.
bool UIGameResults::IsShown(const engine::Handle<engine::GameObject>& kObject) {
    return kObject && kObject->activeSelf();
}

// Creates the widgets under one root and stores a handle to each one that the other methods
// change. Texts left empty or at "+0" are filled by SetResults.
UIGameResults& UIGameResults::Build(engine::GameObject& kUIRoot, UIContext& kContext) {
    const ui::Theme& theme = ui::Theme::Default();
    engine::GameObject& root = ui::MakeRect(kUIRoot, "UIGameResults")->gameObject();
    auto* screen = root.AddComponent<UIGameResults>(kContext);
    screenparts::MenuPanel(root, {1240, 960});

    screen->YouWin = HandleOf(Banner(root, "YouWin", "VICTORY!", WIN_COLOR));
    screen->YouLose = HandleOf(Banner(root, "YouLose", "DEFEAT", LOSE_COLOR));
    screen->Draw = HandleOf(Banner(root, "Draw", "DRAW", DRAW_COLOR));
    screen->Invalid = HandleOf(Banner(root, "Invalid", "NO CONTEST", INVALID_COLOR));
    engine::GameObject& otherTeamLeft = Group(root, "YouWinOtherTeamLeft", {0, 235}, {1100, 60});
    CentredLabel(otherTeamLeft, "Text", "The other team left the match", {}, {1100, 60}, 38, false, theme.body);
    otherTeamLeft.SetActive(false);
    screen->YouWinOtherTeamLeft = HandleOf(otherTeamLeft);

    // The offsets of this row and the chest row are starting values; CentreRewards sets x again
    // for each result.
    engine::GameObject& gold = Group(root, "GoldReward", {-REWARD_SPACING, 90}, {520, 200});
    Icon(gold, "Coin", "currency/gold", engine::Color::white(), {-120, 0}, {140, 140});
    screen->GoldRewardText =
        HandleOf(CentredLabel(gold, "GoldRewardText", "+0", {100, 0}, {300, 120}, 84, true, theme.gold));
    screen->GoldRewardText->alignment = ui::TextAnchor::MiddleLeft;
    screen->GoldRewardText->bestFit = true;
    gold.SetActive(false);
    screen->GoldReward = HandleOf(gold);

    engine::GameObject& chest = Group(root, "ChestReward", {REWARD_SPACING, 90}, {480, 260});
    engine::GameObject& chestWon = Group(chest, "ChestWon", {}, {480, 260});
    // The sprite given here lasts until ShowChest puts in the icon of the chest won.
    screen->ChestRewardIcon =
        HandleOf(Icon(chestWon, "ChestRewardIcon", "chest/w", engine::Color::white(), {0, 40}, {170, 170}));
    screen->ChestRewardText =
        HandleOf(CentredLabel(chestWon, "ChestRewardText", "", {0, -95}, {460, 60}, 40, true, theme.body));
    engine::GameObject& noChest = Group(chest, "NoChest", {}, {480, 260});
    Icon(noChest, "Lock", "ui/lock", theme.body.WithAlpha(0.8f), {0, 50}, {110, 110});
    CentredLabel(noChest, "Text", "Your chest slots are full!", {0, -70}, {460, 100}, 36, false, theme.body);
    noChest.SetActive(false);
    screen->ChestWon = HandleOf(chestWon);
    screen->NoChest = HandleOf(noChest);
    chest.SetActive(false);
    screen->ChestReward = HandleOf(chest);

    engine::GameObject& trophies = Group(root, "Trophies", {0, -100}, {460, 100});
    Icon(trophies, "Crown", "ui/crown", theme.gold, {-120, 0}, {90, 90});
    screen->TrophiesText =
        HandleOf(CentredLabel(trophies, "TrophiesText", "", {60, 0}, {240, 90}, 64, true, theme.body));
    screen->TrophiesText->alignment = ui::TextAnchor::MiddleLeft;
    trophies.SetActive(false);
    screen->Trophies = HandleOf(trophies);
    screen->PositiveTrophyColor = POSITIVE_TROPHIES;
    screen->NegativeTrophyColor = NEGATIVE_TROPHIES;

    ui::Text& tip = CentredLabel(root, "TipText", "", {0, -225}, {1120, 140}, 34, false, theme.body.WithAlpha(0.85f));
    tip.wrap = true;
    tip.gameObject().SetActive(false);
    screen->TipText = HandleOf(tip);

    // The click handlers keep this plain pointer, so they must not run once the component is gone.
    // The buttons hang under the same root as the component.
    UIGameResults* self = screen;
    engine::GameObject& leave = ActionButton(root, "LeaveButton", "LEAVE", {460, 120}, [self] { self->Leave(); });
    engine::GameObject& collect = ActionButton(root, "CollectButton", "COLLECT", {460, 120}, [self] { self->Leave(); });
    collect.SetActive(false);
    engine::GameObject& twice =
        ActionButton(root, "DoubleCollectButton", "COLLECT x2", {640, 120}, [self] { self->OnDoubleCollectClick(); });
    Icon(twice, "Video", "ui/play", theme.primaryButtonText, {-255, 0}, {64, 64});
    // Moves the label left to make room for the coin and amount. On the 640 wide button the label
    // spans -210 to 90, the coin 110 to 170 and the amount 175 to 305, inside the edge at 320.
    ui::RectTransform::Require(*twice.Find("Text")).Place({0.5f, 0.5f}, {-60, 0}, {300, 100});
    Icon(twice, "Coin", "currency/gold", engine::Color::white(), {140, 0}, {60, 60});
    screen->GoldRewardTextDouble = HandleOf(
        CentredLabel(twice, "GoldRewardTextDouble", "+0", {240, 0}, {130, 90}, 40, true, theme.primaryButtonText));
    screen->GoldRewardTextDouble->alignment = ui::TextAnchor::MiddleLeft;
    screen->GoldRewardTextDouble->bestFit = true;
    twice.SetActive(false);
    screen->LeaveButton = HandleOf(leave);
    screen->CollectButton = HandleOf(collect);
    screen->DoubleCollectButton = HandleOf(twice);

    // The paths repeat the object names given above, so renaming or moving a widget means changing
    // its path as well.
    root.AddComponent<WidgetRefs>()->Paths = {"YouWin",
                                              "YouWinOtherTeamLeft",
                                              "YouLose",
                                              "Draw",
                                              "Invalid",
                                              "GoldReward/GoldRewardText",
                                              "ChestReward/ChestWon/ChestRewardIcon",
                                              "ChestReward/ChestWon/ChestRewardText",
                                              "ChestReward/NoChest",
                                              "Trophies/TrophiesText",
                                              "TipText",
                                              "LeaveButton",
                                              "CollectButton",
                                              "DoubleCollectButton",
                                              "DoubleCollectButton/GoldRewardTextDouble"};
    // Comes last, so the screen manager receives a screen whose handles are all filled.
    kContext.Screens.Register(*screen, false);
    return *screen;
}

}  // namespace vornith
