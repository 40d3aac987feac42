/*
 * Turns the numbered fields of two packets into named struct members. The field numbers are the
 * wire layout, so they must change together with the sender. List fields stay packed text here and
 * are split later by the code that applies the message.
 */
#include "data/ProfileMessages.h"

#include "net/MsgPacket.h"

namespace vornith {

ClassConfirmMessage ClassConfirmMessage::Read(const MsgPacket& kPacket) {
    ClassConfirmMessage m;
    m.ClientID = kPacket.GetInt(0);
    m.Nickname = kPacket.GetField(1);
    m.FriendToken = kPacket.GetField(2);
    // A class number that is not known arrives as NO_CLASS, so the raw number goes no further.
    m.HeroClass = HeroClassFromInt(kPacket.GetInt(3));
    m.CurrentHost = kPacket.GetField(4);
    // Any positive number marks a payer; 0 and negative numbers do not.
    m.IsPayer = kPacket.GetInt(5) > 0;
    m.QuestsSpecialRewardRequiredPoints = kPacket.GetInt(6);
    m.QuestsSpecialRewardProductID = kPacket.GetField(7);
    m.QuestPoints = kPacket.GetInt(8);
    m.QuestsSecondsLeft = kPacket.GetInt(9);
    m.DoubleGoldSecondsLeft = kPacket.GetInt(10);
    m.ProgressiveRewardSecondsLeft = kPacket.GetInt(11);
    m.ProgressiveRewardCurrentIndex = kPacket.GetInt(12);
    m.SkillCards = kPacket.GetField(13);
    m.EquippedSkills = kPacket.GetField(14);
    m.DailyDeals = kPacket.GetField(15);
    m.VesionUpgradedNumber = kPacket.GetInt(16);
    m.DealsSecondsLeft = kPacket.GetInt(17);
    m.TimedChestSpeedupSeconds = kPacket.GetInt(18);
    m.SeasonRemainSeconds = kPacket.GetInt(19);
    m.SeasonCounter = kPacket.GetInt(20);
    m.SeasonCounterPlayer = kPacket.GetInt(21);
    return m;
}

// Field 0 names the client the update belongs to, and the handler compares it before using the
// rest. The remaining numbering is separate from that of the class confirmation.
PlayerDataMessage PlayerDataMessage::Read(const MsgPacket& kPacket) {
    PlayerDataMessage m;
    m.ClientID = kPacket.GetInt(0);
    m.PlayerLevel = kPacket.GetInt(1);
    m.PlayerExp = kPacket.GetInt(2);
    m.SoftCurrency = kPacket.GetInt(3);
    m.HardCurrency = kPacket.GetInt(4);
    m.ClassUnlocks = kPacket.GetField(5);
    m.PlayerRating = kPacket.GetInt(6);
    m.GamesCompleted = kPacket.GetInt(7);
    m.Quests = kPacket.GetField(8);
    m.TimedChests = kPacket.GetField(9);
    m.Friends = kPacket.GetField(10);
    m.PlayerStats = kPacket.GetField(11);
    return m;
}

}  // namespace vornith
