/*
 * Runs several headless clients against one in-process server and records what each of them sees
 * of its match. PlayUntil is the engine: every frame it steps each client not cut off, lets its
 * script act and has Observe update its SeenMatch, then tests the caller's condition. The other
 * waits build on it, and Cut takes a client out of the loop for good. ExpectAgreement comes last,
 * comparing the finished records with each other, with the results screens and with the stored
 * profiles.
 */
#include "ClientsInOneMatch.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "match/Match.h"
#include "ui/UIGameHUD.h"
#include "ui/UIGameResults.h"
#include "ui/UIMain.h"

namespace vornith::multiplayertest {

namespace {

constexpr float FRAME_SECONDS = 1.0f / 30.0f;
// Outside matches the clients' clocks run this much faster than the server's: their matchmaking waits pass
// quickly while the matches themselves keep the server's time.
constexpr int MENU_SPEED = 4;

// The hero is null-checked because a client may not have one yet; such a client counts as not
// playing.
bool Playing(sessiontest::HeadlessClient& kClient) {
    const Match& match = sessiontest::TheMatch(kClient);
    const Hero* hero = kClient.Manager().ThePlayerHero();
    return hero && hero->IsPlaying && !match.IsGameEnded();
}

// Judged from the client's own side: 3 to 1 is a win, 1 to 3 a lose, 2 to 2 a draw.
GameResultsTypes ResultOf(int iOwn, int iEnemy) {
    if (iOwn == iEnemy) return GameResultsTypes::draw;
    return iOwn > iEnemy ? GameResultsTypes::win : GameResultsTypes::lose;
}

// A win because the other team left counts like any other win, on the results screen and in the
// stored totals.
bool Won(GameResultsTypes eResult) {
    return eResult == GameResultsTypes::win || eResult == GameResultsTypes::winotherteamleft;
}

}  // namespace

// The server is the first member, so it is up before the clients need its root and port, and it is
// destroyed after them. The clients sit behind unique_ptr, so the references handed to the
// scripted players stay valid as the vector grows.
ClientsInOneMatch::ClientsInOneMatch(const std::string& strName, size_t iClients,
                                     const std::function<void(server::ServerOptions&)>& fnTune)
    : m_kServer(strName, fnTune), m_kSeen(iClients), m_kCut(iClients, false) {
    for (size_t i = 0; i < iClients; ++i) {
        const std::string nickname = "Player" + std::to_string(i + 1);
        m_kClients.push_back(std::make_unique<sessiontest::HeadlessClient>(m_kServer.Root() / nickname, nickname,
                                                                           m_kServer.Port(), true));
        m_kPlayers.emplace_back(*m_kClients.back(), static_cast<uint32_t>(i + 1));
    }
}

ClientsInOneMatch::~ClientsInOneMatch() = default;

std::vector<size_t> ClientsInOneMatch::Remaining() const {
    std::vector<size_t> remaining;
    for (size_t i = 0; i < m_kClients.size(); ++i)
        if (!m_kCut[i]) remaining.push_back(i);
    return remaining;
}

// The condition is tested after a whole round, so it sees all clients at the same frame. False
// means the time ran out first.
bool ClientsInOneMatch::PlayUntil(const std::function<bool()>& fnDone, std::chrono::seconds kLimit) {
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (std::chrono::steady_clock::now() - start < kLimit) {
        bool bAnyPlaying = false;
        for (size_t i : Remaining()) {
            m_kClients[i]->Step();
            // The script acts on the state the step has just produced, and Observe then records
            // the outcome of both.
            m_kPlayers[i].Act();
            Observe(i);
            bAnyPlaying |= Playing(*m_kClients[i]);
        }
        if (fnDone()) return true;
        // One client in play is enough to hold everyone at real time, about 33 ms a frame;
        // otherwise a frame lasts about 8 ms. Adding to the planned time instead of the current
        // one lets a late frame be caught up.
        next += std::chrono::microseconds(
            static_cast<int64_t>(FRAME_SECONDS * 1e6f / static_cast<float>(bAnyPlaying ? 1 : MENU_SPEED)));
        std::this_thread::sleep_until(next);
    }
    return false;
}

bool ClientsInOneMatch::LogInAll() {
    return PlayUntil(
        [this] {
            for (size_t i : Remaining())
                if (!m_kClients[i]->LoggedIn()) return false;
            return true;
        },
        std::chrono::seconds(20));
}

void ClientsInOneMatch::RequestAll(GameplayTypes eMode) {
    for (size_t i : Remaining()) sessiontest::TheMatch(*m_kClients[i]).RequestMatchClick(eMode);
}

// The flag is passed as a pointer to a member, so one loop serves Started, Ended and ResultsShown.
// Clients cut off are not asked.
bool ClientsInOneMatch::AllSeen(bool SeenMatch::*pFlag) const {
    for (size_t i : Remaining())
        if (!(m_kSeen[i].*pFlag)) return false;
    return true;
}

void ClientsInOneMatch::Cut(size_t iIndex) {
    GameClient* client = m_kClients[iIndex]->Manager().TheSession().Client();
    // Reconnecting is switched off before the connection drops, or the client could come back by
    // itself.
    client->AutoReconnect = false;
    client->Disconnect("cut off", true, false);
    m_kCut[iIndex] = true;
}

// False as well when the results screen is not up. No frame is stepped between the back key and
// the check, so the menu has to change at once.
bool ClientsInOneMatch::LeaveResults(size_t iIndex) {
    ScreenManager& screens = m_kClients[iIndex]->Manager().Screens();
    UIGameResults* results = screens.GetUI<UIGameResults>();
    if (!results || !results->gameObject().activeInHierarchy()) return false;
    results->gameObject().SendMessage("OnBackButton");
    const UIMain* main = screens.GetUI<UIMain>();
    return main && screens.CurrentMenu() == &main->gameObject();
}

// Runs after every step. Started, Ended and ResultsShown are set once, in that order, and stay
// set; without an own hero nothing is recorded.
void ClientsInOneMatch::Observe(size_t iIndex) {
    sessiontest::HeadlessClient& client = *m_kClients[iIndex];
    SeenMatch& seen = m_kSeen[iIndex];
    Match& match = sessiontest::TheMatch(client);
    Hero* own = client.Manager().ThePlayerHero();
    if (!own) return;
    if (!seen.Started && own->IsPlaying && match.m_iGameRoomID >= 0) {
        seen.Started = true;
        seen.RoomID = match.m_iGameRoomID;
        seen.OwnID = own->HeroID;
        seen.Team = own->GetTeam();
        // This copy is the baseline from which ExpectAgreement works out what the one match added
        // to the profile.
        seen.Before = client.Manager().Profile().Player();
    }
    if (!seen.Started) return;
    if (!seen.Ended) {
        // The own hero is asked separately because Heroes() does not contain it.
        seen.PlayerCastSeen |= own->IsCasting();
        for (const engine::Handle<Hero>& handle : match.Heroes()) {
            const Hero* hero = handle.Get();
            if (!hero || !hero->IsCasting()) continue;
            if (hero->IsBot)
                seen.BotCastAt = client.World().time().time;
            else
                seen.PlayerCastSeen = true;
        }
    }
    // The numbers are copied once, in the first frame that knows of the end, so later changes to
    // the HUD or the heroes do not reach the record.
    if (!seen.Ended && match.gameEndedReceived) {
        seen.Ended = true;
        seen.Result = match.gameResult;
        if (const UIGameHUD* hud = client.Manager().TheUI().GameHUD()) {
            seen.OwnPoints = hud->GetPlayerPoints();
            seen.EnemyPoints = hud->GetEnemyPoints();
        }
        seen.OwnKills = own->kills;
        seen.Deaths[own->HeroID] = own->deaths;
        seen.Teams[own->HeroID] = own->GetTeam();
        for (const engine::Handle<Hero>& handle : match.Heroes()) {
            if (const Hero* hero = handle.Get()) {
                seen.Deaths[hero->HeroID] = hero->deaths;
                seen.Teams[hero->HeroID] = hero->GetTeam();
            }
        }
    }
    const UIGameResults* results = client.Manager().Screens().GetUI<UIGameResults>();
    // Kept apart from the block above because the results screen may open some frames after the
    // end is known.
    if (seen.Ended && results && results->gameObject().activeInHierarchy()) seen.ResultsShown = true;
}

void ExpectAgreement(ClientsInOneMatch& kGame, const std::vector<size_t>& kWho, bool bOtherSideLeft) {
    ASSERT_FALSE(kWho.empty());
    const SeenMatch& first = kGame.Seen(kWho.front());
    for (size_t i : kWho) {
        const SeenMatch& seen = kGame.Seen(i);
        SCOPED_TRACE("client " + std::to_string(i + 1));
        // A record that never finished still holds default values, so the comparison stops here.
        ASSERT_TRUE(seen.Started && seen.Ended && seen.ResultsShown);
        EXPECT_EQ(seen.RoomID, first.RoomID);
        // Points turns own and enemy into sides: a Blue client with 5 to 3 and a Red one with 3 to
        // 5 both give Blue 5.
        for (PlayerTeams team : {PlayerTeams::Blue, PlayerTeams::Red})
            EXPECT_EQ(seen.Points(team), first.Points(team)) << "points of side " << static_cast<int>(team);
        const GameResultsTypes expected =
            bOtherSideLeft ? GameResultsTypes::winotherteamleft : ResultOf(seen.OwnPoints, seen.EnemyPoints);
        EXPECT_EQ(seen.Result, expected) << seen.OwnPoints << " to " << seen.EnemyPoints;
        // Heroes that left are gone from the others' matches; the rest agree.
        for (const auto& [id, deaths] : seen.Deaths) {
            const auto other = first.Deaths.find(id);
            if (other == first.Deaths.end()) continue;
            EXPECT_EQ(deaths, other->second) << "deaths of hero " << id;
        }

        const UIGameResults& results = *kGame.Client(i).Manager().Screens().GetUI<UIGameResults>();
        // When the other team left, this panel and the one for the leaving are both active.
        EXPECT_EQ(results.YouWin->activeSelf(), Won(seen.Result));
        EXPECT_EQ(results.YouWinOtherTeamLeft->activeSelf(), seen.Result == GameResultsTypes::winotherteamleft);
        EXPECT_EQ(results.YouLose->activeSelf(), seen.Result == GameResultsTypes::lose);
        EXPECT_EQ(results.Draw->activeSelf(), seen.Result == GameResultsTypes::draw);

        const PlayerData& after = kGame.Client(i).Manager().Profile().Player();
        EXPECT_EQ(after.GamesCompleted, seen.Before.GamesCompleted + 1);
        EXPECT_EQ(after.TotalKills - seen.Before.TotalKills, seen.OwnKills) << "the server's count of its kills";
        EXPECT_EQ(after.TotalWins - seen.Before.TotalWins, Won(seen.Result) ? 1 : 0);
        // A draw adds neither a win nor a loss, though the game still counts as completed.
        EXPECT_EQ(after.TotalLosses - seen.Before.TotalLosses, seen.Result == GameResultsTypes::lose ? 1 : 0);
    }
}

}  // namespace vornith::multiplayertest
