#pragma once

#include <cstdint>
#include <vector>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/MapTable.h"
#include "server/ObjectiveRoom.h"

namespace vornith::server {

// The health and power bonuses of a room: one at each of the map's bonus points from the start, the first valid
// pick-up takes it, and the point fills again on a timer with a new id. Ids are never reused within a room.
class MatchBonuses {
public:
    MatchBonuses(const ObjectiveRoom& kRoom, const MapRecord* pMap);

    // One bonus on every point, health and power in turn, to every player.
    void Start();
    // {r<touching hero>_<bonus id>}: nullptr when the pick-up counts, else why not.
    const char* OnCollected(int32_t iSender, const MsgPacket& kPacket, int64_t iTick);
    // Fills the points whose time has come.
    void Tick(int64_t iTick);

private:
    struct Bonus {
        int32_t ID = 0;
        BonusTypes Type = BonusTypes::HEAL;
        int32_t Point = 0;
        // Taken bonuses wait for this tick to come back.
        int64_t BackAt = 0;
    };

    void Spawn(BonusTypes eType, int32_t iPoint);

    const ObjectiveRoom& m_kRoom;
    const MapRecord* m_pMap;
    std::vector<Bonus> m_kLive;
    std::vector<Bonus> m_kTaken;
    int32_t m_iLastID = 0;
};

}  // namespace vornith::server
