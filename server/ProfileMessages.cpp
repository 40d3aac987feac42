/*
 * Flattens an account into the fields of two network messages and lets ToPacket() turn each into a
 * packet. Stored dates become seconds left, measured against the one iNow the caller passes, so
 * the countdowns within a packet agree. Collections travel as text, joined by helpers whose
 * separators differ from list to list. The account is only read and nothing is kept between calls,
 * so the two messages can be built in either order.
 */
#include "server/ProfileMessages.h"

#include <algorithm>
#include <limits>

#include "net/ProfileMessages.h"
#include "server/TextRules.h"

namespace vornith::server {

namespace {

// Seconds left until iAt, never negative; a date beyond the 32-bit field reads as the longest wait it can carry.
int32_t SecondsLeft(int64_t iAt, int64_t iNow) {
    // The limits are applied in 64 bits, before the cast: 3,000,000,000 seconds left goes out as
    // 2147483647, and a date 50 seconds past gives 0.
    const int64_t left = std::max<int64_t>(0, iAt - iNow);
    return static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max()));
}

}  // namespace

MsgPacket ProfileMessages::ClassConfirm(int32_t iConnectionID, const Account& a, const SeasonState& season,
                                        const std::string& strInstanceName, int64_t iNow) {
    ClassConfirmMessage m;
    m.ClientID = iConnectionID;
    m.Nickname = text::ToWireAscii(a.Nickname);
    m.FriendToken = a.FriendToken;
    m.HeroClass = static_cast<HeroClasses>(a.HeroClass);
    m.CurrentHost = strInstanceName;
    m.IsPayer = a.IsPayer;
    m.QuestsSpecialRewardRequiredPoints = a.QuestsSpecialRewardRequiredPoints;
    m.QuestsSpecialRewardProductID = a.QuestsSpecialRewardProductID;
    m.QuestPoints = a.QuestPoints;
    m.QuestsSecondsLeft = SecondsLeft(a.QuestsRefreshAt, iNow);
    m.DoubleGoldSecondsLeft = SecondsLeft(a.DoubleGoldUntil, iNow);
    m.ProgressiveRewardSecondsLeft = SecondsLeft(a.ProgressiveRewardAt, iNow);
    m.ProgressiveRewardCurrentIndex = a.ProgressiveRewardCurrentIndex;
    m.SkillCards = SkillCards(a);
    m.EquippedSkills = EquippedSkills(a);
    m.DailyDeals = DailyDeals(a);
    // Only 16 opens the what's-new popup, and this server has no release notes to show.
    m.VesionUpgradedNumber = 0;
    m.DealsSecondsLeft = SecondsLeft(a.DealsRefreshAt, iNow);
    m.TimedChestSpeedupSeconds = SecondsLeft(a.TimedChestSpeedupAt, iNow);
    m.SeasonRemainSeconds = SecondsLeft(season.EndsAt, iNow);
    m.SeasonCounter = season.Counter;
    m.SeasonCounterPlayer = a.SeasonCounterPlayer;
    return m.ToPacket();
}

MsgPacket ProfileMessages::UpdatePlayerData(int32_t iConnectionID, const Account& a, int64_t iNow) {
    PlayerDataMessage m;
    m.ClientID = iConnectionID;
    m.PlayerLevel = a.PlayerLevel;
    m.PlayerExp = a.PlayerExp;
    m.SoftCurrency = a.SoftCurrency;
    m.HardCurrency = a.HardCurrency;
    // One character per entry, in the order of Unlocks: true, false, true gives "101", so a
    // character's position tells which entry it belongs to.
    for (bool unlocked : a.Unlocks) m.ClassUnlocks.push_back(unlocked ? '1' : '0');
    m.PlayerRating = a.PlayerRating;
    m.GamesCompleted = a.GamesCompleted;
    m.Quests = CurrentQuests(a);
    m.TimedChests = ChestSlots(a, iNow);
    // Friends are kept on the device; the server has no list to merge.
    m.Friends = 'n';
    m.PlayerStats = Statistics(a);
    return m.ToPacket();
}

std::string ProfileMessages::SkillCards(const Account& a) {
    std::string out;
    for (const auto& [type, progress] : a.Skills) {
        if (!out.empty()) out.push_back('$');
        // Skill 3 at level 2 with 15 cards, then skill 7 at level 1 with none, gives
        // "3-2-15$7-1-0".
        out += std::to_string(type) + '-' + std::to_string(progress.Level) + '-' + std::to_string(progress.Cards);
    }
    return out;
}

std::string ProfileMessages::EquippedSkills(const Account& a) {
    std::string out;
    for (const auto& [slotKey, type] : a.Loadout) {
        if (!out.empty()) out.push_back('!');
        out += std::to_string(slotKey) + ':' + std::to_string(type);
    }
    return out;
}

std::string ProfileMessages::DailyDeals(const Account& a) {
    std::string out;
    for (const DealOffer& d : a.Deals) {
        if (!out.empty()) out.push_back('$');
        // Seven fields in a fixed order. The texts go in unescaped, so the format relies on them
        // holding neither ':' nor '$'.
        out += d.ID + ':' + d.Slot + ':' + d.ProductName + ':' + std::to_string(d.Cost) + ':' +
               std::to_string(d.Currency) + ':' + std::to_string(d.Quantity) + ':' + (d.Purchased ? "1" : "0");
    }
    return out;
}

std::string ProfileMessages::CurrentQuests(const Account& a) {
    std::string out;
    for (size_t slot = 0; slot < a.Quests.size(); ++slot) {
        // The separator depends on the slot number, not on whether out is empty, because an empty
        // slot must still hold its place. A filled, an empty and a filled slot give
        // "a=2=0--b=1=1"; three empty ones give "--".
        if (slot > 0) out.push_back('-');
        const QuestSlot& q = a.Quests[slot];
        if (q.QuestID.empty()) continue;
        out += q.QuestID + '=' + std::to_string(q.Progress) + '=' + std::to_string(q.Status);
    }
    return out;
}

std::string ProfileMessages::ChestSlots(const Account& a, int64_t iNow) {
    if (a.Chests.empty()) return "n";
    std::string out;
    for (const ChestSlot& c : a.Chests) {
        if (!out.empty()) out.push_back('$');
        // A negative ReadyAt is sent as -1, which stays distinct from the 0 of a time already
        // reached. With iNow 1000, a ReadyAt of 1600 gives 600.
        const int64_t remaining = c.ReadyAt < 0 ? -1 : SecondsLeft(c.ReadyAt, iNow);
        out += c.ChestID + '|' + std::to_string(remaining) + '|' + std::to_string(c.SlotIndex);
    }
    return out;
}

std::string ProfileMessages::Statistics(const Account& a) {
    std::string out;
    // Values carry no key, so the order of Stats is part of the format.
    for (int32_t value : a.Stats) {
        if (!out.empty()) out.push_back('$');
        out += std::to_string(value);
    }
    return out;
}

}  // namespace vornith::server
