/*
 * Fills new accounts and redraws their quests and deals when these run out. The constructor
 * settles the quest chest and the deal slots once, and the draws rely on both. NewAccount and
 * RefreshExpired share DrawQuests and DrawDeals, each of which also sets its own next refresh
 * time. Randomness comes from the caller's generator and time from iNow, so the same inputs in the
 * same state repeat a draw.
 */
#include "server/ProfileFactory.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace vornith::server {

namespace {
constexpr size_t kDealCount = 3;
}  // namespace

ProfileFactory::ProfileFactory(const Content& kContent, const GameRules& kRules)
    : m_kContent(kContent), m_kRules(kRules) {
    m_strQuestChest =
        kRules.QuestsSpecialRewardChest.empty() ? kContent.Chests().front().ID : kRules.QuestsSpecialRewardChest;
    if (!kContent.HasChest(m_strQuestChest)) {
        throw ContentError("quest reward chest \"" + m_strQuestChest + "\" is not in TimedChestsList");
    }
    // Without enough deal placeholders in the shop the deals still need distinct slots; number the rest.
    m_kDealSlots = kContent.DealSlots();
    // Numbers already in use are skipped: if the shop gives just slot 2, the loop adds 1 and 3.
    for (int n = 1; m_kDealSlots.size() < kDealCount; ++n) {
        const std::string slot = std::to_string(n);
        if (std::find(m_kDealSlots.begin(), m_kDealSlots.end(), slot) == m_kDealSlots.end()) {
            m_kDealSlots.push_back(slot);
        }
    }
}

Account ProfileFactory::NewAccount(std::string strUDID, std::string strNickname, std::string strFriendToken,
                                   int32_t iHeroClass, int32_t iSeasonCounter, int64_t iNow, std::mt19937& rng) const {
    Account a;
    a.UDID = std::move(strUDID);
    a.Nickname = std::move(strNickname);
    a.FriendToken = std::move(strFriendToken);
    a.HeroClass = iHeroClass;
    a.PlayerLevel = 1;
    a.SoftCurrency = m_kRules.StartingGold;
    a.HardCurrency = m_kRules.StartingGems;
    a.Unlocks.fill(true);
    a.QuestsSpecialRewardRequiredPoints = m_kRules.QuestsSpecialRewardRequiredPoints;
    a.QuestsSpecialRewardProductID = m_strQuestChest;
    a.DoubleGoldUntil = iNow;
    a.ProgressiveRewardAt = iNow;
    a.TimedChestSpeedupAt = iNow;
    a.SeasonCounterPlayer = iSeasonCounter;
    a.CreatedAt = iNow;
    a.LastLoginAt = iNow;
    for (const ClassRecord& cls : m_kContent.Classes()) {
        // A skill that several classes start with is simply written again with the same progress.
        for (const auto& [slot, skill] : cls.StartingLoadout) {
            a.Loadout[slot] = skill;
            a.Skills[skill] = SkillProgress{1, 0};
        }
    }
    DrawQuests(a, iNow, rng);
    DrawDeals(a, iNow, rng);
    return a;
}

// A time equal to iNow already counts as expired. The next period starts at iNow, so an account
// away for several periods gets one draw, not one for each missed.
bool ProfileFactory::RefreshExpired(Account& account, int64_t iNow, std::mt19937& rng) const {
    bool changed = false;
    if (account.QuestsRefreshAt <= iNow) {
        DrawQuests(account, iNow, rng);
        changed = true;
    }
    if (account.DealsRefreshAt <= iNow) {
        DrawDeals(account, iNow, rng);
        changed = true;
    }
    return changed;
}

// Shuffling indexes instead of picking at random keeps an entry from filling two slots. The
// content must hold at least as many quests as the account has slots, since order is read without
// a check.
void ProfileFactory::DrawQuests(Account& account, int64_t iNow, std::mt19937& rng) const {
    const auto& quests = m_kContent.Quests();
    std::vector<size_t> order(quests.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t slot = 0; slot < account.Quests.size(); ++slot) {
        account.Quests[slot] = QuestSlot{quests[order[slot]].ID, 0, 0};
    }
    account.QuestsRefreshAt = iNow + m_kRules.QuestsRefreshSeconds;
}

void ProfileFactory::DrawDeals(Account& account, int64_t iNow, std::mt19937& rng) const {
    std::vector<const ProductRecord*> cards;
    for (const ProductRecord& p : m_kContent.Products()) {
        if (p.IsSkill) cards.push_back(&p);
    }
    std::shuffle(cards.begin(), cards.end(), rng);
    account.Deals.clear();
    // With fewer than three skill cards there are fewer deals. The constructor made at least
    // kDealCount slots, so m_kDealSlots[i] is in range.
    for (size_t i = 0; i < kDealCount && i < cards.size(); ++i) {
        const ProductRecord& card = *cards[i];
        // Keeps the index within the entries 0 to 3 of the rule tables: a rarity of 7 is priced as
        // 3.
        const size_t rarity = static_cast<size_t>(std::clamp(card.Rarity, 0, 3));
        DealOffer deal;
        deal.Slot = m_kDealSlots[i];
        // Draw time and slot make the ID: a draw at 1000 for slot 2 gives d1000s2, so offers of
        // one draw differ by slot.
        deal.ID.append("d").append(std::to_string(iNow)).append("s").append(deal.Slot);
        deal.ProductName = card.ProductName;
        deal.Quantity = m_kRules.DealQuantityByRarity[rarity];
        // The cost covers the whole offer: 20 cards at 5 gold cost 100.
        deal.Cost = deal.Quantity * m_kRules.DealGoldPerCardByRarity[rarity];
        deal.Currency = 0;
        account.Deals.push_back(std::move(deal));
    }
    account.DealsRefreshAt = iNow + m_kRules.DealsRefreshSeconds;
}

std::string ProfileFactory::GuestNickname(std::mt19937& rng) {
    return "Guest-" + std::to_string(std::uniform_int_distribution<int>(100, 9998)(rng));
}

std::string ProfileFactory::RandomFriendToken(std::mt19937& rng, int iExtraDigits) {
    static constexpr char kLetters[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'Z'};
    // The array has no terminating zero, so sizeof counts just the letters and the last index is
    // valid.
    std::string token(1, kLetters[std::uniform_int_distribution<size_t>(0, sizeof(kLetters) - 1)(rng)]);
    std::uniform_int_distribution<int> digit(1, 8);
    for (int i = 0; i < 5 + iExtraDigits; ++i) token.push_back(static_cast<char>('0' + digit(rng)));
    return token;
}

}  // namespace vornith::server
