#include "server/ProfileMessages.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "server/TextRules.h"

namespace vornith::server {

namespace {

using T = MsgPacket::MsgTypes;

int64_t SecondsLeft(int64_t iAt, int64_t iNow) { return std::max<int64_t>(0, iAt - iNow); }

// Joins fields with the packet delimiter.
class Fields {
public:
    template <typename V>
    Fields& operator<<(const V& value) {
        if (!m_bFirst) m_strText.push_back(MsgPacket::FIELDS_DELIM);
        m_bFirst = false;
        if constexpr (std::is_convertible_v<V, std::string_view>) {
            m_strText.append(std::string_view(value));
        } else {
            m_strText += std::to_string(value);
        }
        return *this;
    }
    std::string Take() { return std::move(m_strText); }

private:
    std::string m_strText;
    bool m_bFirst = true;
};

}  // namespace

MsgPacket ProfileMessages::ClassConfirm(int32_t iConnectionID, const Account& a, const SeasonState& season,
                                        const std::string& strInstanceName, int64_t iNow) {
    Fields f;
    f << iConnectionID << text::ToWireAscii(a.Nickname) << a.FriendToken << a.HeroClass << strInstanceName
      << (a.IsPayer ? 1 : 0) << a.QuestsSpecialRewardRequiredPoints << a.QuestsSpecialRewardProductID << a.QuestPoints
      << SecondsLeft(a.QuestsRefreshAt, iNow) << SecondsLeft(a.DoubleGoldUntil, iNow)
      << SecondsLeft(a.ProgressiveRewardAt, iNow) << a.ProgressiveRewardCurrentIndex << SkillCards(a)
      << EquippedSkills(a)
      << DailyDeals(a)
      // What's-new number: only 16 opens the popup, and this server has no release notes to show.
      << 0 << SecondsLeft(a.DealsRefreshAt, iNow) << SecondsLeft(a.TimedChestSpeedupAt, iNow)
      << SecondsLeft(season.EndsAt, iNow) << season.Counter << a.SeasonCounterPlayer;
    return MsgPacket(T::CLASS_CONFIRM, f.Take());
}

MsgPacket ProfileMessages::UpdatePlayerData(int32_t iConnectionID, const Account& a, int64_t iNow) {
    std::string unlocks;
    for (bool unlocked : a.Unlocks) unlocks.push_back(unlocked ? '1' : '0');
    Fields f;
    f << iConnectionID << a.PlayerLevel << a.PlayerExp << a.SoftCurrency << a.HardCurrency << unlocks << a.PlayerRating
      << a.GamesCompleted << CurrentQuests(a)
      << ChestSlots(a, iNow)
      // Friends are kept on the device; the server has no list to merge.
      << "n" << Statistics(a);
    return MsgPacket(T::UPDATE_PLAYER_DATA, f.Take());
}

std::string ProfileMessages::SkillCards(const Account& a) {
    std::string out;
    for (const auto& [type, progress] : a.Skills) {
        if (!out.empty()) out.push_back('$');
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
        out += d.ID + ':' + d.Slot + ':' + d.ProductName + ':' + std::to_string(d.Cost) + ':' +
               std::to_string(d.Currency) + ':' + std::to_string(d.Quantity) + ':' + (d.Purchased ? "1" : "0");
    }
    return out;
}

std::string ProfileMessages::CurrentQuests(const Account& a) {
    std::string out;
    for (size_t slot = 0; slot < a.Quests.size(); ++slot) {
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
        const int64_t remaining = c.ReadyAt < 0 ? -1 : SecondsLeft(c.ReadyAt, iNow);
        out += c.ChestID + '|' + std::to_string(remaining) + '|' + std::to_string(c.SlotIndex);
    }
    return out;
}

std::string ProfileMessages::Statistics(const Account& a) {
    std::string out;
    for (int32_t value : a.Stats) {
        if (!out.empty()) out.push_back('$');
        out += std::to_string(value);
    }
    return out;
}

}  // namespace vornith::server
