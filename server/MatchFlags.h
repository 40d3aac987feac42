#pragma once

#include <cstdint>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/MapTable.h"
#include "server/ObjectiveRoom.h"

namespace vornith::server {

// The one flag of a capture-the-flag room. It stands at the centre, a living hero who touches it carries it, and
// the carrier scores by bringing it into its own team's base. A capture, or the carrier's death or departure,
// hides it until it comes back at the centre after a while; it never lies on the field. Rooms of other modes, and
// maps without flags, have none: every report is refused.
class MatchFlags {
public:
    enum class FlagStates { Hidden, AtCentre, Carried };

    MatchFlags(const ObjectiveRoom& kRoom, const MapRecord* pMap, bool bInPlay);

    // The flag stands at the centre from the start.
    void Start();
    // {X<client>_<touching hero>}: nullptr when the hero now carries the flag, else why not.
    const char* OnTaken(int32_t iSender, const MsgPacket& kPacket);
    // {W<client>_<carrier>}: nullptr when the carrier scored, with its team in eScorer; else why not.
    const char* OnCaptured(int32_t iSender, const MsgPacket& kPacket, int64_t iTick, PlayerTeams& eScorer);
    // The hero died, left or dropped: a carrier loses the flag.
    void OnLost(int32_t iHeroID, int64_t iTick);
    // Brings a hidden flag back once its time has come.
    void Tick(int64_t iTick);

    FlagStates State() const { return m_eState; }
    // The hero carrying the flag; 0 when nobody does.
    int32_t Carrier() const { return m_eState == FlagStates::Carried ? m_iCarrier : 0; }

private:
    void Hide(int64_t iTick);
    void Respawn();

    const ObjectiveRoom& m_kRoom;
    const MapRecord* m_pMap;
    const bool m_bInPlay;
    FlagStates m_eState = FlagStates::Hidden;
    int32_t m_iCarrier = 0;
    int64_t m_iBackAt = -1;
};

}  // namespace vornith::server
