/*
 * Takes players from a match request to a stored result. OnMatchRequest queues a player by mode,
 * Matchmake turns queues into rooms through Form, and OnMove and OnCombat pass packets to the
 * Match found through m_kRoomOf and m_kMatches. Those two maps must agree: a connection in the
 * first names a live room in the second. Finish ends a match and pays the players still present,
 * while Depart drops a room that nobody is left in. The timer runs only while there is a match or
 * someone waiting, so a new request restarts it through Schedule.
 */
#include "server/Arena.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include "net/WireText.h"
#include "server/Database.h"
#include "server/MapTable.h"
#include "server/MatchMessages.h"
#include "server/TextRules.h"

namespace vornith::server {

namespace {

// Whole microseconds, rounded down: 30 ticks a second would give 33333.
constexpr auto TICK = std::chrono::microseconds(1'000'000 / TICKS_PER_SECOND);
// Every hero's mana pool when the content names none ("bsmp"): the client's own bar maximum.
constexpr double DEFAULT_MANA = 10.0;
constexpr double MAX_POOL = 1e9;
constexpr const char* FALLBACK_NICKNAME = "Player";

constexpr const char* BOT_NAMES[] = {"Aldric", "Brynn",   "Corvin", "Dara",   "Elric",
                                     "Fenna",  "Garrick", "Hale",   "Isolde", "Jorun"};
constexpr size_t BOT_NAME_COUNT = sizeof(BOT_NAMES) / sizeof(BOT_NAMES[0]);

// Bots play harder against higher ratings, in the steps of the rank bands.
struct DifficultyBand {
    int32_t MaxRating;
    BotsDifficulties Difficulty;
};
// Must stay in ascending order, since DifficultyFor takes the first band whose inclusive limit
// fits: 150 is EASY, 151 MEDIUM, 1600 HARD, and 1601 falls through to ULTRA_HARD.
constexpr DifficultyBand DIFFICULTY_BANDS[] = {
    {150, BotsDifficulties::EASY}, {500, BotsDifficulties::MEDIUM}, {1600, BotsDifficulties::HARD}};

BotsDifficulties DifficultyFor(int32_t iRating) {
    for (const DifficultyBand& band : DIFFICULTY_BANDS) {
        if (iRating <= band.MaxRating) return band.Difficulty;
    }
    return BotsDifficulties::ULTRA_HARD;
}

// The roster separates entries with '|' and fields with '$', and the frame is ASCII.
std::string RosterName(std::string_view strText) {
    std::string name = text::CleanNickname(strText);
    std::erase(name, '|');
    return text::ToWireAscii(name);
}

// Index into the profile's unlock flags (shaman, priest, warlock, sorcerer); -1 for the class open to all.
int ClassUnlockIndex(HeroClasses eClass) {
    switch (eClass) {
        case HeroClasses::SHAMAN: return 0;
        case HeroClasses::PRIEST: return 1;
        case HeroClasses::WARLOCK: return 2;
        case HeroClasses::SORCERER: return 3;
        default: return -1;
    }
}

// Loadout slot keys: the slot identifier + 100 x the class number; the spells fill identifiers 0 to 4.
constexpr int32_t CLASS_SLOT_STEP = 100;
constexpr int32_t SPELL_SLOTS = 5;

// Clamps before the cast, because converting a double outside the int32 range is undefined;
// MAX_POOL lies below the int32 maximum, and the lower bound keeps a pool from starting at zero.
int32_t Pool(double fValue) { return static_cast<int32_t>(std::clamp(fValue, 1.0, MAX_POOL)); }

}  // namespace

// Keeps references to its arguments, and m_kRules points into kOptions, so they must all outlive
// the arena. No timer is armed here; the first accepted match request does that.
Arena::Arena(asio::io_context& io, const Content& kContent, const ServerOptions& kOptions, ServerStats& stats,
             spdlog::logger& log, MatchHost& host)
    : m_kContent(kContent),
      m_kOptions(kOptions),
      m_kRules(kOptions.Rules.Match),
      m_kStats(stats),
      m_kLog(log),
      m_kHost(host),
      m_kRewards(kContent, kOptions.Rules.Match),
      m_kIo(io),
      m_kTimer(io),
      m_kRng(std::random_device{}()) {}

Arena::~Arena() = default;

// Makes every check before it changes anything, so a refused request leaves an earlier place in a
// queue intact. An accepted one gives up the old place and joins at the back with a new waiting
// time. The player may already be in a running match when this returns.
const char* Arena::OnMatchRequest(int32_t iConnectionID, const Account& kAccount, const MsgPacket& kPacket) {
    const std::string& strMode = kPacket.GetField(1);
    const std::string& strNickname = kPacket.GetField(2);
    const std::string& strClass = kPacket.GetField(3);

    GameplayTypes eMode = GameplayTypes::Invalid;
    if (!TryParseEnum(strMode, eMode) || eMode == GameplayTypes::Invalid) return "unknown mode";
    HeroClasses eClass = HeroClasses::NO_CLASS;
    if (!TryParseEnum(strClass, eClass) || !IsPlayableClass(eClass)) return "unknown hero class";
    if (m_bShuttingDown) return "shutting down";
    if (m_kRoomOf.count(iConnectionID)) return "already in a match";
    if (const char* why = CheckUnlocked(kAccount, eMode, eClass)) return why;

    Unqueue(iConnectionID);
    Waiting waiting;
    waiting.ConnectionID = iConnectionID;
    waiting.UDID = kAccount.UDID;
    waiting.Nickname = RosterName(strNickname);
    // The name sent by the client comes first, then the account's, then the fixed fallback,
    // because RosterName can strip a name down to nothing.
    if (waiting.Nickname.empty()) waiting.Nickname = RosterName(kAccount.Nickname);
    if (waiting.Nickname.empty()) waiting.Nickname = FALLBACK_NICKNAME;
    waiting.Class = eClass;
    waiting.Level = kAccount.PlayerLevel;
    waiting.Rating = kAccount.PlayerRating;
    waiting.Skills = kAccount.Skills;
    waiting.Loadout = kAccount.Loadout;
    const auto maps = MapTable::For(eMode);
    // The distribution includes both bounds, so three maps draw 0 to 2; the list must hold at
    // least one map. Form later plays the map of the first player it takes.
    waiting.Map = std::string(maps[std::uniform_int_distribution<size_t>(0, maps.size() - 1)(m_kRng)].Name);
    waiting.Since = std::chrono::steady_clock::now();
    // Before MATCH_START, so that the client stops pacing its reads before the burst that follows.
    m_kHost.SendTo(iConnectionID, MatchMessages::WaitingForMatch(iConnectionID, eMode, waiting.Map));
    // Queued even if the send above ended the connection: OnConnectionClosed only posts its work,
    // so DrainClosed runs later and takes the player out of the queue or the new room.
    m_kQueues[eMode].push_back(std::move(waiting));
    Matchmake(std::chrono::steady_clock::now());
    Schedule();
    return nullptr;
}

const char* Arena::CheckUnlocked(const Account& kAccount, GameplayTypes eMode, HeroClasses eClass) const {
    if (m_kOptions.DevMode || m_kOptions.OpenUnlocks) return nullptr;
    const TierRecord* tier = m_kContent.FindTier(eMode);
    if (!tier) return "mode not offered";
    if (tier->IsComingSoon) return "mode not open yet";
    // An empty tag means no level limit. If the content sets 5 for the tag, level 4 is refused and
    // level 5 passes.
    if (!tier->UnlockTag.empty() && kAccount.PlayerLevel < m_kContent.Config().Number(tier->UnlockTag)) {
        return "mode locked below its level";
    }
    const int unlock = ClassUnlockIndex(eClass);
    if (unlock >= 0 && !kAccount.Unlocks[static_cast<size_t>(unlock)]) return "class locked";
    return nullptr;
}

// Searches every mode, which keeps a connection in at most one queue however often it asks for a
// match.
void Arena::Unqueue(int32_t iConnectionID) {
    for (auto& [mode, queue] : m_kQueues) {
        std::erase_if(queue, [iConnectionID](const Waiting& w) { return w.ConnectionID == iConnectionID; });
    }
}

void Arena::Matchmake(std::chrono::steady_clock::time_point tNow) {
    for (auto& [mode, queue] : m_kQueues) {
        // Practice is always one player against bots.
        const size_t seats = mode == GameplayTypes::PRACTICE ? 1 : static_cast<size_t>(2 * m_kRules.For(mode).TeamSize);
        // Repeats until the queue is empty or its head must wait on. With a team size of 2 there
        // are 4 seats, so 9 waiting players make two full rooms, and the ninth stays until
        // FillWait has passed since joining. New players join at the back, so the front has waited
        // longest.
        while (!queue.empty()) {
            const bool full = queue.size() >= seats;
            const bool waited = mode == GameplayTypes::PRACTICE || tNow - queue.front().Since >= m_kRules.FillWait;
            if (!full && !waited) break;
            const size_t count = std::min(seats, queue.size());
            // The players are moved out first and their emptied entries erased before Form runs,
            // so nobody can be placed twice.
            std::vector<Waiting> players(std::make_move_iterator(queue.begin()),
                                         std::make_move_iterator(queue.begin() + static_cast<ptrdiff_t>(count)));
            queue.erase(queue.begin(), queue.begin() + static_cast<ptrdiff_t>(count));
            Form(mode, std::move(players));
        }
    }
}

MatchHero Arena::MakeHero(RosterEntry kEntry, int32_t iLevel, bool bBot) const {
    const ConfigTable& config = m_kContent.Config();
    MatchHero hero;
    hero.IsBot = bBot;
    hero.Status.HeroID = kEntry.HeroID;
    // A positive HeroHealth in the rules overrides the content. Otherwise health grows by level
    // from the base: with 100 as the base and 10 per level, level 5 has 100 + 10 x 4 = 140.
    hero.Status.HpMax = m_kRules.HeroHealth > 0 ? m_kRules.HeroHealth
                                                : Pool(config.Number("bshp") + config.Number("hpxlv") * (iLevel - 1));
    hero.Status.Hp = hero.Status.HpMax;
    hero.Status.Mana = Pool(config.Number("bsmp", DEFAULT_MANA));
    hero.Status.Speed = m_kRules.HeroMoveSpeed;
    hero.PlayerLevel = std::max(iLevel, 1);
    // Moved last, because HeroID is read from kEntry above.
    hero.Entry = std::move(kEntry);
    return hero;
}

void Arena::Equip(MatchHero& hero, const std::map<int32_t, int32_t>& kLoadout,
                  const std::map<int32_t, SkillProgress>& kSkills) const {
    // A class numbered 2 reads slots 200 to 204. Empty slots are skipped, so Equipped may hold
    // fewer than five spells and its positions are not slot numbers.
    const int32_t first = CLASS_SLOT_STEP * static_cast<int32_t>(hero.Entry.Class);
    for (int32_t slot = first; slot < first + SPELL_SLOTS; ++slot) {
        const auto it = kLoadout.find(slot);
        if (it != kLoadout.end()) hero.Equipped.push_back(it->second);
    }
    for (const auto& [type, progress] : kSkills) hero.SkillLevels[type] = progress.Level;
}

void Arena::EquipBot(MatchHero& hero) const {
    for (const ClassRecord& cls : m_kContent.Classes()) {
        if (cls.Class != static_cast<int32_t>(hero.Entry.Class)) continue;
        std::map<int32_t, SkillProgress> skills;
        // Bots know the skills of their class at level 1, whatever level their health is based on.
        for (int32_t type : cls.Skills) skills[type] = SkillProgress{1, 0};
        Equip(hero, cls.StartingLoadout, skills);
    }
}

// Seats the players, fills what is left with bots, then registers and starts the match. kPlayers
// must not be empty: the averages divide by its size, and the map comes from its first entry.
void Arena::Form(GameplayTypes eMode, std::vector<Waiting> kPlayers) {
    const ModeRules& mode = m_kRules.For(eMode);
    const int32_t teamSize = mode.TeamSize;
    // A full room plays side against side; bots fill a room with the players together on one side, so that one of
    // them can drive the bots for the side they fight.
    const bool withBots = kPlayers.size() < static_cast<size_t>(2 * teamSize);
    int32_t blue = 0;
    int32_t red = 0;
    int64_t levels = 0;
    int64_t ratings = 0;
    std::vector<MatchHero> heroes;
    for (size_t i = 0; i < kPlayers.size(); ++i) {
        const Waiting& w = kPlayers[i];
        // In a full room even positions go to blue and odd ones to red. With bots blue fills
        // first: three players at team size 2 take blue 0, blue 1 and red 0, and one bot gets red
        // 1.
        const bool toBlue = withBots ? blue < teamSize : i % 2 == 0;
        RosterEntry entry{
            w.Nickname, w.ConnectionID, w.Class, toBlue ? PlayerTeams::Blue : PlayerTeams::Red, toBlue ? blue++ : red++,
            w.Level};
        MatchHero hero = MakeHero(std::move(entry), w.Level, false);
        Equip(hero, w.Loadout, w.Skills);
        hero.UDID = w.UDID;
        hero.Rating = w.Rating;
        heroes.push_back(std::move(hero));
        levels += w.Level;
        ratings += w.Rating;
    }
    const auto count = static_cast<int64_t>(kPlayers.size());
    // Integer division drops the fraction, so levels 3 and 6 give bots of level 4.
    const auto averageLevel = static_cast<int32_t>(levels / count);
    // A random start followed by consecutive names keeps bot names distinct within a room until
    // there are more than BOT_NAME_COUNT bots.
    const size_t nameOffset = std::uniform_int_distribution<size_t>(0, BOT_NAME_COUNT - 1)(m_kRng);
    std::uniform_int_distribution<int32_t> anyClass(static_cast<int32_t>(HeroClasses::SHAMAN),
                                                    static_cast<int32_t>(HeroClasses::SORCERER));
    // Does nothing in a full room. Bot IDs count up from FIRST_BOT_ID in each room, so they are
    // unique within a room but not across rooms.
    for (int32_t bot = 0; blue < teamSize || red < teamSize; ++bot) {
        const bool toBlue = blue < teamSize;
        RosterEntry entry{BOT_NAMES[(nameOffset + static_cast<size_t>(bot)) % BOT_NAME_COUNT],
                          FIRST_BOT_ID + bot,
                          static_cast<HeroClasses>(anyClass(m_kRng)),
                          toBlue ? PlayerTeams::Blue : PlayerTeams::Red,
                          toBlue ? blue++ : red++,
                          -1};
        MatchHero hero = MakeHero(std::move(entry), averageLevel, true);
        EquipBot(hero);
        heroes.push_back(std::move(hero));
    }
    // One player drives the bots only beside a human teammate; a lone player's client drives them anyway.
    int32_t controller = 0;
    if (withBots && kPlayers.size() > 1) controller = heroes.front().Entry.HeroID;

    // Starts again at 1 after the largest value, since signed overflow is undefined.
    m_iLastRoomID = m_iLastRoomID == std::numeric_limits<int32_t>::max() ? 1 : m_iLastRoomID + 1;
    const int32_t room = m_iLastRoomID;
    auto match = std::make_unique<Match>(
        room, eMode, kPlayers.front().Map, m_kContent, mode, m_kRules, std::move(heroes), controller,
        DifficultyFor(static_cast<int32_t>(ratings / count)), m_kHost, static_cast<uint32_t>(m_kRng()));
    // Both maps are filled before Start, so the room can already be found by anything the start
    // sets off. The reference stays valid after the move because the map takes over the pointer,
    // not the Match object itself.
    for (const Waiting& w : kPlayers) m_kRoomOf[w.ConnectionID] = room;
    Match& started = *match;
    m_kMatches.emplace(room, std::move(match));
    m_kLog.info("room {}: {} on {} with {} player(s)", room, EnumText(eMode), kPlayers.front().Map, kPlayers.size());
    started.Start();
}

void Arena::OnMatchLeave(int32_t iConnectionID) { Depart(iConnectionID, false); }

const char* Arena::OnMove(int32_t iConnectionID, const MsgPacket& kPacket) {
    const std::string& strX = kPacket.GetField(1);
    const std::string& strZ = kPacket.GetField(2);
    const std::string& strRtt = kPacket.GetField(3);

    const auto room = m_kRoomOf.find(iConnectionID);
    if (room == m_kRoomOf.end()) return "not in a match";
    float x = 0.0f;
    float z = 0.0f;
    int32_t rtt = 0;
    if (!wire::ParseFloat(strX, x) || !wire::ParseFloat(strZ, z) || !wire::ParseInt(strRtt, rtt)) {
        return "malformed move";
    }
    Match& match = *m_kMatches.at(room->second);
    if (!match.OnMove(iConnectionID, x, z, rtt, std::chrono::steady_clock::now())) return "implausible move";
    return nullptr;
}

const char* Arena::OnCombat(int32_t iConnectionID, const MsgPacket& kPacket) {
    const auto room = m_kRoomOf.find(iConnectionID);
    if (room == m_kRoomOf.end()) return "not in a match";
    // Copied, because Finish erases the m_kRoomOf entry that the iterator points to. The match
    // reference is dead after Finish as well.
    const int32_t roomID = room->second;
    Match& match = *m_kMatches.at(roomID);
    const char* why = match.OnCombat(iConnectionID, kPacket);
    if (match.Decided()) Finish(roomID, false);
    return why;
}

void Arena::OnConnectionClosed(int32_t iConnectionID) {
    if (m_bShuttingDown) return;
    m_kClosed.push_back(iConnectionID);
    // One posted drain serves all connections that close before it runs.
    if (m_bDrainPosted) return;
    m_bDrainPosted = true;
    asio::post(m_kIo, [this] { DrainClosed(); });
}

void Arena::DrainClosed() {
    m_bDrainPosted = false;
    if (m_bShuttingDown) return;
    std::vector<int32_t> closed;
    // Depart may send, and a send can close further connections. Swapping the list out keeps this
    // loop's vector unchanged, and as the flag is already cleared, such late closes post a drain
    // of their own.
    closed.swap(m_kClosed);
    for (int32_t id : closed) Depart(id, true);
}

// Takes a player out of a queue or a match. The leave is recorded before the player data goes out,
// and a storage failure is counted and logged but does not stop the departure. If others remain
// and the opposing side has left, the match is finished for them; if nobody remains, it is
// discarded without results.
void Arena::Depart(int32_t iConnectionID, bool bDisconnected) {
    Unqueue(iConnectionID);
    const auto it = m_kRoomOf.find(iConnectionID);
    if (it == m_kRoomOf.end()) return;
    const int32_t room = it->second;
    m_kRoomOf.erase(it);
    Match& match = *m_kMatches.at(room);
    const GameplayTypes eMode = match.Mode();
    // Copied while the player is certainly still in the match, as the account change below comes
    // after the removal.
    const std::string udid = match.FindPlayer(iConnectionID)->UDID;
    const bool otherSideLeft = match.RemovePlayer(iConnectionID, bDisconnected);
    m_kLog.info("room {}: player {} {}", room, iConnectionID, bDisconnected ? "dropped" : "left");
    try {
        m_kHost.ChangeAccounts({{udid, [this, eMode](Account& a) { m_kRewards.RecordLeave(a, eMode); }}});
    } catch (const StorageError& e) {
        ++m_kStats.StorageFailures;
        m_kLog.error("room {}: storing the leave of player {} failed: {}", room, iConnectionID, e.what());
    }
    if (!bDisconnected) m_kHost.SendPlayerData(iConnectionID);
    if (!match.HasPlayers()) {
        m_kMatches.erase(room);
    } else if (otherSideLeft) {
        Finish(room, true);
    }
}

void Arena::Finish(int32_t iRoomID, bool bOtherSideLeft) {
    const auto it = m_kMatches.find(iRoomID);
    // Taken out of the map first, so the room is gone for lookups while this function still owns
    // the match for the messages below. The room must exist, since the iterator is not checked.
    std::unique_ptr<Match> match = std::move(it->second);
    m_kMatches.erase(it);
    const GameplayTypes eMode = match->Mode();

    struct Outcome {
        const MatchHero* Hero;
        MatchEnd End;
    };
    std::vector<Outcome> outcomes;
    outcomes.reserve(match->Heroes().size());
    for (const MatchHero& hero : match->Heroes()) {
        // Players who left were already handled by Depart, so they get neither a result here nor a
        // second account change.
        if (hero.IsBot || !hero.Present) continue;
        MatchEnd end;
        end.Result = match->ResultFor(hero, bOtherSideLeft);
        end.Rating = hero.Rating;
        outcomes.push_back({&hero, end});
        m_kRoomOf.erase(hero.Entry.HeroID);
    }
    std::vector<AccountChange> changes;
    for (Outcome& o : outcomes) {
        // Each change holds a reference into outcomes and writes the granted rewards back through
        // it, so outcomes must not grow or shrink until ChangeAccounts has returned.
        changes.push_back({o.Hero->UDID, [this, eMode, &o](Account& a) {
                               o.End = m_kRewards.Grant(a, eMode, o.End.Result, o.Hero->Combat.Kills);
                           }});
    }
    try {
        m_kHost.ChangeAccounts(changes);
    } catch (const StorageError& e) {
        ++m_kStats.StorageFailures;
        m_kLog.error("room {}: storing the results failed, nothing was paid: {}", iRoomID, e.what());
        // Grant may already have filled in rewards before the storing failed, so they are reset to
        // zero and the old rating; only the result is kept.
        for (Outcome& o : outcomes) o.End = MatchEnd{o.End.Result, 0, 0, o.Hero->Rating, "none"};
    }
    // Stored before told: an end message never names a reward that a crash could take back.
    for (const Outcome& o : outcomes) {
        match->SendEnd(*o.Hero, o.End);
        m_kHost.SendPlayerData(o.Hero->Entry.HeroID);
    }
    m_kLog.info("room {}: ended{}", iRoomID, bOtherSideLeft ? ", the other side left" : "");
}

void Arena::Schedule() {
    if (m_bTicking || m_bShuttingDown) return;
    m_bTicking = true;
    m_tNextTick = std::chrono::steady_clock::now() + TICK;
    m_kTimer.expires_at(m_tNextTick);
    m_kTimer.async_wait([this](const asio::error_code& ec) {
        if (!ec) OnTick();
    });
}

void Arena::Tick(std::chrono::steady_clock::time_point tNow) {
    if (m_bShuttingDown) return;
    // Finish erases from m_kMatches, which would break the loop over it, so ended rooms are
    // collected first and finished afterwards.
    std::vector<int32_t> ended;
    for (auto& [room, match] : m_kMatches) {
        if (match->Tick()) ended.push_back(room);
    }
    for (int32_t room : ended) Finish(room, false);
    Matchmake(tNow);
}

void Arena::OnTick() {
    m_bTicking = false;
    if (m_bShuttingDown) return;
    const auto now = std::chrono::steady_clock::now();
    Tick(now);
    m_kStats.Ticks.Matches.store(static_cast<int64_t>(m_kMatches.size()), std::memory_order_relaxed);
    if (!m_kMatches.empty()) m_kStats.Ticks.Add(std::chrono::steady_clock::now() - now);
    const bool waiting =
        std::any_of(m_kQueues.begin(), m_kQueues.end(), [](const auto& q) { return !q.second.empty(); });
    // Returning without a new wait lets the timer rest; m_bTicking is false by now, so the next
    // Schedule can arm it.
    if (m_kMatches.empty() && !waiting) return;
    // Fixed steps: the next one is due a tick after this one was, unless the thread fell a whole tick behind.
    m_bTicking = true;
    // With a 50 ms tick due at 1000, running at 1010 puts the next at 1050, so small delays do not
    // add up. Running at 1080 puts it at 1080, and missed ticks are not made up in a burst.
    m_tNextTick = std::max(m_tNextTick + TICK, now);
    m_kTimer.expires_at(m_tNextTick);
    m_kTimer.async_wait([this](const asio::error_code& ec) {
        if (!ec) OnTick();
    });
}

void Arena::Shutdown() {
    // Set first, because cancelling cannot recall a timer handler or drain that is already queued;
    // those still run, see the flag and return.
    m_bShuttingDown = true;
    m_kTimer.cancel();
    m_kQueues.clear();
    m_kMatches.clear();
    m_kRoomOf.clear();
    m_kClosed.clear();
}

GameplayTypes Arena::ModeOf(int32_t iConnectionID) const {
    const auto it = m_kRoomOf.find(iConnectionID);
    return it == m_kRoomOf.end() ? GameplayTypes::Invalid : m_kMatches.at(it->second)->Mode();
}

}  // namespace vornith::server
