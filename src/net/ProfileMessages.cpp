#include "net/ProfileMessages.h"

#include <string_view>

namespace vornith {

namespace {

// The wire order of each message, written once: reading and writing both walk it.
template <typename M, typename Visit>
void ClassConfirmFields(M& m, Visit&& visit) {
    visit(m.ClientID);
    visit(m.Nickname);
    visit(m.FriendToken);
    visit(m.HeroClass);
    visit(m.CurrentHost);
    visit(m.IsPayer);
    visit(m.QuestsSpecialRewardRequiredPoints);
    visit(m.QuestsSpecialRewardProductID);
    visit(m.QuestPoints);
    visit(m.QuestsSecondsLeft);
    visit(m.DoubleGoldSecondsLeft);
    visit(m.ProgressiveRewardSecondsLeft);
    visit(m.ProgressiveRewardCurrentIndex);
    visit(m.SkillCards);
    visit(m.EquippedSkills);
    visit(m.DailyDeals);
    visit(m.VesionUpgradedNumber);
    visit(m.DealsSecondsLeft);
    visit(m.TimedChestSpeedupSeconds);
    visit(m.SeasonRemainSeconds);
    visit(m.SeasonCounter);
    visit(m.SeasonCounterPlayer);
}

template <typename M, typename Visit>
void PlayerDataFields(M& m, Visit&& visit) {
    visit(m.ClientID);
    visit(m.PlayerLevel);
    visit(m.PlayerExp);
    visit(m.SoftCurrency);
    visit(m.HardCurrency);
    visit(m.ClassUnlocks);
    visit(m.PlayerRating);
    visit(m.GamesCompleted);
    visit(m.Quests);
    visit(m.TimedChests);
    visit(m.Friends);
    visit(m.PlayerStats);
}

// Takes the fields in order; missing or unparsable ones read as 0, false or empty.
class FieldReader {
public:
    explicit FieldReader(const MsgPacket& kPacket) : m_pPacket(kPacket) {}

    void operator()(int32_t& iValue) { iValue = m_pPacket.GetInt(m_iIndex++); }
    void operator()(bool& bValue) { bValue = m_pPacket.GetInt(m_iIndex++) > 0; }
    void operator()(std::string& strValue) { strValue = m_pPacket.GetField(m_iIndex++); }
    void operator()(HeroClasses& eValue) { eValue = HeroClassFromInt(m_pPacket.GetInt(m_iIndex++)); }

private:
    const MsgPacket& m_pPacket;
    int m_iIndex = 0;
};

// Joins the fields with the packet delimiter: numbers in plain decimal, flags as 1 or 0.
class FieldWriter {
public:
    void operator()(int32_t iValue) { Append(std::to_string(iValue)); }
    void operator()(bool bValue) { Append(bValue ? "1" : "0"); }
    void operator()(const std::string& strValue) { Append(strValue); }
    void operator()(HeroClasses eValue) { (*this)(static_cast<int32_t>(eValue)); }

    MsgPacket ToPacket(MsgPacket::MsgTypes eType) {
        // A payload ending with the delimiter loses two characters when read, so trailing empty fields are left
        // off: a missing field reads as empty.
        while (!m_strPayload.empty() && m_strPayload.back() == MsgPacket::FIELDS_DELIM) m_strPayload.pop_back();
        return MsgPacket(eType, std::move(m_strPayload));
    }

private:
    void Append(std::string_view strField) {
        if (!m_bFirst) m_strPayload.push_back(MsgPacket::FIELDS_DELIM);
        m_bFirst = false;
        m_strPayload.append(strField);
    }

    std::string m_strPayload;
    bool m_bFirst = true;
};

}  // namespace

ClassConfirmMessage ClassConfirmMessage::Read(const MsgPacket& kPacket) {
    ClassConfirmMessage m;
    ClassConfirmFields(m, FieldReader(kPacket));
    return m;
}

MsgPacket ClassConfirmMessage::ToPacket() const {
    FieldWriter writer;
    ClassConfirmFields(*this, writer);
    return writer.ToPacket(MsgPacket::MsgTypes::CLASS_CONFIRM);
}

PlayerDataMessage PlayerDataMessage::Read(const MsgPacket& kPacket) {
    PlayerDataMessage m;
    PlayerDataFields(m, FieldReader(kPacket));
    return m;
}

MsgPacket PlayerDataMessage::ToPacket() const {
    FieldWriter writer;
    PlayerDataFields(*this, writer);
    return writer.ToPacket(MsgPacket::MsgTypes::UPDATE_PLAYER_DATA);
}

}  // namespace vornith
