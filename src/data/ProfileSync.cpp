/*
 * Keeps a player's profile in step with the server by applying two messages to the profile, the
 * game data and the chest map. Both handlers decode the packet, store its plain values and then
 * parse its packed lists, calling the events object in between for effects outside the profile.
 * The order matters, because an event sees only what has been stored before it. Lists differ in
 * how they treat gaps and errors: skills, loadout and chests are merged into what is there, deals
 * are replaced, and quests go by position.
 */
#include "data/ProfileSync.h"

#include <array>
#include <vector>

#include "data/PlayerData.h"
#include "data/Skill.h"
#include "engine/core/Log.h"
#include "net/MsgPacket.h"
#include "net/WireText.h"

namespace vornith {

namespace {

// Walks both lists in step, so kValues must not be shorter than kIndexes. It stops at the first
// missing part or bad number, and targets before that one are already written by then.
bool ParseInts(const std::vector<std::string_view>& kParts, std::initializer_list<size_t> kIndexes,
               std::initializer_list<int32_t*> kValues) {
    auto value = kValues.begin();
    for (const size_t index : kIndexes) {
        if (index >= kParts.size() || !wire::ParseInt(kParts[index], **value)) return false;
        ++value;
    }
    return true;
}

}  // namespace

// ProfileEvents is abstract, so m_kEvents can only refer to the caller's object, which has to
// outlive this one.
ProfileSync::ProfileSync(GameData& kData, ProfileEvents& kEvents) : m_kData(kData), m_kEvents(kEvents) {}

// OnClassConfirmStarted runs while the old values are still in place; the events after it find the
// new ones. The three list texts are parsed last but for OnClassConfirmFinished, which can
// therefore use the new skills, loadout and deals.
void ProfileSync::OnClassDataReceived(const MsgPacket& kPacket) {
    const ClassConfirmMessage message = ClassConfirmMessage::Read(kPacket);
    m_kEvents.OnClassConfirmStarted();
    StoreClassConfirmValues(message);
    engine::Log("SeasonRemainSeconds = " + std::to_string(m_kPlayer.SeasonRemainSeconds));
    engine::Log("Connected to instance " + CurrentHost);
    m_kEvents.SetNickname(message.Nickname);
    m_kEvents.UpdateQuestsTimerText();
    if (!message.FriendToken.empty() && message.FriendToken != "n") {
        m_kEvents.SetFriendToken(message.FriendToken);
        engine::Log("Your friend token = " + message.FriendToken);
    }
    engine::Log("OnClassDataReceived ----> " + EnumText(message.HeroClass));
    m_kEvents.SelectClass(message.HeroClass);
    m_kEvents.OnClassConfirmed(message);
    ParseSkillProducts(message.SkillCards);
    ParseEquippedSkills(message.EquippedSkills);
    ParseDailyDeals(message.DailyDeals);
    m_kEvents.OnClassConfirmFinished();
}

void ProfileSync::StoreClassConfirmValues(const ClassConfirmMessage& kMessage) {
    CurrentHost = kMessage.CurrentHost;
    IS_PAYER = kMessage.IsPayer;
    m_kPlayer.QuestsSpecialRewardRequiredPoints = kMessage.QuestsSpecialRewardRequiredPoints;
    m_kPlayer.QuestsSpecialRewardProductID = kMessage.QuestsSpecialRewardProductID;
    m_kPlayer.QuestPoints = kMessage.QuestPoints;
    m_kPlayer.QuestsSecondsLeft = kMessage.QuestsSecondsLeft;
    m_kPlayer.DoubleGoldSecondsLeft = kMessage.DoubleGoldSecondsLeft;
    m_kPlayer.ProgressiveRewardSecondsLeft = kMessage.ProgressiveRewardSecondsLeft;
    m_kPlayer.ProgressiveRewardCurrentIndex = kMessage.ProgressiveRewardCurrentIndex;
    VesionUpgradedNumber = kMessage.VesionUpgradedNumber;
    m_kPlayer.DealsSecondsLeft = kMessage.DealsSecondsLeft;
    m_kPlayer.TimedChestSpeedupSeconds = kMessage.TimedChestSpeedupSeconds;
    m_kPlayer.SeasonRemainSeconds = kMessage.SeasonRemainSeconds;
    m_kPlayer.SeasonCounter = kMessage.SeasonCounter;
    m_kPlayer.SeasonCounterPlayer = kMessage.SeasonCounterPlayer;
}

void ProfileSync::OnUpdatePlayerData(const MsgPacket& kPacket) {
    const PlayerDataMessage message = PlayerDataMessage::Read(kPacket);
    // Checked before any store, since from here on the packet's values replace level, balances,
    // quests and statistics.
    if (!m_kEvents.IsOwnClient(message.ClientID)) return;
    playerDataReceived = true;
    StorePlayerProgress(message);
    m_kEvents.SetPlayerRating(message.PlayerRating);
    ParseQuests(message.Quests);
    ParseTimedChests(message.TimedChests);
    m_kEvents.ParseFriends(message.Friends);
    // Follows StorePlayerProgress so that the displays pick up the new balances. The statistics
    // are not parsed yet at this point.
    m_kEvents.RefreshCurrencyDisplays();
    ParsePlayerStats(message.PlayerStats);
    // Holds from level 10 on and is tested on every update, so the event repeats.
    if (m_kPlayer.PlayerLevel > 9) m_kEvents.AchievementCompleted("achievement_vornith");
    m_kEvents.OnPlayerDataApplied();
}

void ProfileSync::StorePlayerProgress(const PlayerDataMessage& kMessage) {
    m_kPlayer.PlayerLevel = kMessage.PlayerLevel;
    m_kPlayer.PlayerExp = kMessage.PlayerExp;
    // PlayerExpNext multiplies the stored level by the "xprate" configuration, so the level has to
    // be set before this line. With a rate of 200 and level 5, the text ends in "/1000".
    engine::Log("PLAYER LEVEL --> " + std::to_string(m_kPlayer.PlayerLevel) + " exp " +
                std::to_string(m_kPlayer.PlayerExp) + "/" + std::to_string(m_kPlayer.PlayerExpNext(m_kData)));
    m_kPlayer.SoftCurrency = kMessage.SoftCurrency;
    m_kPlayer.HardCurrency = kMessage.HardCurrency;
    // A short field locks the classes it does not name.
    const auto unlocked = [&](size_t iIndex) {
        // A '1' at the index unlocks; "01" opens priest alone, since indexes 2 and 3 lie past the
        // end.
        return iIndex < kMessage.ClassUnlocks.size() && kMessage.ClassUnlocks[iIndex] == '1';
    };
    m_kPlayer.UnlockedShaman = unlocked(0);
    m_kPlayer.UnlockedPriest = unlocked(1);
    m_kPlayer.UnlockedWarlock = unlocked(2);
    m_kPlayer.UnlockedSorcerer = unlocked(3);
    m_kPlayer.GamesCompleted = kMessage.GamesCompleted;
}

void ProfileSync::ParseSkillProducts(std::string_view strText) {
    if (strText.empty()) {
        engine::Log("skill products are null");
        return;
    }
    engine::Log("ParseSkillProducts --> " + std::string(strText));
    for (const std::string_view entry : wire::Split(strText, '$')) {
        // Empty pieces, such as one after a closing '$', are passed over without a warning.
        if (entry.empty()) continue;
        int32_t type = 0;
        int32_t level = 0;
        int32_t cards = 0;
        if (!ParseInts(wire::Split(entry, '-'), {0, 1, 2}, {&type, &level, &cards})) {
            engine::LogWarning("could not parse skill product " + std::string(entry));
            continue;
        }
        Skill::SetSkillLevelAndExp(m_kPlayer, static_cast<Skill::SkillTypes>(type), level, cards);
    }
}

void ProfileSync::ParseEquippedSkills(std::string_view strText) {
    engine::Log("ParseEquippedSkills ---> " + std::string(strText));
    for (const std::string_view entry : wire::Split(strText, '!')) {
        if (entry.empty()) continue;
        int32_t slotKey = 0;
        int32_t type = 0;
        if (!ParseInts(wire::Split(entry, ':'), {0, 1}, {&slotKey, &type})) {
            engine::LogWarning("could not parse equipped skill " + std::string(entry));
            continue;
        }
        // A negative type does not empty the slot; the entry is dropped silently and the old skill
        // stays.
        if (slotKey < 0 || type < 0) continue;
        // An unknown skill is logged by the look-up and leaves the slot as it was.
        if (const Skill* skill = m_kData.GetSkill(static_cast<Skill::SkillTypes>(type)))
            m_kPlayer.SetEquippedSkill(slotKey, skill);
    }
}

void ProfileSync::ParseDailyDeals(std::string_view strText) {
    if (strText.empty()) {
        engine::Log("deals are null");
        return;
    }
    // Taken by reference, so clearing and filling work directly on the map that DailyDeals()
    // returns. An empty text has returned above and keeps the old deals.
    std::map<std::string, DailyDealData, std::less<>>& deals = m_kData.DailyDeals();
    deals.clear();
    for (const std::string_view entry : wire::Split(strText, '$')) {
        if (entry.empty()) continue;
        const std::vector<std::string_view> parts = wire::Split(entry, ':');
        DailyDealData deal;
        // ParseInts checks only parts 3 and 5; the size test is what allows parts 0, 1, 2, 4 and 6
        // to be read below.
        if (parts.size() < 7 || !ParseInts(parts, {3, 5}, {&deal.DealCost, &deal.DealQuantity})) {
            engine::LogWarning("could not parse deal " + std::string(entry));
            continue;
        }
        deal.ID = parts[0];
        deal.Slot = parts[1];
        deal.DealProductID = parts[2];
        deal.DealCurrencyType = parts[4] == "1" ? CurrencyTypes::Hard : CurrencyTypes::Soft;
        deal.IsPurchased = parts[6] == "1";
        // The slot is the key, so a later deal for the same slot replaces an earlier one.
        deals.insert_or_assign(deal.Slot, std::move(deal));
    }
}

void ProfileSync::ParseQuests(std::string_view strText) {
    engine::Log("QUESTS : " + std::string(strText));
    const std::vector<std::string_view> entries = wire::Split(strText, '-');
    // Entries beyond the three quest slots have nowhere to go.
    for (size_t slot = 0; slot < entries.size() && slot < m_kData.GetQuests().size(); ++slot) {
        // An empty entry still uses up its position: its slot keeps the old quest and the next
        // entry goes to the next slot.
        if (entries[slot].empty()) continue;
        const std::vector<std::string_view> parts = wire::Split(entries[slot], '=');
        int32_t progress = 0;
        int32_t status = 0;
        // Parsed into locals before the slot is touched, so a bad entry leaves the old quest
        // whole. "a=3=1" is quest a with progress 3 and status 1.
        if (!ParseInts(parts, {1, 2}, {&progress, &status})) {
            engine::LogWarning("could not parse quest " + std::string(entries[slot]));
            continue;
        }
        Quest& quest = m_kData.GetQuests()[slot];
        quest.Progress = progress;
        quest.Status = status;
        // Points at the record inside the game data, so that record must stay in place while the
        // quest refers to it.
        quest.Data = &m_kData.GetQuestData(parts[0]);
    }
}

// Slots missing from the list keep their chests; only "n" removes chests here.
void ProfileSync::ParseTimedChests(std::string_view strText) {
    if (strText == "n") {
        engine::Log("no chests");
        m_kTimedChestsInSlots.clear();
        m_kEvents.RefreshTimedChests();
        return;
    }
    engine::Log("timed chests = " + std::string(strText));
    for (const std::string_view entry : wire::Split(strText, '$')) {
        const std::vector<std::string_view> parts = wire::Split(entry, '|');
        int32_t seconds = 0;
        int32_t slot = 0;
        // A bad or empty entry ends the loop, so entries after it are not applied, while those
        // before it stay.
        if (!ParseInts(parts, {1, 2}, {&seconds, &slot})) {
            engine::LogError("could not parse timed chests! entry \"" + std::string(entry) +
                             "\" is not kind|seconds|slot with whole numbers");
            break;
        }
        std::shared_ptr<TimedChest>& chest = m_kTimedChestsInSlots[slot];
        // A chest already in the slot is changed in place, so other holders of the pointer see the
        // new time. Its kind stays, whatever the entry says.
        if (chest) {
            chest->RemainingTimeSeconds = seconds;
        } else {
            chest = std::make_shared<TimedChest>(std::string(parts[0]), seconds, slot);
        }
    }
    m_kEvents.RefreshTimedChests();
}

void ProfileSync::ParsePlayerStats(std::string_view strText) {
    engine::Log("player stats = " + std::string(strText));
    const std::array<int32_t*, 8> stats{
        &m_kPlayer.TotalKills,
        &m_kPlayer.TotalWins,
        &m_kPlayer.TotalLosses,
        &m_kPlayer.PerfectWins,
        &m_kPlayer.ChestsOpened,
        &m_kPlayer.TotalGold,
        &m_kPlayer.TotalFriendGamesPlayed,
        &m_kPlayer.LifetimeTrophies,
    };
    const std::vector<std::string_view> parts = wire::Split(strText, '$');
    // The position in the text picks the field, so the array order must match the wire. Storing
    // goes value by value: if the fourth is missing, the first three are already new and the last
    // five stay old. Values past the eighth are ignored.
    for (size_t i = 0; i < stats.size(); ++i) {
        int32_t value = 0;
        if (i >= parts.size()) {
            engine::LogError("could not parse player stats! value " + std::to_string(i + 1) + " of 8 is missing");
            return;
        }
        if (!wire::ParseInt(parts[i], value)) {
            engine::LogError("could not parse player stats! value " + std::to_string(i + 1) + " \"" +
                             std::string(parts[i]) + "\" is not a whole number");
            return;
        }
        *stats[i] = value;
    }
}

}  // namespace vornith
