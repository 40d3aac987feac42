#pragma once

#include <cstdint>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"

namespace vornith::server {

// The bonus and flag messages the server writes, field by field in wire order. Field 0 is the hero concerned, or 0
// where no hero is: the client drops a message whose field 0 is negative.
class ObjectiveMessages {
public:
    // {q0_<type>_<bonus id>_<bonus point>}
    static MsgPacket BonusSpawned(BonusTypes eType, int32_t iBonusID, int32_t iPoint);
    // {r<hero>_<hero>_<bonus id>_<health restored>}
    static MsgPacket BonusCollected(int32_t iHeroID, int32_t iBonusID, int32_t iRestored);
    // {X<carrier>_<carrier>}
    static MsgPacket FlagTaken(int32_t iHeroID);
    // {W<carrier>_<carrier>}
    static MsgPacket FlagCaptured(int32_t iHeroID);
    // {Y<carrier>_<carrier>}
    static MsgPacket FlagDropped(int32_t iHeroID);
    // {Z0}
    static MsgPacket FlagRespawn();
};

}  // namespace vornith::server
