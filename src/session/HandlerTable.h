#pragma once

#include <span>

#include "net/MsgPacket.h"

namespace vornith {

class GameClient;
class GameManager;

// One row per inbound code: the subsystem that owns the code handles it. Each subsystem adds its rows
// to the table in HandlerTable.cpp as it lands.
struct HandlerRow {
    MsgPacket::MsgTypes Code;
    void (*Handle)(GameManager& kManager, const MsgPacket& kPacket);
};

std::span<const HandlerRow> HandlerTable();

// Every row as a listener of the connection, calling into kManager.
void RegisterHandlers(GameClient& kClient, GameManager& kManager);

}  // namespace vornith
