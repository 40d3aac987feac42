/*
 * Routes inbound packets to the subsystem that handles their code. Each row pairs a message code
 * with an instance of Call, which has the subsystem's accessor and handler fixed as template
 * arguments. Registration turns the rows into listeners on the connection, so a MOVE packet runs
 * Call<MATCH, &Match::OnMove>, which amounts to kManager.TheMatch().OnMove(kPacket).
 */
#include "session/HandlerTable.h"

#include <array>

#include "net/GameClient.h"
#include "session/GameManager.h"

namespace vornith {

namespace {

using Types = MsgPacket::MsgTypes;

// Reaches the subsystem through its accessor, then calls the handler through the subsystem's own class.
template <auto Part, auto Fn>
void Call(GameManager& kManager, const MsgPacket& kPacket) {
    ((kManager.*Part)().*Fn)(kPacket);
}

using SessionPart = Session& (GameManager::*)();
using ProfilePart = ProfileSync& (GameManager::*)();
using MatchPart = Match& (GameManager::*)();
using CombatPart = Combat& (GameManager::*)();
// The declared pointer type matters: TheSession has a const and a non-const overload, and
// SessionPart picks the non-const one. With auto the address would be ambiguous. The profile and
// match accessors need the same.
constexpr SessionPart SESSION = &GameManager::TheSession;
constexpr ProfilePart PROFILE = &GameManager::Profile;
constexpr MatchPart MATCH = &GameManager::TheMatch;
// TheCombat goes through the manager's match, so combat packets reach the Combat that this match
// holds.
constexpr CombatPart COMBAT = &GameManager::TheCombat;
using ObjectivesPart = Objectives& (GameManager::*)();
constexpr ObjectivesPart OBJECTIVES = &GameManager::TheObjectives;

// The array's size is deduced from the rows, so adding one needs no count. A code appears in one
// row only; a second row for it would register a second listener.
constexpr std::array HANDLERS = {
    HandlerRow{Types::START, &Call<SESSION, &Session::OnPlayerInitialize>},
    HandlerRow{Types::PANG, &Call<SESSION, &Session::OnPang>},
    HandlerRow{Types::DISCONNECT, &Call<SESSION, &Session::OnDisconnect>},
    HandlerRow{Types::CLIENT_VERSION_REJECT, &Call<SESSION, &Session::OnClientVersionReject>},
    HandlerRow{Types::CLIENT_BANNED, &Call<SESSION, &Session::OnClientBanned>},
    HandlerRow{Types::USERS_ONLINE_INFO, &Call<SESSION, &Session::OnUserOnlineInfo>},
    HandlerRow{Types::CLASS_CONFIRM, &Call<PROFILE, &ProfileSync::OnClassDataReceived>},
    HandlerRow{Types::UPDATE_PLAYER_DATA, &Call<PROFILE, &ProfileSync::OnUpdatePlayerData>},
    HandlerRow{Types::WAITING_FOR_MATCH, &Call<MATCH, &Match::OnWaitingForMatch>},
    HandlerRow{Types::MATCH_START, &Call<MATCH, &Match::OnMatchStart>},
    HandlerRow{Types::MATCH_LEFT, &Call<MATCH, &Match::OnMatchLeft>},
    HandlerRow{Types::GAME_UPDATE, &Call<MATCH, &Match::OnGameUpdate>},
    HandlerRow{Types::MOVE, &Call<MATCH, &Match::OnMove>},
    HandlerRow{Types::START_CAST, &Call<COMBAT, &Combat::OnStartCast>},
    HandlerRow{Types::END_CAST, &Call<COMBAT, &Combat::OnEndCast>},
    HandlerRow{Types::STOP_CAST, &Call<COMBAT, &Combat::OnStopCast>},
    HandlerRow{Types::SKILL_HIT, &Call<COMBAT, &Combat::OnSkillHit>},
    HandlerRow{Types::STATUS_UPDATE, &Call<COMBAT, &Combat::OnStatusUpdate>},
    HandlerRow{Types::RESTORE_HP, &Call<COMBAT, &Combat::OnRestoreHp>},
    HandlerRow{Types::USER_DIED, &Call<COMBAT, &Combat::OnUserDied>},
    HandlerRow{Types::RESPAWN, &Call<COMBAT, &Combat::OnRespawn>},
    HandlerRow{Types::CHAT, &Call<COMBAT, &Combat::OnChat>},
    // Bonuses and flags.
    HandlerRow{Types::BONUS_SPAWNED, &Call<OBJECTIVES, &Objectives::OnBonusSpawned>},
    HandlerRow{Types::BONUS_COLLECTED, &Call<OBJECTIVES, &Objectives::OnBonusCollected>},
    HandlerRow{Types::FLAG_TAKEN, &Call<OBJECTIVES, &Objectives::OnFlagTaken>},
    HandlerRow{Types::FLAG_CAPTURED, &Call<OBJECTIVES, &Objectives::OnFlagCaptured>},
    HandlerRow{Types::FLAG_DROPPED, &Call<OBJECTIVES, &Objectives::OnFlagDropped>},
    HandlerRow{Types::FLAG_RESPAWN, &Call<OBJECTIVES, &Objectives::OnFlagRespawn>},
};

}  // namespace

// The span refers to an array with static storage, so it stays valid after the call.
std::span<const HandlerRow> HandlerTable() { return HANDLERS; }

void RegisterHandlers(GameClient& kClient, GameManager& kManager) {
    for (const HandlerRow& row : HANDLERS) {
        const auto handle = row.Handle;
        // The function pointer is captured by value, but the manager by reference, so kManager
        // must outlive these listeners. The subsystem is looked up when a packet arrives, not at
        // registration.
        kClient.AddListener(row.Code, [&kManager, handle](const MsgPacket& kPacket) { handle(kManager, kPacket); });
    }
}

}  // namespace vornith
