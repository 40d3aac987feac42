#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/WireEnums.h"
#include "ui/MatchScore.h"
#include "ui/UIContext.h"

namespace vornith {

// The results screen, shown when a match is over: the outcome, the gold and chest won, the trophy change and a tip.
// The gold won is already counted by the server; it is held back from the balance shown until the player leaves.
class UIGameResults : public engine::Component {
public:
    static constexpr std::string_view NO_CHEST = "none";
    static constexpr std::string_view CHEST_SLOTS_FULL = "full";
    static constexpr std::string_view TIP_PREFIX = "[ TIP ]\n";
    static constexpr std::array<std::string_view, 13> TIPS = {
        "Try to avoid enemies spells by taking cover behind obstacles",
        "You can user the crosshair button near your spell slots to quickly cycle targets",
        "Pick up bonuses on the field! The power bonus will dramatically increase your spellpower!",
        "When fighting a 2v2 ranked match bring your friends in the game for more chances to win!",
        "Upgrade your skills to level up and increase max hp and spellpower",
        "Ring of Frost can freeze your enemies, drag the spell into the field to select where to cast it",
        "Mix your skills and talents to create powerful builds",
        "Reach level 10 to unlock talents! You can gain experience by upgrading your spells!",
        "Keep in mind your hero power effect, that could change the result of a match!",
        "If you cast an instant spell immediately after a non-instant spell it will not be affected by the global "
        "cooldown!",
        "Discover new spells by opening chests! You can earn chests by winning Duels or any Ranked match",
        "Remember to equip your new spells or talents in the skills menu! Each hero has a different set",
        "In DUEL mode your level is adjusted in order to match your opponent skills!",
    };

    explicit UIGameResults(UIContext& kContext);

    // At match start: what the player had, so that the change can be shown at the end.
    void SaveInfoForReward(int iCurrentXp, int iNextExp, int iLevel, int iOldRating);
    // Fills the screen for a finished match; strChestWon is a chest kind, "none" or "full".
    void SetResults(GameResultsTypes eResult, int iGoldReward, int iXpReward, const std::string& strChestWon);
    // Leave, collect and the back key: the held-back gold comes home and the main menu shows.
    void Leave();
    void OnDoubleCollectClick();
    void OnBackButton();

    // The rewarded video that doubles the gold can be offered; until it can, the plain collect button stands, so
    // that no button promises twice the gold and pays it once.
    bool DoubleGoldOffered = false;
    // Where the final score comes from; without one no score-based feat is reported.
    void SetScoreSource(const MatchScore* pScore) { m_pScore = pScore; }
    int GoldToCollect() const { return m_iGoldToCollect; }
    int TrophiesToCollect() const { return m_iTrophiesToCollect; }

    engine::Handle<engine::GameObject> YouWin, YouWinOtherTeamLeft, YouLose, Draw, Invalid;
    engine::Handle<engine::GameObject> GoldReward;
    engine::Handle<engine::ui::Text> GoldRewardText, GoldRewardTextDouble;
    engine::Handle<engine::GameObject> ChestReward, ChestWon, NoChest;
    engine::Handle<engine::ui::Image> ChestRewardIcon;
    engine::Handle<engine::ui::Text> ChestRewardText;
    engine::Handle<engine::GameObject> Trophies;
    engine::Handle<engine::ui::Text> TrophiesText;
    engine::Color PositiveTrophyColor = engine::Color::white();
    engine::Color NegativeTrophyColor = engine::Color::white();
    engine::Handle<engine::GameObject> LeaveButton, CollectButton, DoubleCollectButton;
    engine::Handle<engine::ui::Text> TipText;

    static UIGameResults& Build(engine::GameObject& kUIRoot, UIContext& kContext);

private:
    void ShowChest(const std::string& strChestWon);
    void ShowTrophies();
    void ShowBanners(GameResultsTypes eResult, int iGold);
    void CentreRewards();
    void ReportWinAchievements();

    static void Show(const engine::Handle<engine::GameObject>& kObject, bool bShown);
    static bool IsShown(const engine::Handle<engine::GameObject>& kObject);

    UIContext& m_kContext;
    const MatchScore* m_pScore = nullptr;
    int m_iOldCurrentXp = 0;
    int m_iOldNextExp = 0;
    int m_iOldLevel = 0;
    int m_iOldRating = 0;
    int m_iGoldToCollect = 0;
    int m_iTrophiesToCollect = 0;
};

}  // namespace vornith
