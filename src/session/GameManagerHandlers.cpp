#include <array>

#include "session/GameManager.h"

namespace vornith {

namespace {

using Types = MsgPacket::MsgTypes;
using Handler = void (GameManager::*)(const MsgPacket&);

struct HandlerRow {
    Types Code;
    Handler Fn;
};

// One handler per inbound code. Each subsystem adds its rows here as it lands.
constexpr std::array kHandlers = {
    HandlerRow{Types::START, &GameManager::OnPlayerInitialize},
    HandlerRow{Types::PANG, &GameManager::OnPang},
    HandlerRow{Types::DISCONNECT, &GameManager::OnDisconnect},
    HandlerRow{Types::CLIENT_VERSION_REJECT, &GameManager::OnClientVersionReject},
    HandlerRow{Types::CLIENT_BANNED, &GameManager::OnClientBanned},
    HandlerRow{Types::USERS_ONLINE_INFO, &GameManager::OnUserOnlineInfo},
    HandlerRow{Types::CLASS_CONFIRM, &GameManager::OnClassDataReceived},
    HandlerRow{Types::UPDATE_PLAYER_DATA, &GameManager::OnUpdatePlayerData},
};

}  // namespace

void GameManager::RegisterHandlers() {
    for (const HandlerRow& row : kHandlers) {
        const Handler fn = row.Fn;
        m_pClient->AddListener(row.Code, [this, fn](const MsgPacket& kPacket) { (this->*fn)(kPacket); });
    }
}

}  // namespace vornith
