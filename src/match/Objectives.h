#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "match/MatchEvents.h"
#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "objectives/Bonus.h"
#include "objectives/ObjectiveField.h"
#include "session/Session.h"

namespace vornith {

class Match;
class Hero;

// Bonuses and the flag of a match: where the server places bonuses, what this client's heroes touch, and who got
// a bonus, took, lost or captured the flag, as the server says. Touches are reported only for the local hero and
// the bots this client drives; the outcome is always the server's. Part of the match subsystem, which owns it.
class Objectives : public ObjectiveField {
public:
    static constexpr std::string_view BONUS_POS_PREFIX = "BonusPos_";
    static constexpr float CAPTURE_FX_HEIGHT = 0.5f;
    static constexpr const char* FLAG_TAKEN = "flag_taken";
    static constexpr const char* FLAG_CAPTURED = "flag_captured";
    static constexpr const char* FLAG_RESPAWN = "flag_respawn";
    static constexpr std::string_view BONUS_EFFECT = "Bonus";
    static constexpr std::string_view CAPTURE_EFFECT = "FlagCaptureFx";
    static constexpr float FLAG_RESPAWN_VOLUME = 0.5f;
    // The notices' colours: a hero of the local team, any other hero, and the flag.
    static constexpr std::string_view FRIEND_TEXT_COLOR = "#33d9f2";
    static constexpr std::string_view ENEMY_TEXT_COLOR = "#f23333";
    static constexpr std::string_view FLAG_NOTICE_COLOR = "#ffe27a";

    Objectives(engine::Component& kOwner, Session& kSession, Match& kMatch, MatchEvents& kEvents);
    Objectives(const Objectives&) = delete;
    Objectives& operator=(const Objectives&) = delete;

    // Bonuses.
    void OnBonusSpawned(const MsgPacket& kPacket);
    // A known id is ignored; bInstant changes nothing.
    void SpawnBonus(BonusTypes eType, int iPosition, int iBonusID, bool bInstant);
    void OnBonusCollected(const MsgPacket& kPacket);
    // Every live bonus goes; at every stage clear.
    void ClearBonuses();

    // Flags.
    void OnFlagTaken(const MsgPacket& kPacket);
    void OnFlagCaptured(const MsgPacket& kPacket);
    void OnFlagDropped(const MsgPacket& kPacket);
    void OnFlagRespawn(const MsgPacket& kPacket);
    // The match has started: the centre flag and the map's bases report to this match.
    void OnMatchStarted();

    // ObjectiveField: the reports are queued, and only sent with a connected connection.
    bool ReportsFor(const Hero& kHero) const override;
    void SendBonusCollect(Bonus& kBonus, Hero& kHero) override;
    void SendFlagTaken(int iHeroID) override;
    void SendFlagCaptured(int iHeroID) override;

    // The live bonuses of the match by id.
    std::map<int, engine::Handle<Bonus>> m_kBonuses;

private:
    engine::GameObject* CenterFlag() const;
    // The nickname in the colour of its side, as seen from the local hero.
    std::string ColoredName(const Hero& kHero) const;
    void PlaySound(std::string_view strName, float fVolume = 1.0f) const;
    void SendToServer(MsgPacket::MsgTypes eType, const std::string& strPayload) const;

    engine::Component& m_kOwner;
    Session& m_kSession;
    Match& m_kMatch;
    MatchEvents& m_kEvents;
};

}  // namespace vornith
