/*
 * Runs one room, driven from outside by Tick and by the players' reports. Fights, bonuses, flags
 * and bot casts live in their own objects, while the match keeps the clock, the score and who is
 * present. Deaths gather in Combat until ScoreDeaths takes them, after each tick and each combat
 * report, to drop the flag and add points. Reaching the target only sets m_bDecided, which Tick
 * then reports as the end. Start belongs before the first Tick, since it sends the roster and puts
 * out the first bonuses and the flag.
 */
#include "server/Match.h"

#include <algorithm>
#include <cmath>

#include "server/BotCasting.h"
#include "server/Combat.h"
#include "server/MapTable.h"
#include "server/MatchBonuses.h"
#include "server/MatchFlags.h"
#include "server/ObjectiveRoom.h"

namespace vornith::server {

namespace {

// Round-trip times the client reports; it disconnects itself above 9 s.
constexpr int32_t MAX_RTT_MS = 10000;
// A silence longer than this gives no more credit for walking.
constexpr float MAX_MOVE_CREDIT_SECONDS = 10.0f;

}  // namespace

// Members are built in the order the header declares them, so the heroes, the map name and Combat
// exist before the objects that use them. The map is looked up by m_strMap because strMap has
// already been moved from. The mode and the rules are kept as references and must outlive the
// match.
Match::Match(int32_t iRoomID, GameplayTypes eMode, std::string strMap, const Content& kContent, const ModeRules& kMode,
             const MatchRules& kRules, std::vector<MatchHero> kHeroes, int32_t iBotController,
             BotsDifficulties eDifficulty, MatchOutput& output, uint32_t iSeed)
    : m_iRoomID(iRoomID),
      m_eMode(eMode),
      m_strMap(std::move(strMap)),
      m_kMode(kMode),
      m_kRules(kRules),
      m_kHeroes(std::move(kHeroes)),
      m_iBotController(iBotController),
      m_eDifficulty(eDifficulty),
      m_kOutput(output),
      m_pCombat(std::make_unique<Combat>(kContent, kRules, kMode, eMode, eDifficulty, m_kHeroes, m_iBotController,
                                         output, iSeed)),
      m_pObjectiveRoom(std::make_unique<ObjectiveRoom>(m_kHeroes, *m_pCombat, output, kRules)),
      m_pBonuses(std::make_unique<MatchBonuses>(*m_pObjectiveRoom, MapTable::Find(m_strMap))),
      m_pFlags(
          std::make_unique<MatchFlags>(*m_pObjectiveRoom, MapTable::Find(m_strMap), eMode == GameplayTypes::WARSONG)),
      m_pBots(std::make_unique<BotCasting>(kContent, eDifficulty, m_kHeroes, *m_pCombat, iSeed + 1)) {}

// Defined here, where the classes held by unique_ptr are complete; the header only declares them.
Match::~Match() = default;

// The order counts: the roster introduces the heroes, then come their statuses and the clock, and
// last the bonuses and the flag, which appear in a room the clients already know.
void Match::Start() {
    std::vector<RosterEntry> roster;
    for (const MatchHero& hero : m_kHeroes) roster.push_back(hero.Entry);
    for (const MatchHero& hero : m_kHeroes) {
        if (hero.IsBot) continue;
        m_kOutput.SendTo(hero.Entry.HeroID,
                         MatchMessages::MatchStart(hero.Entry.HeroID, m_iRoomID, m_eMode, roster, m_kMode.PointsToWin,
                                                   m_strMap, m_iBotController, m_eDifficulty));
    }
    // Heroes have no health and no speed on the client until their first status.
    m_pCombat->Start(m_iTicks);
    for (const MatchHero& hero : m_kHeroes) {
        if (hero.IsBot || !hero.Present) continue;
        m_kOutput.SendTo(hero.Entry.HeroID,
                         MatchMessages::Clock(hero.Entry.HeroID, m_iRoomID, SecondsLeft(), m_kMode.MatchSeconds));
    }
    m_pBonuses->Start();
    m_pFlags->Start();
}

// Counts whole elapsed seconds, rounded down: a 300-second match shows 300 until a full second of
// ticks has passed, then 299. It stops at 0.
int32_t Match::SecondsLeft() const {
    const int64_t left = m_kMode.MatchSeconds - m_iTicks / TICKS_PER_SECOND;
    return static_cast<int32_t>(std::max<int64_t>(left, 0));
}

// The counter moves first, so all parts work with the same tick number. Deaths are scored after
// both the combat and the bots have acted, so a kill by either counts in this tick. The two end
// checks come before the clock message, so the final tick sends none; Decided() tells a win on
// points from time running out.
bool Match::Tick() {
    ++m_iTicks;
    m_pCombat->Tick(m_iTicks);
    m_pBots->Tick(m_iTicks);
    ScoreDeaths();
    m_pBonuses->Tick(m_iTicks);
    m_pFlags->Tick(m_iTicks);
    if (m_bDecided) return true;
    if (m_iTicks >= static_cast<int64_t>(m_kMode.MatchSeconds) * TICKS_PER_SECOND) return true;
    if (m_iTicks % TICKS_PER_SECOND != 0) return false;
    for (const MatchHero& hero : m_kHeroes) {
        if (hero.IsBot || !hero.Present) continue;
        m_kOutput.SendTo(hero.Entry.HeroID,
                         MatchMessages::Clock(hero.Entry.HeroID, m_iRoomID, SecondsLeft(), m_kMode.MatchSeconds));
    }
    return false;
}

// The preset refusal stands for types the switch does not handle. Reports reach Combat, bonuses,
// flags or bots with the current tick, so their timers share the match's clock.
const char* Match::OnCombat(int32_t iSender, const MsgPacket& kPacket) {
    using T = MsgPacket::MsgTypes;
    const char* why = "not a combat message";
    switch (kPacket.Type) {
        case T::START_CAST: why = m_pCombat->OnStartCast(iSender, kPacket, m_iTicks); break;
        case T::STOP_CAST: why = m_pCombat->OnStopCast(iSender); break;
        case T::SKILL_HIT: why = m_pCombat->OnSkillHit(iSender, kPacket, m_iTicks); break;
        case T::RESPAWN: why = m_pCombat->OnRespawn(iSender, m_iTicks); break;
        case T::BONUS_COLLECTED: why = m_pBonuses->OnCollected(iSender, kPacket, m_iTicks); break;
        case T::FLAG_TAKEN: why = m_pFlags->OnTaken(iSender, kPacket); break;
        case T::FLAG_CAPTURED: {
            PlayerTeams scorer = PlayerTeams::None;
            why = m_pFlags->OnCaptured(iSender, kPacket, m_iTicks, scorer);
            // The scorer is filled in only when the capture is accepted, so the point hangs on a
            // null reason.
            if (!why && AddPoint(scorer)) m_bDecided = true;
            break;
        }
        case T::BOT_RANGE: why = m_pBots->OnBotRange(iSender, kPacket, m_iTicks); break;
        default: break;
    }
    // A report may have killed someone, so deaths are scored at once instead of waiting for the
    // next tick.
    ScoreDeaths();
    return why;
}

void Match::ScoreDeaths() {
    for (int32_t id : m_pCombat->TakeDeaths()) {
        // The death was told first; the lost flag follows it.
        m_pFlags->OnLost(id, m_iTicks);
        // With flags in play a death costs only the carried flag; points come from captures.
        if (m_eMode == GameplayTypes::WARSONG) continue;
        for (const MatchHero& hero : m_kHeroes) {
            if (hero.Entry.HeroID != id) continue;
            const PlayerTeams other = hero.Entry.Team == PlayerTeams::Blue ? PlayerTeams::Red : PlayerTeams::Blue;
            if (AddPoint(other)) m_bDecided = true;
        }
    }
}

// A refused report changes nothing, so the next one is still measured from the last accepted
// position and time. Bots, absent players and dead heroes are refused.
bool Match::OnMove(int32_t iHeroID, float fX, float fZ, int32_t iRtt, TimePoint tNow) {
    MatchHero* hero = FindPresentPlayer(iHeroID);
    if (!hero || hero->Status.Hp <= 0) return false;
    const float extent = m_kRules.ArenaHalfExtent;
    // Written as a negated "inside" test so that NaN is refused too: comparisons with NaN are
    // false, and a plain "outside" test would let it through.
    if (!(std::fabs(fX) <= extent && std::fabs(fZ) <= extent)) return false;
    if (iRtt < 0 || iRtt > MAX_RTT_MS) return false;
    // The first report has no earlier position to be measured from, so any point inside the arena
    // is accepted.
    if (hero->HasPosition) {
        const float elapsed =
            std::min(std::chrono::duration<float>(tNow - hero->MovedAt).count(), MAX_MOVE_CREDIT_SECONDS);
        // With speed 5, 0.5 s elapsed, a lead of 0.3 s and a slack of 1, the hero may have gone 5
        // * 0.8 + 1 = 5 units. A negative elapsed time counts as zero.
        const float reach =
            hero->Status.Speed * (std::max(elapsed, 0.0f) + m_kRules.MoveLeadSeconds) + m_kRules.MoveSlack;
        if (std::hypot(fX - hero->X, fZ - hero->Z) > reach) return false;
    }
    hero->HasPosition = true;
    hero->X = fX;
    hero->Z = fZ;
    hero->MovedAt = tNow;
    hero->Rtt = iRtt;
    SendToPlayers(MatchMessages::Move(iHeroID, fX, fZ, iRtt), iHeroID);
    return true;
}

// A second call for the same player finds nobody present and returns false, so a leaver is
// announced once.
bool Match::RemovePlayer(int32_t iHeroID, bool bDisconnected) {
    MatchHero* hero = FindPresentPlayer(iHeroID);
    if (!hero) return false;
    // Cleared before anything is sent or chosen, so the leaver gets none of the messages below and
    // cannot be picked again as bot controller.
    hero->Present = false;
    m_pCombat->OnLeft(iHeroID);
    m_pFlags->OnLost(iHeroID, m_iTicks);
    const PlayerTeams team = hero->Entry.Team;
    if (m_iBotController == iHeroID) {
        // The leaver's teammate takes the bots over on its own client; the server follows the same rule.
        m_iBotController = 0;
        for (const MatchHero& other : m_kHeroes) {
            if (!other.IsBot && other.Present && other.Entry.Team == team) {
                m_iBotController = other.Entry.HeroID;
                break;
            }
        }
    }
    SendToPlayers(bDisconnected ? MatchMessages::Disconnect(iHeroID) : MatchMessages::MatchLeft(iHeroID));
    // In a one-against-one match the first leaver gives true, as the opponent remains; the second
    // gives false, as nobody is left to win.
    return !SideHasPlayer(team) && HasPlayers();
}

// Does not set m_bDecided itself; the callers here do that from the result. Points past the target
// still return true.
bool Match::AddPoint(PlayerTeams eTeam) {
    int32_t& points = eTeam == PlayerTeams::Blue ? m_iBluePoints : m_iRedPoints;
    ++points;
    return points >= m_kMode.PointsToWin;
}

// A side that left outweighs the score. Otherwise the points are read from the hero's own side: at
// Blue 3, Red 5 a Red hero wins and a Blue one loses.
GameResultsTypes Match::ResultFor(const MatchHero& kHero, bool bOtherSideLeft) const {
    if (bOtherSideLeft) return GameResultsTypes::winotherteamleft;
    const bool blue = kHero.Entry.Team == PlayerTeams::Blue;
    const int32_t own = blue ? m_iBluePoints : m_iRedPoints;
    const int32_t other = blue ? m_iRedPoints : m_iBluePoints;
    if (own == other) return GameResultsTypes::draw;
    return own > other ? GameResultsTypes::win : GameResultsTypes::lose;
}

void Match::SendEnd(const MatchHero& kHero, const MatchEnd& kEnd) {
    m_kOutput.SendTo(kHero.Entry.HeroID, MatchMessages::End(kHero.Entry.HeroID, m_iRoomID, m_kMode.MatchSeconds, kEnd));
}

bool Match::HasPlayers() const {
    return std::any_of(m_kHeroes.begin(), m_kHeroes.end(), [](const MatchHero& h) { return !h.IsBot && h.Present; });
}

bool Match::SideHasPlayer(PlayerTeams eTeam) const {
    return std::any_of(m_kHeroes.begin(), m_kHeroes.end(),
                       [eTeam](const MatchHero& h) { return !h.IsBot && h.Present && h.Entry.Team == eTeam; });
}

// Unlike FindPresentPlayer, this also finds a player who has left. Bots give nullptr, as unknown
// ids do.
const MatchHero* Match::FindPlayer(int32_t iHeroID) const {
    for (const MatchHero& hero : m_kHeroes) {
        if (!hero.IsBot && hero.Entry.HeroID == iHeroID) return &hero;
    }
    return nullptr;
}

MatchHero* Match::FindPresentPlayer(int32_t iHeroID) {
    for (MatchHero& hero : m_kHeroes) {
        if (!hero.IsBot && hero.Present && hero.Entry.HeroID == iHeroID) return &hero;
    }
    return nullptr;
}

// The default exception of -1 leaves nobody out as long as no hero has that id. SendToEach reads
// m_kRecipients through a view, so this must not be entered again before that call returns.
void Match::SendToPlayers(const MsgPacket& kPacket, int32_t iExcept) {
    m_kRecipients.clear();
    for (const MatchHero& hero : m_kHeroes) {
        if (!hero.IsBot && hero.Present && hero.Entry.HeroID != iExcept) m_kRecipients.push_back(hero.Entry.HeroID);
    }
    m_kOutput.SendToEach(m_kRecipients, kPacket);
}

}  // namespace vornith::server
