/*
 * Plays both sides of a ten-hero match: it builds the headless client and acts as its server over
 * a loopback connection. The constructor starts the engine services, runs the start-up steps, logs
 * in and begins the match, in that order, since each stage relies on the one before. Afterwards
 * TopUpProjectiles sends casts for the bots, and Sync sends a numbered marker behind them and
 * steps until the client has handled it. Game time advances by a fixed amount per frame, while all
 * waiting is limited in real time.
 */
#include "HeadlessBrawl.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/AppOptions.h"
#include "app/EngineServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "hero/Hero.h"
#include "net/GameClient.h"
#include "server/MatchMessages.h"
#include "spells/SpellProjectile.h"

namespace vornith::sessiontest {

namespace {

namespace fs = std::filesystem;
using server::MatchMessages;

constexpr float FRAME_SECONDS = 1.0f / 30.0f;
constexpr auto WAIT_LIMIT = std::chrono::seconds(10);
constexpr int ROOM = 42;
// Bounds the top-up, since projectiles that land while new ones arrive could keep the count short
// for a long time.
constexpr int TOP_UP_ROUNDS = 10;
constexpr auto QUEUE_PAUSE = std::chrono::microseconds(100);

// Login sends this text only after the client has asked for its class, and PLAYER_DATA directly
// behind it.
const std::string CLASS_CONFIRM =
    "{f7_Merlin_C12345_2_eu-1_0_30_g_5_3600_0_7200_1_1-3-12$18-1-0$26-0-5_200:1!201:18!-1:4_"
    "d1:0:fireboltxp:50:0:10:0$d2:1:potionxp:5:1:1:1_0_86400_600_1209600_3_2}";

const std::string PLAYER_DATA =
    "{j7_6_340_1500_45_1001_777_31_q01=2=0--q03=1=1_w|-1|0$s|120|1_C47152$B12345_1$2$3$4$5$6$7$8}";

// Every skill that flies, so the brawl shows each kind of flight.
constexpr SkillTypes PROJECTILE_SKILLS[] = {
    SkillTypes::FIREBOLT,      SkillTypes::FROSTBOLT,   SkillTypes::ICE_LANCE,
    SkillTypes::SHADOWBOLT,    SkillTypes::CHAOS_BOLT,  SkillTypes::MAGIC_MISSILE,
    SkillTypes::BOLT_OF_LIGHT, SkillTypes::FROST_BLAST, SkillTypes::LAVA_LASH};
constexpr HeroClasses CLASSES[] = {HeroClasses::SHAMAN, HeroClasses::WIZARD, HeroClasses::PRIEST};
// Index 0 is the local hero, so the bots get 901 to 909, well away from LOCAL_ID.
constexpr int FIRST_BOT_ID = 900;

// The local hero first, then the bots; the first half Blue.
int HeroID(int iIndex) { return iIndex == 0 ? HeadlessBrawl::LOCAL_ID : FIRST_BOT_ID + iIndex; }
// With ten heroes, indices 0 to 4 are Blue and 5 to 9 Red. SendCast relies on this split to find
// an enemy.
PlayerTeams TeamOf(int iIndex) { return iIndex < HeadlessBrawl::HEROES / 2 ? PlayerTeams::Blue : PlayerTeams::Red; }

std::vector<server::RosterEntry> Roster() {
    std::vector<server::RosterEntry> roster;
    for (int i = 0; i < HeadlessBrawl::HEROES; ++i) {
        server::RosterEntry entry;
        entry.Nickname = i == 0 ? "Merlin" : "Bot" + std::to_string(i);
        entry.HeroID = HeroID(i);
        entry.Class = i == 0 ? HeroClasses::PRIEST : CLASSES[i % 3];
        entry.Team = TeamOf(i);
        // The index restarts for the second team, so each side uses 0 to 4 once.
        entry.SpawnIndex = i % (HeadlessBrawl::HEROES / 2);
        entry.Level = i == 0 ? 5 : -5;
        roster.push_back(entry);
    }
    return roster;
}

}  // namespace

// The profile directory is deleted here and again in the destructor, so the caller must pass one
// that holds nothing worth keeping. A failing stage throws, and in that case the destructor does
// not run.
HeadlessBrawl::HeadlessBrawl(const fs::path& kProfile) : m_kProfile(kProfile) {
    fs::remove_all(m_kProfile);
    fs::create_directories(m_kProfile);
    m_pWorld = std::make_unique<engine::World>();
    m_pWorld->time().UseManualClock(FRAME_SECONDS);
    app::AppOptions options;
    options.headless = true;
    options.maxFps = 0;
    options.seed = 1234;
    engine::Backend& backend = app::CreateEngineServices(*m_pWorld, options);
    engine::Preferences& prefs = m_pWorld->GetService<engine::Preferences>();
    if (!prefs.Open(m_kProfile)) throw std::runtime_error("cannot open the preferences");
    // Stored before the backend and the start-up steps run, so the client finds the nickname and
    // the login flag in place when it begins.
    prefs.SetInt("FirstLogin", 0);
    prefs.SetString("Nickname", "Merlin");
    if (!backend.Start(*m_pWorld, {})) throw std::runtime_error("the headless backend did not start");

    SessionSettings settings;
    settings.Seed = 1234;
    settings.Connection.HostLive = "127.0.0.1";
    // The peer is a member and exists before this body runs, so its port is already known when the
    // client's settings are filled in.
    settings.Connection.Port = static_cast<uint16_t>(m_kPeer.Port());
    for (const PreloadStep& step : m_kBoot.Steps(*m_pWorld, backend, VORNITH_CONTENT_DIR, settings))
        if (!step.Run()) throw std::runtime_error("start-up step " + step.Name + " failed");
    m_pManager = m_pWorld->scene().Find("GameManager")->GetComponent<GameManager>();
    Login();
    StartMatch();
}

HeadlessBrawl::~HeadlessBrawl() {
    // The manager goes first, while the world and its services still exist for its own teardown.
    // The world follows, and only then are the profile files deleted.
    m_pWorld->scene().DestroyImmediate(&m_pManager->gameObject());
    m_pWorld.reset();
    fs::remove_all(m_kProfile);
}

void HeadlessBrawl::Frame() {
    // The scripted peer answers no pings, so the connection's watchdog is fed by hand before each
    // step. Without it a long run could be taken for a lost connection.
    if (GameClient* client = m_pManager->Client()) client->ReceivedPang();
    m_pWorld->Step();
}

bool HeadlessBrawl::StepUntil(const std::function<bool()>& fnDone, bool bPaced) {
    // The login's waits are in game time and the connection's in real time: frames keep to the clock until the
    // match; inside it only the casts' arrival is waited for.
    const auto pause =
        bPaced ? std::chrono::microseconds(static_cast<int64_t>(FRAME_SECONDS * 1e6f)) : std::chrono::microseconds(500);
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (std::chrono::steady_clock::now() - start < WAIT_LIMIT) {
        Frame();
        if (fnDone()) return true;
        // The deadline moves on by a fixed pause instead of being set from the current time. After
        // a slow frame the sleep returns at once until the schedule is caught up.
        next += pause;
        std::this_thread::sleep_until(next);
    }
    return false;
}

void HeadlessBrawl::Login() {
    // The client needs a frame to open its connection before the peer can accept it.
    Frame();
    if (!m_kPeer.Accept()) throw std::runtime_error("the client did not connect");
    m_kPeer.SendFrame("{a" + std::to_string(LOCAL_ID) + "_gcd-1.5$xprate-100}");
    const bool bAsked = StepUntil(
        [this] {
            for (const std::string& text : m_kPeer.Received())
                if (text.starts_with("{e")) return true;
            return false;
        },
        true);
    if (!bAsked) throw std::runtime_error("no CLASS_SELECT after START");
    m_kPeer.SendFrame(CLASS_CONFIRM);
    m_kPeer.SendFrame(PLAYER_DATA);
    const bool bIn = StepUntil(
        [this] {
            // Both replies must have taken effect: one initialises the hero and the other fills
            // the profile. The match starts only after that.
            return m_pManager->ThePlayerHero()->IsInitialized() && m_pManager->Profile().HasReceivedPlayerData();
        },
        true);
    if (!bIn) throw std::runtime_error("the hero was not initialised or the profile did not arrive");
}

void HeadlessBrawl::StartMatch() {
    const std::vector<server::RosterEntry> roster = Roster();
    m_kPeer.SendFrame(MatchMessages::MatchStart(LOCAL_ID, ROOM, GameplayTypes::DEATHMATCH, roster, 99, "ArenaRuins",
                                                LOCAL_ID, BotsDifficulties::MEDIUM)
                          .ToString());
    for (const server::RosterEntry& entry : roster) {
        server::HeroStatus status;
        status.HeroID = entry.HeroID;
        // Far more health than usual play needs, so that heroes stay alive under a long stream of
        // hits and the brawl keeps its full roster.
        status.Hp = status.HpMax = 100000;
        status.Mana = 100;
        status.Speed = 3.5f;
        m_kPeer.SendFrame(MatchMessages::StatusUpdate(status).ToString());
    }
    const bool bStarted = StepUntil(
        [this] {
            const Hero* player = m_pManager->ThePlayerHero();
            // The match's list does not include the local hero, hence the added one: nine bots
            // plus the player make ten.
            if (!player->IsPlaying || m_pManager->TheMatch().Heroes().size() + 1 < HEROES) return false;
            for (const engine::Handle<Hero>& hero : m_pManager->TheMatch().Heroes())
                if (hero.Get() && hero.Get()->IsDead()) return false;
            return !player->IsDead();
        },
        true);
    if (!bStarted) throw std::runtime_error("the match did not start with every hero alive");
}

// Counts only active root objects that carry a SpellProjectile, so a projectile that is switched
// off or parented to something else is left out.
int HeadlessBrawl::LiveProjectiles() {
    int iLive = 0;
    for (engine::GameObject* root : m_pWorld->scene().Roots())
        if (root->activeInHierarchy() && root->GetComponent<SpellProjectile>()) ++iLive;
    return iLive;
}

bool HeadlessBrawl::TopUpProjectiles(int iCount) {
    // Some land while the casts arrive, and a missile cast flies several: a few rounds come close enough.
    for (int round = 0; round < TOP_UP_ROUNDS; ++round) {
        // Counted afresh each round. If 20 are wanted and 12 fly, 8 casts go out; if 5 projectiles
        // land meanwhile, the next round sends 5 more.
        const int iMissing = iCount - LiveProjectiles();
        if (iMissing <= 0) return true;
        for (int i = 0; i < iMissing; ++i) SendCast();
        if (!Sync()) return false;
    }
    // Reached when the rounds are used up, even if the count is still a little short. False is
    // kept for casts that did not arrive.
    return true;
}

void HeadlessBrawl::SendCast() {
    // Bots take turns, each with the next skill; each aims at the enemy across the roster.
    const int iCaster = 1 + m_iNextCaster % (HEROES - 1);
    // Half a roster away is the other team. Caster 1 aims at 6, caster 5 at index 0, the local
    // hero, and caster 9 at 4. The local hero itself is not among the casters.
    const int iTarget = (iCaster + HEROES / 2) % HEROES;
    server::CastEnd cast;
    cast.CasterID = HeroID(iCaster);
    cast.Success = true;
    // The skill changes after each full turn of nine bots: casts 0 to 8 use the first skill, cast
    // 9 the second, and cast 81 begins the list again.
    const size_t iSkill = static_cast<size_t>(m_iNextCaster / (HEROES - 1)) % std::size(PROJECTILE_SKILLS);
    cast.Skill = static_cast<int32_t>(PROJECTILE_SKILLS[iSkill]);
    cast.Position = cast.Direction = "bxx";
    cast.TargetID = HeroID(iTarget);
    cast.TargetRequired = true;
    m_kPeer.SendFrame(MatchMessages::EndCast(cast).ToString());
    ++m_iUnhandled;
    ++m_iNextCaster;
}

bool HeadlessBrawl::Sync() {
    // The users-online answer stores its first number: once it shows, everything sent before it is handled.
    const int iMarker = ++m_iSync;
    m_kPeer.SendFrame(MsgPacket(MsgPacket::MsgTypes::USERS_ONLINE_INFO,
                                std::to_string(LOCAL_ID) + "_" + std::to_string(iMarker) + "_0_0_0")
                          .ToString());
    // The marker is a queued text like the casts, so it has to be counted, or the wait below would
    // end one packet early.
    ++m_iUnhandled;
    if (!WaitUntilQueued()) return false;
    // Cleared before stepping, because the coming frames empty the queue and the next count must
    // begin at zero.
    m_iUnhandled = 0;
    return StepUntil([this, iMarker] { return m_pManager->TheSession().USERS_ONLINE_TOTAL == iMarker; }, false);
}

bool HeadlessBrawl::WaitUntilQueued() {
    const GameClient* client = m_pManager->Client();
    if (!client) return false;
    const auto start = std::chrono::steady_clock::now();
    // No frame runs during this wait, so the queue can only grow. The comparison holds as long as
    // the casts were sent after the last Sync without a frame in between, as TopUpProjectiles
    // does.
    while (client->QueuedPackets() < m_iUnhandled) {
        if (std::chrono::steady_clock::now() - start > WAIT_LIMIT) return false;
        std::this_thread::sleep_for(QUEUE_PAUSE);
    }
    return true;
}

}  // namespace vornith::sessiontest
