/*
 * Applies two server messages to the player's profile: a class confirmation and a player data
 * update. Each handler reads its packet into a message struct, stores the plain values first and
 * then gives the packed list texts to parsers, which fill PlayerData, the quest slots, the deals
 * or the chest map. Hooks are called between these steps, so they see what has been stored up to
 * that point and nothing later. A malformed entry is logged; depending on the list, parsing then
 * goes on or stops.
 */
#include "data/GameManagerProfile.h"

#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "data/PlayerData.h"
#include "data/Skill.h"
#include "net/MsgPacket.h"

namespace vornith {

namespace {

// Reads the parts at kIndexes into the targets at the same places in kValues, so kValues needs at
// least as many entries. With {1, 2} on "a=3=1" split at '=', the targets get 3 and 1. A missing
// part or bad number returns false but can leave earlier targets written, so callers parse into
// locals first.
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

// Values are stored before the later hooks run, so UpdateQuestsTimerText already finds the new
// QuestsSecondsLeft. The class is selected and confirmed before the skill, loadout and deal texts
// are parsed, so those two hooks still meet the previous lists.
void GameManagerProfile::OnClassDataReceived(const MsgPacket& kPacket) {
    const ClassConfirmMessage message = ClassConfirmMessage::Read(kPacket);
    OnClassConfirmStarted();
    StoreClassConfirmValues(message);
    engine::Log("SeasonRemainSeconds = " + std::to_string(PlayerData::SeasonRemainSeconds));
    engine::Log("Connected to instance " + CurrentHost);
    SetNickname(message.Nickname);
    UpdateQuestsTimerText();
    if (!message.FriendToken.empty() && message.FriendToken != "n") {
        SetFriendToken(message.FriendToken);
        engine::Log("Your friend token = " + message.FriendToken);
    }
    engine::Log("OnClassDataReceived ----> " + EnumText(message.HeroClass));
    SelectClass(message.HeroClass);
    OnClassConfirmed(message);
    ParseSkillProducts(message.SkillCards);
    ParseEquippedSkills(message.EquippedSkills);
    ParseDailyDeals(message.DailyDeals);
    OnClassConfirmFinished();
}

void GameManagerProfile::StoreClassConfirmValues(const ClassConfirmMessage& kMessage) {
    CurrentHost = kMessage.CurrentHost;
    IS_PAYER = kMessage.IsPayer;
    PlayerData::QuestsSpecialRewardRequiredPoints = kMessage.QuestsSpecialRewardRequiredPoints;
    PlayerData::QuestsSpecialRewardProductID = kMessage.QuestsSpecialRewardProductID;
    PlayerData::QuestPoints = kMessage.QuestPoints;
    PlayerData::QuestsSecondsLeft = kMessage.QuestsSecondsLeft;
    PlayerData::DoubleGoldSecondsLeft = kMessage.DoubleGoldSecondsLeft;
    PlayerData::ProgressiveRewardSecondsLeft = kMessage.ProgressiveRewardSecondsLeft;
    PlayerData::ProgressiveRewardCurrentIndex = kMessage.ProgressiveRewardCurrentIndex;
    VesionUpgradedNumber = kMessage.VesionUpgradedNumber;
    PlayerData::DealsSecondsLeft = kMessage.DealsSecondsLeft;
    PlayerData::TimedChestSpeedupSeconds = kMessage.TimedChestSpeedupSeconds;
    PlayerData::SeasonRemainSeconds = kMessage.SeasonRemainSeconds;
    PlayerData::SeasonCounter = kMessage.SeasonCounter;
    PlayerData::SeasonCounterPlayer = kMessage.SeasonCounterPlayer;
}

void GameManagerProfile::OnUpdatePlayerData(const MsgPacket& kPacket) {
    const PlayerDataMessage message = PlayerDataMessage::Read(kPacket);
    // Comes before any store, or a foreign packet would overwrite this player's values. The base
    // IsOwnClient returns false, so without an override no update gets past this line.
    if (!IsOwnClient(message.ClientID)) return;
    playerDataReceived = true;
    StorePlayerProgress(message);
    SetPlayerRating(message.PlayerRating);
    ParseQuests(message.Quests);
    ParseTimedChests(message.TimedChests);
    ParseFriends(message.Friends);
    RefreshCurrencyDisplays();
    ParsePlayerStats(message.PlayerStats);
    // Level 9 does not qualify, level 10 does. The test runs on every update, so the hook is
    // called again with each packet once the level is reached.
    if (PlayerData::PlayerLevel > 9) AchievementCompleted("achievement_vornith");
    OnPlayerDataApplied();
}

void GameManagerProfile::StorePlayerProgress(const PlayerDataMessage& kMessage) {
    PlayerData::PlayerLevel = kMessage.PlayerLevel;
    PlayerData::PlayerExp = kMessage.PlayerExp;
    engine::Log("PLAYER LEVEL --> " + std::to_string(PlayerData::PlayerLevel) + " exp " +
            std::to_string(PlayerData::PlayerExp) + "/" + std::to_string(PlayerData::PlayerExpNext()));
    PlayerData::SoftCurrency = kMessage.SoftCurrency;
    PlayerData::HardCurrency = kMessage.HardCurrency;
    // A short field locks the classes it does not name.
    const auto unlocked = [&](size_t iIndex) {
        // The size test comes first so that a short text is not read past its end. "101" unlocks
        // shaman and warlock; priest has a '0', and sorcerer's index 3 does not exist.
        return iIndex < kMessage.ClassUnlocks.size() && kMessage.ClassUnlocks[iIndex] == '1';
    };
    PlayerData::UnlockedShaman = unlocked(0);
    PlayerData::UnlockedPriest = unlocked(1);
    PlayerData::UnlockedWarlock = unlocked(2);
    PlayerData::UnlockedSorcerer = unlocked(3);
    PlayerData::GamesCompleted = kMessage.GamesCompleted;
}

void GameManagerProfile::ParseSkillProducts(std::string_view strText) {
    if (strText.empty()) {
        engine::Log("skill products are null");
        return;
    }
    engine::Log("ParseSkillProducts --> " + std::string(strText));
    for (const std::string_view entry : wire::Split(strText, '$')) {
        if (entry.empty()) continue;
        int32_t type = 0;
        int32_t level = 0;
        int32_t cards = 0;
        // "7-2-30" gives type 7, level 2 and 30 cards. A bad entry costs only itself; the loop
        // goes on with the next.
        if (!ParseInts(wire::Split(entry, '-'), {0, 1, 2}, {&type, &level, &cards})) {
            engine::LogWarning("could not parse skill product " + std::string(entry));
            continue;
        }
        Skill::SetSkillLevelAndExp(static_cast<Skill::SkillTypes>(type), level, cards);
    }
}

// Nothing is cleared first, so slots the text does not name keep their skill. "203:17" puts skill
// type 17 under key 203, which is slot 3 of class number 2.
void GameManagerProfile::ParseEquippedSkills(std::string_view strText) {
    engine::Log("ParseEquippedSkills ---> " + std::string(strText));
    PlayerData* player = PlayerData::Instance();
    if (!player) return;
    for (const std::string_view entry : wire::Split(strText, '!')) {
        if (entry.empty()) continue;
        int32_t slotKey = 0;
        int32_t type = 0;
        if (!ParseInts(wire::Split(entry, ':'), {0, 1}, {&slotKey, &type})) {
            engine::LogWarning("could not parse equipped skill " + std::string(entry));
            continue;
        }
        // Negative numbers are skipped without a warning, so "203:-1" leaves slot 203 as it was
        // rather than emptying it.
        if (slotKey < 0 || type < 0) continue;
        // An unknown skill is logged by the look-up and leaves the slot as it was.
        if (const Skill* skill = GetSkill(static_cast<Skill::SkillTypes>(type)))
            player->SetEquippedSkill(slotKey, skill);
    }
}

void GameManagerProfile::ParseDailyDeals(std::string_view strText) {
    // Returning before the clear keeps the current deals when the text is empty.
    if (strText.empty()) {
        engine::Log("deals are null");
        return;
    }
    m_kDeals.clear();
    for (const std::string_view entry : wire::Split(strText, '$')) {
        if (entry.empty()) continue;
        const std::vector<std::string_view> parts = wire::Split(entry, ':');
        DailyDealData deal;
        // The size test covers the parts read below without a check of their own.
        // "d1:s2:gem:50:1:3:0" is deal d1 in slot s2: product gem, cost 50 in hard currency,
        // quantity 3, not purchased.
        if (parts.size() < 7 || !ParseInts(parts, {3, 5}, {&deal.DealCost, &deal.DealQuantity})) {
            engine::LogWarning("could not parse deal " + std::string(entry));
            continue;
        }
        deal.ID = parts[0];
        deal.Slot = parts[1];
        deal.DealProductID = parts[2];
        deal.DealCurrencyType = parts[4] == "1" ? CurrencyTypes::Hard : CurrencyTypes::Soft;
        deal.IsPurchased = parts[6] == "1";
        m_kDeals.insert_or_assign(deal.Slot, std::move(deal));
    }
}

void GameManagerProfile::ParseQuests(std::string_view strText) {
    engine::Log("QUESTS : " + std::string(strText));
    const std::vector<std::string_view> entries = wire::Split(strText, '-');
    // Entries beyond the three quest slots have nowhere to go.
    for (size_t slot = 0; slot < entries.size() && slot < m_aCurrentQuests.size(); ++slot) {
        if (entries[slot].empty()) continue;
        const std::vector<std::string_view> parts = wire::Split(entries[slot], '=');
        int32_t progress = 0;
        int32_t status = 0;
        if (!ParseInts(parts, {1, 2}, {&progress, &status})) {
            engine::LogWarning("could not parse quest " + std::string(entries[slot]));
            continue;
        }
        Quest& quest = m_aCurrentQuests[slot];
        quest.Progress = progress;
        quest.Status = status;
        // Holds the address of the quest record, not a copy, so the record has to outlive its use
        // in this slot.
        quest.Data = &GetQuestData(parts[0]);
    }
}

void GameManagerProfile::ParseTimedChests(std::string_view strText) {
    if (strText == "n") {
        engine::Log("no chests");
        m_kTimedChestsInSlots.clear();
        RefreshTimedChests();
        return;
    }
    engine::Log("timed chests = " + std::string(strText));
    for (const std::string_view entry : wire::Split(strText, '$')) {
        const std::vector<std::string_view> parts = wire::Split(entry, '|');
        int32_t seconds = 0;
        int32_t slot = 0;
        // Unlike the other entry lists, this one stops at the first bad entry. Chests read before
        // it stay updated, and the refresh below still runs.
        if (!ParseInts(parts, {1, 2}, {&seconds, &slot})) {
            engine::LogError("could not parse timed chests! entry \"" + std::string(entry) +
                     "\" is not kind|seconds|slot with whole numbers");
            break;
        }
        // The look-up adds an empty pointer for a new slot, which the code below fills through the
        // reference. Parsing comes first so that a bad entry creates no slot.
        std::shared_ptr<TimedChest>& chest = m_kTimedChestsInSlots[slot];
        if (chest) {
            chest->RemainingTimeSeconds = seconds;
        } else {
            chest = std::make_shared<TimedChest>(std::string(parts[0]), seconds, slot);
        }
    }
    RefreshTimedChests();
}

void GameManagerProfile::ParsePlayerStats(std::string_view strText) {
    engine::Log("player stats = " + std::string(strText));
    static constexpr std::array<int32_t*, 8> kStats{
        &PlayerData::TotalKills,
        &PlayerData::TotalWins,
        &PlayerData::TotalLosses,
        &PlayerData::PerfectWins,
        &PlayerData::ChestsOpened,
        &PlayerData::TotalGold,
        &PlayerData::TotalFriendGamesPlayed,
        &PlayerData::LifetimeTrophies,
    };
    const std::vector<std::string_view> parts = wire::Split(strText, '$');
    // Each value is stored as soon as it parses, so a failure keeps the ones before it. "5$3$x"
    // sets TotalKills to 5 and TotalWins to 3, reports value 3 and leaves the other six alone.
    for (size_t i = 0; i < kStats.size(); ++i) {
        int32_t value = 0;
        if (i >= parts.size()) {
            engine::LogError("could not parse player stats! value " + std::to_string(i + 1) + " of 8 is missing");
            return;
        }
        if (!wire::ParseInt(parts[i], value)) {
            engine::LogError("could not parse player stats! value " + std::to_string(i + 1) + " \"" + std::string(parts[i]) +
                     "\" is not a whole number");
            return;
        }
        *kStats[i] = value;
    }
}

}  // namespace vornith
