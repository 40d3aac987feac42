#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "server/Account.h"
#include "server/Content.h"
#include "server/ServerOptions.h"

namespace vornith::server {

// Builds the profile of a new account from the content and the rules, and redraws quests and deals whose time ran
// out.
class ProfileFactory {
public:
    ProfileFactory(const Content& kContent, const GameRules& kRules);

    // Level 1, starting gold and gems, every class open, level-1 cards of every starting spell, the starting
    // loadout of every class, three quests, no chests, the daily deals and the season's counters.
    Account NewAccount(std::string strUDID, std::string strNickname, std::string strFriendToken, int32_t iHeroClass,
                       int32_t iSeasonCounter, int64_t iNow, std::mt19937& rng) const;

    // Draws quests and deals again when their refresh time has passed; true when anything changed.
    bool RefreshExpired(Account& account, int64_t iNow, std::mt19937& rng) const;

    // "Guest-" and a number from 100 to 9998, as a client names a new player.
    static std::string GuestNickname(std::mt19937& rng);
    // One of A-H or Z and five digits from 1 to 8, as a client makes one; longer when iExtraDigits is set.
    static std::string RandomFriendToken(std::mt19937& rng, int iExtraDigits);

private:
    void DrawQuests(Account& account, int64_t iNow, std::mt19937& rng) const;
    void DrawDeals(Account& account, int64_t iNow, std::mt19937& rng) const;

    const Content& m_kContent;
    const GameRules& m_kRules;
    std::string m_strQuestChest;
    std::vector<std::string> m_kDealSlots;
};

}  // namespace vornith::server
