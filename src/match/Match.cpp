/*
 * Runs a match from the search to the results: a delayed request, the start packet that builds the
 * stage and heroes, clock updates, the end sequence and leaving. The local hero exists across
 * matches and is only reset, while the others are created from the roster, held in m_kHeroes and
 * destroyed by ClearStage(). m_iGameRoomID is -1 when no match is on, which is what allows a new
 * request. Starting, ending, leaving and losing the session all go through ClearStage(), which
 * returns to the menu view but leaves the room id to its callers.
 */
#include "match/Match.h"

#include <fmt/format.h>

#include "effects/EffectsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "match/MatchRoster.h"
#include "net/EnumNames.h"
#include "net/GameClient.h"
#include "net/WireText.h"

namespace vornith {

using engine::Log;

namespace {

// Seconds after the start of a match during which IsInputAccepted() still says no.
constexpr float MATCH_START_INPUT_BLOCK = 0.5f;
constexpr float MATCH_ENDED_SLOW_SECONDS = 0.3f;
// The wait between the end notice and the results; the stage stays up until it is over.
constexpr float RESULTS_DELAY_SECONDS = 2.0f;

// Checks the range before the cast, with winotherteamleft as the upper bound: 4 is accepted, 5 and
// -1 become invalid. A result added after it has to become the new bound.
GameResultsTypes ResultFromInt(int32_t iValue) {
    return iValue >= 0 && iValue <= static_cast<int32_t>(GameResultsTypes::winotherteamleft)
               ? static_cast<GameResultsTypes>(iValue)
               : GameResultsTypes::invalid;
}

}  // namespace

// The parts receive *this while the match is still being built, so their constructors may keep the
// reference but must not call into it. A seed of 0 draws one from the random device; any other
// seed makes RandomRange() repeat the same sequence.
Match::Match(engine::Component& kOwner, Session& kSession, GameData& kData, MatchEvents& kEvents, uint32_t iSeed)
    : m_kOwner(kOwner),
      m_kSession(kSession),
      m_kData(kData),
      m_kEvents(kEvents),
      m_kCombat(kOwner, kSession, kData, *this, kEvents),
      m_kObjectives(kOwner, kSession, *this, kEvents),
      m_kBots(*this),
      m_kInput(kOwner, kSession, *this, m_kCombat, kEvents),
      m_kRandom(iSeed ? iSeed : std::random_device{}()) {}

void Match::Awake() {
    m_kStage.Attach(m_kOwner.gameObject().scene());
    // The local hero does not come from CreateHero(), so it gets here what that method gives to
    // the others.
    if (Hero* player = LocalHero()) {
        player->SetContext(*this, m_kOwner);
        player->SetCombatContext(m_kCombat);
        player->SetBotBrain(m_kBots);
    }
    m_kStage.SetRootActive(MatchStage::ENVIRONMENT, false);
    m_kInput.Awake();
}

float Match::Now() const { return m_kOwner.world().time().time; }

// A configured pool of zero or less falls back to the hero's default, so heroes never start with
// an empty maximum from the data.
int Match::ManaPool() const {
    const int iPool = m_kData.GetGenericConfig("bsmp");
    return iPool > 0 ? iPool : Hero::DEFAULT_MANA_MAX;
}

// fMin must not be above fMax, as the standard distribution requires.
float Match::RandomRange(float fMin, float fMax) {
    return std::uniform_real_distribution<float>(fMin, fMax)(m_kRandom);
}

float Match::MatchmakingDelayMin(GameplayTypes eMode) {
    switch (eMode) {
        case GameplayTypes::PRACTICE: return 2.0f;
        case GameplayTypes::DUEL: return 3.0f;
        case GameplayTypes::DEATHMATCH:
        case GameplayTypes::WARSONG: return 4.0f;
        default: return 2.8f;
    }
}

// Has to stay at or above MatchmakingDelayMin() for the same mode, since both go into
// RandomRange(). A duel waits between 3 and 6.5 seconds.
float Match::MatchmakingDelayMax(GameplayTypes eMode) {
    switch (eMode) {
        case GameplayTypes::PRACTICE: return 4.0f;
        case GameplayTypes::DUEL: return 6.5f;
        case GameplayTypes::DEATHMATCH:
        case GameplayTypes::WARSONG: return 9.5f;
        default: return 7.3f;
    }
}

void Match::RequestMatchClick(GameplayTypes eMode) {
    // Stops a search that is still waiting, so two quick clicks lead to one request, for the mode
    // clicked last.
    m_kOwner.StopRoutine(m_pCo);
    m_eCurrentGameplay = eMode;
    m_kEvents.OnFindingMatch(eMode);
    m_pCo =
        m_kOwner.StartRoutine(MatchmakingDelayed(RandomRange(MatchmakingDelayMin(eMode), MatchmakingDelayMax(eMode))));
}

engine::Routine Match::MatchmakingDelayed(float fDelay) {
    co_await engine::WaitForSeconds(fDelay);
    RequestMatch();
}

void Match::RequestMatch() {
    // Room ids count from 0; a negative one means that no match is on.
    if (m_iGameRoomID >= 0) {
        Log("cannot request match another one is already in  progress!");
        return;
    }
    GameClient* client = m_kSession.Client();
    const Hero* player = LocalHero();
    if (!client || !player) return;
    const std::string payload = std::to_string(client->ID()) + "_" + EnumText(m_eCurrentGameplay) + "_" +
                                m_kSession.m_strCurrentNickname + "_" + EnumText(player->HeroClass) + "_000";
    client->SendToServer(MsgPacket(MsgPacket::MsgTypes::MATCH_REQUEST, payload));
}

void Match::OnWaitingForMatch(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    const int iMode = kPacket.GetInt(1);
    const std::string& strMap = kPacket.GetField(2);
    if (!m_kSession.IsOwnClient(iClientID)) return;
    gameplayStarted = true;
    GameplayTypes eMode = GameplayTypes::Invalid;
    TryEnumFromNumber(iMode, eMode);
    Log("OnWaitingForMatch ---> gameplay=" + EnumText(eMode) + " map=" + strMap);
}

void Match::OnMatchStart(const MsgPacket& kPacket) {
    const int iRoomID = kPacket.GetInt(1);
    const int iMode = kPacket.GetInt(2);
    const std::string& strRoster = kPacket.GetField(3);
    const int iPointsToWin = kPacket.GetInt(4);
    const std::string& strMap = kPacket.GetField(5);
    const int iBotController = kPacket.GetInt(6);
    const int iDifficulty = kPacket.GetInt(7);

    Hero* player = LocalHero();
    // A start that arrives while the local hero is playing is dropped, so a repeated packet cannot
    // rebuild a running match.
    if (!m_kSession.IsConnected() || !player || player->IsPlaying) return;

    // This switches to the menu view, hides the environment and the local hero and clears
    // gameplayStarted, so all that turns them on again has to come later.
    ClearStage();
    m_kStage.SetRootActive(MatchStage::CENTER_FLAG, false);
    player->IsBotController = false;
    gameEndedReceived = false;
    gameEnded = false;

    m_iGameRoomID = iRoomID;
    GameplayTypes eMode = GameplayTypes::Invalid;
    TryEnumFromNumber(iMode, eMode);
    BotsDifficulty = BotsDifficulties::EASY;
    TryEnumFromNumber(iDifficulty, BotsDifficulty);

    m_kEvents.OnMatchStarting(iPointsToWin);
    player->kills = 0;
    player->deaths = 0;
    player->m_iMpMax = ManaPool();

    ChangeEnvironment(eMode, strMap);
    m_kStage.SetRootActive(MatchStage::ENVIRONMENT, true);
    player->gameObject().SetActive(true);

    // The end sequence of the last match may still be waiting. Left alone, it would clear the new
    // stage and show the old results over it.
    StopGameEndedSequence();
    BlockInput(MATCH_START_INPUT_BLOCK);
    InputsEnabled = true;

    CreateHeroesFromString(strRoster);

    IsInFriendMatchAgainstBots = iBotController > 0;
    // The controller is found by its id, so this has to come after the roster has filled
    // m_kHeroes.
    if (iBotController == player->HeroID) {
        player->IsBotController = true;
        Log("I am bot controller!!");
    } else if (Hero* controller = GetHero(iBotController)) {
        controller->IsBotController = true;
        Log(controller->Nickname + " is the bot controller!");
    }

    gameplayStarted = true;
    SetupCamera(false);
    player->RefreshClass();
    m_kStage.SetRootActive(MatchStage::TARGET_MARKER, false);
    player->m_pTarget.Reset();
    m_kInput.OnMatchStarted();
    m_kEvents.OnMatchStarted();
    // Needs the mode from ChangeEnvironment() and the local hero's team from the roster, so it
    // cannot move up.
    SetupFlagBases();
    m_kObjectives.OnMatchStarted();
}

// Makes one hero from the template, wired to this match but without name, team or id; Initialize()
// is left to the caller. Returns null if the template cannot be instantiated or carries no Hero.
Hero* Match::CreateHero() {
    engine::Scene& scene = m_kOwner.gameObject().scene();
    engine::GameObject* object = scene.Instantiate(Session::HERO_PREFAB);
    if (!object) return nullptr;
    object->transform().SetPosition(engine::Vector3::zero());
    Hero* hero = object->GetComponent<Hero>();
    if (!hero) {
        engine::LogError(std::string(Session::HERO_PREFAB) + " has no Hero");
        // The object is already in the scene and would stay there without an owner.
        scene.Destroy(object);
        return nullptr;
    }
    hero->SetContext(*this, m_kOwner);
    hero->SetCombatContext(m_kCombat);
    hero->SetBotBrain(m_kBots);
    hero->m_iMpMax = ManaPool();
    return hero;
}

// Fills m_kHeroes with everyone on the roster except the local hero, which is reused and stays out
// of the list. Loops over m_kHeroes therefore do not meet it, and GetHero() handles it apart.
void Match::CreateHeroesFromString(const std::string& strRoster) {
    m_kHeroes.clear();
    Hero* player = LocalHero();
    const MatchRoster::Parsed roster = MatchRoster::Parse(strRoster);
    // The error is only logged; the entries that could be read are still used.
    if (!roster.Complete) engine::LogError("malformed match roster: " + strRoster);

    for (const RosterEntry& entry : roster.Entries) {
        Hero* hero = nullptr;
        if (player && m_kSession.IsOwnClient(entry.HeroID)) {
            hero = player;
            hero->PlayerLevel = entry.Level;
            hero->SetTeam(entry.Team);
            // The name comes from the session, not from the roster entry.
            hero->SetName(m_kSession.m_strCurrentNickname);
            hero->Revive();
            hero->IsPlaying = true;
        } else {
            hero = CreateHero();
            if (!hero) continue;
            hero->Initialize(entry.Nickname, entry.HeroID, entry.HeroClass, entry.Team, entry.Level);
            m_kHeroes.emplace_back(hero);
        }
        SetStartPosition(*hero, entry.StartPosition);
    }

    // A second pass, because friend or enemy is judged against the local hero's team, and that
    // hero's entry may be the last one on the roster.
    for (const engine::Handle<Hero>& handle : m_kHeroes) {
        Hero* hero = handle.Get();
        if (!hero) continue;
        hero->RefreshPlayerType();
        hero->InitMarker();
        hero->Revive();
        hero->IsPlaying = true;
    }
    m_kEvents.OnHeroesCreated();

    // Turns the local hero towards an enemy. It works only after both passes, which set the
    // positions and the player types.
    if (const Hero* opponent = GetRandomOpponent(); opponent && player) {
        const engine::Vector3 at = opponent->transform().position();
        player->RotateImmediately(at.x, at.y, at.z);
    }
}

void Match::SetStartPosition(Hero& kHero, int iIndex) {
    const engine::GameObject* node = m_kStage.SpawnNode(kHero.GetTeam(), iIndex);
    // With no node for this team and index, the hero stays where it is.
    if (!node) return;
    const engine::Vector3 at = node->transform().position();
    kHero.SetStartPosition(iIndex, at.x, at.y, at.z);
}

void Match::ChangeEnvironment(GameplayTypes eMode, const std::string& strMap) {
    m_eCurrentGameplay = eMode;
    m_strCurrentEnv = strMap;
    m_kStage.ChangeEnvironment(strMap);
}

void Match::SetupFlagBases() {
    engine::GameObject* blue = m_kStage.m_pFlagBaseBlue.Get();
    engine::GameObject* red = m_kStage.m_pFlagBaseRed.Get();
    const Hero* player = LocalHero();
    if (m_eCurrentGameplay != GameplayTypes::WARSONG || !blue || !red || !player) return;
    // Whatever its colour, the local team's base looks blue and the enemy's red.
    const bool bPlayerBlue = player->GetTeam() == PlayerTeams::Blue;
    const auto show = [](engine::GameObject& kBase, bool bBlueLook) {
        if (engine::GameObject* look = kBase.FindChild("Blue")) look->SetActive(bBlueLook);
        if (engine::GameObject* look = kBase.FindChild("Red")) look->SetActive(!bBlueLook);
    };
    // For a local hero on the red team bPlayerBlue is false, so the blue base shows its "Red" look
    // and the red base its "Blue" one.
    show(*blue, bPlayerBlue);
    show(*red, !bPlayerBlue);
}

// One flag switches the whole view: true shows the menu set and its camera and hides the local
// hero, false does the reverse.
void Match::SetupCamera(bool bMenus) {
    if (Hero* player = LocalHero()) player->gameObject().SetActive(!bMenus);
    m_kStage.SetRootActive(MatchStage::OFFGAME_ENV, bMenus);
    m_kStage.SetRootActive(MatchStage::OFFGAME_CAMERA, bMenus);
    m_kStage.SetRootActive(MatchStage::INGAME_CAMERA, !bMenus);
    m_kEvents.OnCameraSetup(bMenus);
}

void Match::OnGameUpdate(const MsgPacket& kPacket) {
    const int iRoomID = kPacket.GetInt(1);
    const int iClock = kPacket.GetInt(2);
    const int iDuration = kPacket.GetInt(3);
    const bool bEnded = kPacket.GetInt(4) > 0;
    const int iResult = kPacket.GetInt(5);
    const int iGold = kPacket.GetInt(6);
    const int iXp = kPacket.GetInt(7);
    const int iRating = kPacket.GetInt(8);
    const std::string& strFriendToken = kPacket.GetField(9);
    const std::string& strChest = kPacket.GetField(10);

    // The final update counts once. Later ones are dropped until OnMatchStart() clears the flag.
    if (gameEndedReceived) return;
    if (iRoomID != m_iGameRoomID) {
        engine::LogError(fmt::format("({}) received update of room not in mine was {}", iRoomID, m_iGameRoomID));
        return;
    }
    m_kEvents.OnMatchClock(iClock, iDuration);
    if (!bEnded) return;
    // Kept in members because GameEndedDelayed() shows them only after its waits, long after this
    // packet is gone.
    gameResult = ResultFromInt(iResult);
    gameRewardsGold = iGold;
    gameRewardsXp = iXp;
    gameRewardChest = strChest;
    if (Hero* player = LocalHero()) player->PlayerRating = iRating;
    m_kEvents.OnMatchFriendToken(strFriendToken);
    gameEndedReceived = true;
    GameEnded();
}

void Match::GameEnded() {
    Log("----- GAME ENDED !");
    // Given up at once, so a new match can be requested while the end sequence still runs.
    m_iGameRoomID = -1;
    gameEnded = true;
    // If the stage has been cleared already, there is nothing to slow down and no results are
    // shown.
    if (!gameplayStarted) return;
    InputsEnabled = false;
    m_kEvents.OnMatchEnding();
    if (!m_kOwner.IsRoutineRunning(m_pGameEndedCouroutine))
        m_pGameEndedCouroutine = m_kOwner.StartRoutine(GameEndedDelayed());
}

// Slows the game for a moment, restores its speed, gives the notice and, after a second wait,
// clears the stage before the results appear. Whoever stops it early must restore the time scale,
// as StopGameEndedSequence() does.
engine::Routine Match::GameEndedDelayed() {
    engine::Time& time = m_kOwner.world().time();
    time.timeScale = GAME_ENDED_TIME_SCALE;
    co_await engine::WaitForSeconds(MATCH_ENDED_SLOW_SECONDS);
    time.timeScale = 1.0f;
    m_kEvents.OnMatchEndedNotice();
    co_await engine::WaitForSeconds(RESULTS_DELAY_SECONDS);
    ClearStage();
    m_kEvents.OnShowResults(gameResult, gameRewardsGold, gameRewardsXp, gameRewardChest);
}

void Match::StopGameEndedSequence() {
    if (!m_kOwner.IsRoutineRunning(m_pGameEndedCouroutine)) return;
    m_kOwner.StopRoutine(m_pGameEndedCouroutine);
    // Stopped inside its slowed moment, the sequence would leave the game slowed for good.
    m_kOwner.world().time().timeScale = 1.0f;
}

// Without a client no message is sent, but the local side is still cleaned up and the room id
// given up.
void Match::LeaveMatch() {
    if (GameClient* client = m_kSession.Client())
        client->SendToServer(MsgPacket(MsgPacket::MsgTypes::MATCH_LEAVE, std::to_string(client->ID())));
    gameplayStarted = false;
    Log("leaving match..");
    ClearStage();
    m_iGameRoomID = -1;
}

void Match::OnLeaveClick() {
    LeaveMatch();
    // Also cancels a search that is still waiting, or its request would go out after the player
    // has left.
    m_kOwner.StopRoutine(m_pCo);
    m_kEvents.OnFindingMatchCancelled();
}

void Match::OnMatchLeft(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.ClientID();
    Hero* hero = GetHero(iHeroID);
    // Bots are not removed here, whatever the packet says.
    if (!hero || hero->IsBot) return;
    if (hero == LocalHero()) {
        gameplayStarted = false;
        Log("You have left the match! " + std::to_string(iHeroID));
        // After LeaveMatch() the hero is no longer playing, so the server's answer does not clear
        // the stage a second time.
        if (hero->IsPlaying) ClearStage();
        return;
    }
    Log("Your opponent left the match! " + std::to_string(iHeroID));
    DestroyPlayer(iHeroID);
}

void Match::TakeOverBotControl(const std::string& strReason) {
    Hero* player = LocalHero();
    if (!player) return;
    player->IsBotController = true;
    Log(strReason);
}

void Match::DestroyPlayer(int iHeroID) {
    for (auto it = m_kHeroes.begin(); it != m_kHeroes.end(); ++it) {
        Hero* hero = it->Get();
        if (!hero || hero->HeroID != iHeroID) continue;
        const Hero* player = LocalHero();
        // Bots need a controller. If the one who leaves is an ally, the local player takes over;
        // for an opponent's bots nothing changes here.
        if (player && hero->IsBotController && Hero::IsAlliedWith(*hero, *player)) {
            hero->IsBotController = false;
            TakeOverBotControl("setting bots to me because my teammate disconnected!");
        }
        // The iterator is invalid from here on, which is why the loop ends with a return. The hero
        // itself is still alive, as erasing drops only the handle.
        m_kHeroes.erase(it);
        DestroyHeroObject(*hero);
        return;
    }
}

void Match::ClearPlayers() {
    // Handles whose hero is already gone give null and are skipped.
    for (const engine::Handle<Hero>& handle : m_kHeroes)
        if (Hero* hero = handle.Get()) DestroyHeroObject(*hero);
    m_kHeroes.clear();
}

void Match::DestroyHeroObject(Hero& kHero) {
    // The recycled effects on the hero outlive it, or the caches would lose them with every hero that leaves.
    if (EffectsManager* effects = EffectsManager::Of(m_kOwner.world())) effects->TakeBackFrom(kHero.gameObject());
    m_kOwner.gameObject().scene().Destroy(&kHero.gameObject());
}

// Takes down all that belongs to one match and returns to the menu view. It can run with nothing
// on the stage, as it does before the first match. The room id is not touched, so a caller that
// ends the match must reset it.
void Match::ClearStage() {
    ClearPlayers();
    ClearTowers();
    m_kObjectives.ClearBonuses();
    if (EffectsManager* effects = EffectsManager::Of(m_kOwner.world())) effects->ClearEffects();
    m_kEvents.OnStageCleared();
    m_kInput.OnStageCleared();
    gameplayStarted = false;
    if (Hero* player = LocalHero()) {
        player->IsPlaying = false;
        player->IsBotController = false;
        player->gameObject().SetActive(false);
    }
    SetupCamera(true);
    m_kStage.SetRootActive(MatchStage::ENVIRONMENT, false);
}

void Match::OnSessionEnded() {
    ClearStage();
    m_iGameRoomID = -1;
}

void Match::OnMove(const MsgPacket& kPacket) {
    const int iHeroID = kPacket.ClientID();
    const float fX = kPacket.GetFloat(1);
    const float fZ = kPacket.GetFloat(2);
    const int iRtt = kPacket.GetInt(3);
    // The local hero's position is decided on this side, so its own echo is ignored.
    if (m_kSession.IsOwnClient(iHeroID)) return;
    Hero* hero = GetHero(iHeroID);
    if (!hero) return;
    // The packet carries only x and z; the height stays the hero's own.
    hero->Move(fX, hero->transform().position().y, fZ, static_cast<float>(iRtt));
}

// Writes id, x, z and round trip time, joined by "_", in the order in which OnMove() reads them.
// The height is not sent. The text is built in a member, so its buffer can be reused from one send
// to the next.
void Match::SendPosition(float fX, float /*fY*/, float fZ, int iHeroID) {
    GameClient* client = m_kSession.Client();
    if (!client) return;
    m_strPositionPayload.clear();
    m_strPositionPayload += std::to_string(iHeroID);
    m_strPositionPayload += '_';
    wire::AppendDecimal(m_strPositionPayload, fX);
    m_strPositionPayload += '_';
    wire::AppendDecimal(m_strPositionPayload, fZ);
    m_strPositionPayload += '_';
    m_strPositionPayload += std::to_string(client->RTT());
    client->SendToServerInternal(MsgPacket::MsgTypes::MOVE, m_strPositionPayload);
}

// A new block replaces the running one, even if it is shorter.
void Match::BlockInput(float fSeconds) {
    dontTakeInputTimer = Now();
    dontTakeInputTimeAmount = fSeconds;
}

bool Match::IsInputAccepted() const {
    // A negative timer means that no block was set. A block of 0.5 seconds set at 10.0 refuses
    // input at 10.4 and accepts it again from 10.5.
    return InputsEnabled && (dontTakeInputTimer < 0.0f || Now() - dontTakeInputTimer >= dontTakeInputTimeAmount);
}

Hero* Match::GetHero(int iHeroID) const {
    // The own id leads to the local hero, which is not in m_kHeroes; the result may be null here
    // too.
    if (m_kSession.IsOwnClient(iHeroID)) return LocalHero();
    for (const engine::Handle<Hero>& handle : m_kHeroes)
        if (Hero* hero = handle.Get(); hero && hero->HeroID == iHeroID) return hero;
    return nullptr;
}

// The local hero is not part of the result, since m_kHeroes does not hold it.
std::vector<Hero*> Match::GetAlliedHeroes() const {
    std::vector<Hero*> heroes;
    for (const engine::Handle<Hero>& handle : m_kHeroes)
        if (Hero* hero = handle.Get(); hero && hero->PlayerType == Hero::PlayerTypes::FriendlyPlayer)
            heroes.push_back(hero);
    return heroes;
}

std::vector<Hero*> Match::GetEnemyHeroes() const {
    std::vector<Hero*> heroes;
    for (const engine::Handle<Hero>& handle : m_kHeroes)
        if (Hero* hero = handle.Get(); hero && hero->PlayerType == Hero::PlayerTypes::Enemy) heroes.push_back(hero);
    return heroes;
}

// Returns the first enemy in roster order, so repeated calls give the same hero as long as the
// list does not change. Null if there is no enemy.
Hero* Match::GetRandomOpponent() const {
    for (const engine::Handle<Hero>& handle : m_kHeroes)
        if (Hero* hero = handle.Get(); hero && hero->PlayerType == Hero::PlayerTypes::Enemy) return hero;
    return nullptr;
}

// Searches m_kHeroes only, so the local hero is never the answer, even when it is on the same
// team. Null if no one else matches.
Hero* Match::GetTeammateOf(const Hero& kHero) const {
    for (const engine::Handle<Hero>& handle : m_kHeroes)
        if (Hero* hero = handle.Get(); hero && hero != &kHero && hero->GetTeam() == kHero.GetTeam()) return hero;
    return nullptr;
}

}  // namespace vornith
