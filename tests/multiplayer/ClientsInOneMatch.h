#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "ScriptedPlayer.h"
#include "data/PlayerData.h"
#include "net/WireEnums.h"

namespace vornith::multiplayertest {

// What one client saw of the match it played, taken as the end reached it.
struct SeenMatch {
    bool Started = false;
    bool Ended = false;
    bool ResultsShown = false;
    int RoomID = -1;
    int OwnID = 0;
    PlayerTeams Team = PlayerTeams::None;
    GameResultsTypes Result = GameResultsTypes::invalid;
    // The HUD's points for the own side and the other.
    int OwnPoints = 0;
    int EnemyPoints = 0;
    // The own hero's kills; a client counts only those.
    int OwnKills = 0;
    // Every hero's deaths and side at the end, by hero id, the own one included.
    std::map<int, int> Deaths;
    std::map<int, PlayerTeams> Teams;
    // A bot was seen casting, and when last (the client's clock); a player was seen casting.
    float BotCastAt = -1.0f;
    bool PlayerCastSeen = false;
    // The profile as the server had stored it when the match began.
    PlayerData Before;

    int Points(PlayerTeams eTeam) const { return eTeam == Team ? OwnPoints : EnemyPoints; }
};

// A few whole clients on one real server, each played by a script and watched for what it saw of its match.
class ClientsInOneMatch {
public:
    ClientsInOneMatch(const std::string& strName, size_t iClients,
                      const std::function<void(server::ServerOptions&)>& fnTune);
    ~ClientsInOneMatch();

    size_t Count() const { return m_kClients.size(); }
    sessiontest::HeadlessClient& Client(size_t iIndex) { return *m_kClients[iIndex]; }
    ScriptedPlayer& Player(size_t iIndex) { return m_kPlayers[iIndex]; }
    const SeenMatch& Seen(size_t iIndex) const { return m_kSeen[iIndex]; }
    // The clients not cut off.
    std::vector<size_t> Remaining() const;

    // Steps every client not cut off once a frame of real time (faster while none plays), each played by its
    // script; true once fnDone holds.
    bool PlayUntil(const std::function<bool()>& fnDone, std::chrono::seconds kLimit);
    bool LogInAll();
    // Every client presses the mode's button, as on the game-mode screen.
    void RequestAll(GameplayTypes eMode);
    bool AllSeen(bool SeenMatch::*pFlag) const;
    // The connection ends without a word to the server, as a killed process leaves it; the client is not stepped
    // again.
    void Cut(size_t iIndex);
    // The back key on the results screen; true when the main menu shows.
    bool LeaveResults(size_t iIndex);

private:
    void Observe(size_t iIndex);

    sessiontest::InProcessServer m_kServer;
    std::vector<std::unique_ptr<sessiontest::HeadlessClient>> m_kClients;
    std::vector<ScriptedPlayer> m_kPlayers;
    std::vector<SeenMatch> m_kSeen;
    std::vector<bool> m_kCut;
};

// The clients agree on the match and with the server: one room, the same points per side, each one's result from
// those points (or the other side's leaving), every hero's deaths alike, and the server's stored kills and outcome
// as the client saw them.
void ExpectAgreement(ClientsInOneMatch& kGame, const std::vector<size_t>& kWho, bool bOtherSideLeft = false);

}  // namespace vornith::multiplayertest
