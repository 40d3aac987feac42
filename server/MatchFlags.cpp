/*
 * Keeps the single flag as a small state machine: Hidden, AtCentre, Carried and back to Hidden.
 * Accepted touches and captures, lost carriers and the timer move it on, and players are told of
 * each change. Match passes every death and departure to OnLost and calls Tick to bring the flag
 * back.
 */
#include "server/MatchFlags.h"

#include "net/WireText.h"
#include "server/ObjectiveMessages.h"

namespace vornith::server {

// The map is tested before its HasFlags is read, so m_bInPlay also guarantees a map; the later
// uses of m_pMap rely on that.
MatchFlags::MatchFlags(const ObjectiveRoom& kRoom, const MapRecord* pMap, bool bInPlay)
    : m_kRoom(kRoom), m_pMap(pMap), m_bInPlay(bInPlay && pMap && pMap->HasFlags) {}

void MatchFlags::Start() {
    // The clients hide the centre flag when the match starts; only this shows it.
    if (m_bInPlay) Respawn();
}

const char* MatchFlags::OnTaken(int32_t iSender, const MsgPacket& kPacket) {
    const std::string& strHero = kPacket.GetField(1);

    if (!m_bInPlay) return "no flag in this match";
    int32_t heroID = 0;
    if (!wire::ParseInt(strHero, heroID)) return "malformed flag touch";
    // Refused without a respawn message, since that would show a flag at the centre while it is
    // carried or hidden.
    if (m_eState != FlagStates::AtCentre) return "the flag is not at the centre";
    MatchHero* hero = m_kRoom.Find(heroID);
    const char* why = m_kRoom.CheckToucher(iSender, hero);
    if (!why && !m_kRoom.IsNear(*hero, m_pMap->CenterFlag)) why = "too far from the flag";
    if (why) {
        // The sender's client hid the flag when its hero touched it; only this shows it again.
        m_kRoom.SendTo(iSender, ObjectiveMessages::FlagRespawn());
        return why;
    }
    m_eState = FlagStates::Carried;
    m_iCarrier = heroID;
    m_kRoom.SendToPlayers(ObjectiveMessages::FlagTaken(heroID));
    return nullptr;
}

// Writes eScorer only on success. Hide clears the carrier, so a repeated report of the same
// capture is refused.
const char* MatchFlags::OnCaptured(int32_t iSender, const MsgPacket& kPacket, int64_t iTick, PlayerTeams& eScorer) {
    const std::string& strHero = kPacket.GetField(1);

    if (!m_bInPlay) return "no flag in this match";
    int32_t heroID = 0;
    if (!wire::ParseInt(strHero, heroID)) return "malformed capture";
    if (heroID != Carrier()) return "not the carrier";
    MatchHero* hero = m_kRoom.Find(heroID);
    if (const char* why = m_kRoom.CheckToucher(iSender, hero)) return why;
    const PlayerTeams team = hero->Entry.Team;
    if (team != PlayerTeams::Blue && team != PlayerTeams::Red) return "a hero without a team has no base";
    // A Blue hero must stand at the Blue base, a Red one at the Red base.
    if (!m_kRoom.IsNear(*hero, team == PlayerTeams::Blue ? m_pMap->FlagBaseBlue : m_pMap->FlagBaseRed))
        return "too far from its base";
    m_kRoom.SendToPlayers(ObjectiveMessages::FlagCaptured(heroID));
    Hide(iTick);
    eScorer = team;
    return nullptr;
}

// May be called for any hero; nothing happens unless that hero carries the flag.
void MatchFlags::OnLost(int32_t iHeroID, int64_t iTick) {
    if (Carrier() == 0 || Carrier() != iHeroID) return;
    m_kRoom.SendToPlayers(ObjectiveMessages::FlagDropped(iHeroID));
    Hide(iTick);
}

void MatchFlags::Tick(int64_t iTick) {
    // A return tick of -1 means none is set, so before Start the flag stays hidden.
    if (m_eState == FlagStates::Hidden && m_iBackAt >= 0 && iTick >= m_iBackAt) Respawn();
}

void MatchFlags::Hide(int64_t iTick) {
    m_eState = FlagStates::Hidden;
    m_iCarrier = 0;
    // If the delay comes to 200 ticks, a flag hidden at tick 1000 is back at 1200.
    m_iBackAt = iTick + m_kRoom.Ticks(m_kRoom.Rules().FlagRespawnSeconds);
}

void MatchFlags::Respawn() {
    m_eState = FlagStates::AtCentre;
    m_iBackAt = -1;
    m_kRoom.SendToPlayers(ObjectiveMessages::FlagRespawn());
}

}  // namespace vornith::server
