#include <array>

#include "session/GameManager.h"

namespace vornith {

namespace {

using Types = MsgPacket::MsgTypes;
using Handler = void (*)(GameManager&, const MsgPacket&);

// Calls each handler through the class that declares it: a base part's handler converted to a pointer to
// a member of GameManager trips the undefined-behaviour sanitizer's type check.
template <auto Fn>
void Call(GameManager& kManager, const MsgPacket& kPacket) {
    (kManager.*Fn)(kPacket);
}

struct HandlerRow {
    Types Code;
    Handler Fn;
};

// One handler per inbound code. Each subsystem adds its rows here as it lands.
constexpr std::array kHandlers = {
    HandlerRow{Types::START, &Call<&GameManager::OnPlayerInitialize>},
    HandlerRow{Types::PANG, &Call<&GameManager::OnPang>},
    HandlerRow{Types::DISCONNECT, &Call<&GameManager::OnDisconnect>},
    HandlerRow{Types::CLIENT_VERSION_REJECT, &Call<&GameManager::OnClientVersionReject>},
    HandlerRow{Types::CLIENT_BANNED, &Call<&GameManager::OnClientBanned>},
    HandlerRow{Types::USERS_ONLINE_INFO, &Call<&GameManager::OnUserOnlineInfo>},
    HandlerRow{Types::CLASS_CONFIRM, &Call<&GameManager::OnClassDataReceived>},
    HandlerRow{Types::UPDATE_PLAYER_DATA, &Call<&GameManager::OnUpdatePlayerData>},
};

}  // namespace

void GameManager::RegisterHandlers() {
    for (const HandlerRow& row : kHandlers) {
        const Handler fn = row.Fn;
        m_pClient->AddListener(row.Code, [this, fn](const MsgPacket& kPacket) { fn(*this, kPacket); });
    }
}

}  // namespace vornith
