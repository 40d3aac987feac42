#pragma once

#include <string>

#include "net/WireEnums.h"
#include "server/Account.h"
#include "server/Content.h"
#include "server/MatchMessages.h"
#include "server/ServerOptions.h"

namespace vornith::server {

// What a match pays: gold, experience (and the levels it completes), rating, a chest and the statistics, applied to
// the player's account.
class MatchRewards {
public:
    MatchRewards(const Content& kContent, const MatchRules& kRules);

    // Credits one player's result and kills and says what the end message reports.
    MatchEnd Grant(Account& account, GameplayTypes eMode, GameResultsTypes eResult, int32_t iKills = 0) const;
    // A player who walked out of a running match: a loss for rating and statistics, nothing paid.
    void RecordLeave(Account& account, GameplayTypes eMode) const;

private:
    bool IsRanked(GameplayTypes eMode) const;
    void ChangeRating(Account& account, GameplayTypes eMode, bool bWon) const;
    // The chest field: the kind placed in a free slot, or "full".
    std::string PlaceChest(Account& account) const;

    const Content& m_kContent;
    const MatchRules& m_kRules;
    std::string m_strChest;
    int32_t m_iExpPerLevel = 0;
};

}  // namespace vornith::server
