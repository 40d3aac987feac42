/*
 * Turns a match result into changes on the player's Account and the values of the end message.
 * Grant handles a result that pays, RecordLeave a walkout; both reach the rating through
 * ChangeRating, which does nothing unless IsRanked agrees. The account is changed in place, and no
 * state is kept here between calls.
 */
#include "server/MatchRewards.h"

#include <algorithm>
#include <limits>

namespace vornith::server {

namespace {

constexpr size_t WIN = 0;
constexpr size_t DRAW = 1;
constexpr size_t LOSS = 2;

int32_t Stat(PlayerStats eStat) { return static_cast<int32_t>(eStat); }

// Balances are 32-bit on the wire: a sum that would pass the largest stops there.
int32_t AddSaturated(int32_t iValue, int32_t iAdd) {
    // Adding in 64 bits keeps the sum from overflowing before the clamp. The lower bound is 0, so
    // a rating of 10 less a loss of 25 ends at 0.
    const int64_t sum = static_cast<int64_t>(iValue) + iAdd;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Content and rules are held by reference and must outlive this object. Without a WinChest the
// first chest is used, so the chest list must not be empty. Taking the minimum as a double keeps a
// huge xprate within 32 bits before the cast.
MatchRewards::MatchRewards(const Content& kContent, const MatchRules& kRules)
    : m_kContent(kContent),
      m_kRules(kRules),
      m_strChest(kRules.WinChest.empty() ? kContent.Chests().front().ID : kRules.WinChest),
      m_iExpPerLevel(static_cast<int32_t>(
          std::min<double>(kContent.Config().Number("xprate"), std::numeric_limits<int32_t>::max()))) {
    if (!kContent.HasChest(m_strChest)) {
        throw ContentError("match chest \"" + m_strChest + "\" is not in TimedChestsList");
    }
}

// A mode without a tier record is unranked, and practice stays unranked whatever its record says.
bool MatchRewards::IsRanked(GameplayTypes eMode) const {
    const TierRecord* tier = m_kContent.FindTier(eMode);
    return tier && tier->IsRanked && eMode != GameplayTypes::PRACTICE;
}

void MatchRewards::ChangeRating(Account& account, GameplayTypes eMode, bool bWon) const {
    if (!IsRanked(eMode)) return;
    account.PlayerRating = AddSaturated(account.PlayerRating, bWon ? m_kRules.RatingWin : -m_kRules.RatingLoss);
}

MatchEnd MatchRewards::Grant(Account& account, GameplayTypes eMode, GameResultsTypes eResult, int32_t iKills) const {
    const bool won = eResult == GameResultsTypes::win || eResult == GameResultsTypes::winotherteamleft;
    // A result that is neither a win nor a draw is paid from the loss column.
    const size_t column = won ? WIN : eResult == GameResultsTypes::draw ? DRAW : LOSS;
    const int32_t percent = eMode == GameplayTypes::PRACTICE ? m_kRules.PracticeRewardPercent : 100;
    MatchEnd end;
    end.Result = eResult;
    // Multiplying before dividing keeps the fraction until the end: 55 gold at 50 percent pays 27.
    end.Gold = m_kRules.Gold[column] * percent / 100;
    end.Experience = m_kRules.Experience[column] * percent / 100;

    account.SoftCurrency = AddSaturated(account.SoftCurrency, end.Gold);
    account.PlayerExp = AddSaturated(account.PlayerExp, end.Experience);
    // The next level needs "xprate" x the current level; without the key levels never rise.
    while (m_iExpPerLevel > 0 && account.PlayerLevel < m_kRules.MaxPlayerLevel &&
           account.PlayerExp >= static_cast<int64_t>(m_iExpPerLevel) * account.PlayerLevel) {
        // Surplus experience carries over: with an xprate of 100, level 2 and 250 experience
        // become level 3 and 50.
        account.PlayerExp -= m_iExpPerLevel * account.PlayerLevel;
        ++account.PlayerLevel;
    }
    if (eResult != GameResultsTypes::draw) ChangeRating(account, eMode, won);
    ++account.GamesCompleted;
    auto& stats = account.Stats;
    stats[Stat(PlayerStats::TotalGold)] = AddSaturated(stats[Stat(PlayerStats::TotalGold)], end.Gold);
    stats[Stat(PlayerStats::TotalKills)] = AddSaturated(stats[Stat(PlayerStats::TotalKills)], std::max(iKills, 0));
    if (won) {
        ++stats[Stat(PlayerStats::TotalWins)];
        if (eMode == GameplayTypes::DUEL || IsRanked(eMode)) end.Chest = PlaceChest(account);
    } else if (eResult == GameResultsTypes::lose) {
        ++stats[Stat(PlayerStats::TotalLosses)];
    }
    // Read after ChangeRating, so the message shows the new rating.
    end.Rating = account.PlayerRating;
    return end;
}

void MatchRewards::RecordLeave(Account& account, GameplayTypes eMode) const {
    ChangeRating(account, eMode, false);
    ++account.Stats[Stat(PlayerStats::TotalLosses)];
}

// Takes the lowest free slot, then sorts by slot again: with 0 and 2 taken, the chest goes into 1.
std::string MatchRewards::PlaceChest(Account& account) const {
    for (int32_t slot = 0; slot < m_kRules.ChestSlots; ++slot) {
        const bool taken = std::any_of(account.Chests.begin(), account.Chests.end(),
                                       [slot](const ChestSlot& c) { return c.SlotIndex == slot; });
        if (taken) continue;
        account.Chests.push_back(ChestSlot{slot, m_strChest, -1});
        std::sort(account.Chests.begin(), account.Chests.end(),
                  [](const ChestSlot& a, const ChestSlot& b) { return a.SlotIndex < b.SlotIndex; });
        return m_strChest;
    }
    return "full";
}

}  // namespace vornith::server
