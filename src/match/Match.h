#pragma once

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "bots/BotAI.h"
#include "bots/BotContext.h"
#include "data/GameData.h"
#include "data/GameplayTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "hero/Hero.h"
#include "hero/HeroContext.h"
#include "match/Combat.h"
#include "match/MatchEvents.h"
#include "match/MatchStage.h"
#include "match/Objectives.h"
#include "match/PlayerInput.h"
#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "session/Session.h"

namespace vornith {

// The match half of the session: asks the server for a match, builds the arena and every hero when the server
// starts one, follows the server's clock, hands the result on when it ends, and tears everything down when the
// player leaves or the match is over. The server decides who plays, where, and how it ends. Every handler runs on
// the main thread; only gameplayStarted is also cleared from the connection's thread.
class Match : public HeroContext, public BotContext {
public:
    using GameplayTypes = vornith::GameplayTypes;
    using GameResultsTypes = vornith::GameResultsTypes;
    using BotsDifficulties = vornith::BotsDifficulties;

    static constexpr float GAME_ENDED_TIME_SCALE = 0.2f;

    // kOwner is the controller's component: it runs the timed sequences and its object's scene holds the arena.
    Match(engine::Component& kOwner, Session& kSession, GameData& kData, MatchEvents& kEvents, uint32_t iSeed);
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // After the session woke: the local hero plays in this match from now on.
    void Awake();

    // Matchmaking.
    void RequestMatchClick(GameplayTypes eMode);
    engine::Routine MatchmakingDelayed(float fDelay);
    void RequestMatch();
    // The random wait before a request goes out, in seconds.
    static float MatchmakingDelayMin(GameplayTypes eMode);
    static float MatchmakingDelayMax(GameplayTypes eMode);

    // Message handlers (the table is in HandlerTable.cpp).
    void OnWaitingForMatch(const MsgPacket& kPacket);
    void OnMatchStart(const MsgPacket& kPacket);
    void OnGameUpdate(const MsgPacket& kPacket);
    void OnMatchLeft(const MsgPacket& kPacket);
    void OnMove(const MsgPacket& kPacket);

    void CreateHeroesFromString(const std::string& strRoster);
    void SetStartPosition(Hero& kHero, int iIndex);
    void ChangeEnvironment(GameplayTypes eMode, const std::string& strMap);
    void SetupFlagBases();
    void SetupCamera(bool bMenus);

    void GameEnded();
    engine::Routine GameEndedDelayed();
    bool IsGameEnded() const override { return gameEnded; }

    void LeaveMatch();
    void OnLeaveClick();
    // A hero left the match or its connection dropped; a bot-driving teammate hands the bots to this client.
    void DestroyPlayer(int iHeroID);
    // This client drives the match's bots from now on.
    void TakeOverBotControl(const std::string& strReason);
    void ClearStage();
    void ClearPlayers();
    void ClearTowers() {}

    // The session's events that end a match.
    void OnOwnClientDisconnected() { gameplayStarted = false; }
    void OnSessionEnded();

    // Queries.
    Hero* GetHero(int iHeroID) const;
    std::vector<Hero*> GetAlliedHeroes() const;
    std::vector<Hero*> GetEnemyHeroes() const;
    Hero* GetTeammateOf(const Hero& kHero) const;
    GameplayTypes GetCurrentGameplay() const override { return m_eCurrentGameplay; }
    const std::string& GetCurrentMapName() const { return m_strCurrentEnv; }
    engine::GameObject* GetCurrentEnvTransform() const { return m_kStage.m_pCurrentEnv.Get(); }
    engine::GameObject* GetCurrentEnvMaxDistanceTransform() const { return m_kStage.m_pCurrentMaxDistEnv.Get(); }
    bool IsMatchingOrPlaying() const { return gameplayStarted; }
    bool IsGameplayStarted() const { return gameplayStarted; }
    bool GetIsInFriendMatchAgainstBots() const { return IsInFriendMatchAgainstBots; }
    // This client drives the match's bots: no client was named for them, or this one was.
    bool DrivesBots() const override;
    void SetIsInFriendMatchAgainstBots(bool bValue) { IsInFriendMatchAgainstBots = bValue; }
    void SetStageActive(bool bActive) const { m_kStage.SetRootActive(MatchStage::STAGE, bActive); }
    const MatchStage& Stage() const { return m_kStage; }
    Combat& TheCombat() { return m_kCombat; }
    const Combat& TheCombat() const { return m_kCombat; }
    // Bonuses and flags.
    Objectives& TheObjectives() { return m_kObjectives; }
    const Objectives& TheObjectives() const { return m_kObjectives; }
    // The local player's pointer and keys.
    PlayerInput& TheInput() { return m_kInput; }
    const PlayerInput& TheInput() const { return m_kInput; }
    const std::vector<engine::Handle<Hero>>& Heroes() const { return m_kHeroes; }
    // Input is accepted: switched on, and no blackout running.
    bool IsInputAccepted() const;

    // HeroContext.
    Hero* LocalHero() const override { return m_kSession.ThePlayerHero(); }
    Hero* GetRandomOpponent() const override;
    float GetRTT() const override { return m_kSession.GetRTT(); }
    // MOVE, written at once: the hero's id, x and z with two decimals, the connection's round trip.
    void SendPosition(float fX, float fY, float fZ, int iHeroID) override;
    BotsDifficulties GetBotsDifficulty() const override { return BotsDifficulty; }
    const ClassData& GetClassData(HeroClasses eClass) const override { return m_kData.GetClassData(eClass); }
    float RandomRange(float fMin, float fMax) override;
    void BlockInput(float fSeconds) override;
    bool IsDirectionalIndicatorShown() const override { return m_kInput.IsDirectionalIndicatorShown(); }
    bool IsDebugEnabled() const override { return m_kSession.DEBUG_ENABLED; }

    // Bots: the brain of the bots this client drives, and what it needs of the match (BotContext; the local hero,
    // the mode, its end and chance are the HeroContext's above).
    BotAI& TheBots() { return m_kBots; }
    std::vector<Hero*> GetMatchHeroes() const override;
    bool IsBotSessionEnabled() const override { return m_kSession.ENABLE_BOT_SESSION; }
    // BOT_RANGE, written at once: own id, bot id, target id, 1 when in reach and in sight.
    void SendBotRange(bool bInRange, int iBotID, int iTargetID) override;
    engine::GameObject* GetFlagBase(PlayerTeams eTeam) const override;
    engine::GameObject* GetCenterFlag() const override { return m_kStage.Root(MatchStage::CENTER_FLAG); }
    void PressSkillSlot(int iIndex) override;

    int m_iGameRoomID = -1;
    GameplayTypes m_eCurrentGameplay = GameplayTypes::Invalid;
    std::atomic<bool> gameplayStarted{false};
    bool gameEndedReceived = false;
    bool gameEnded = false;
    GameResultsTypes gameResult = GameResultsTypes::invalid;
    int gameRewardsGold = 0;
    int gameRewardsXp = 0;
    std::string gameRewardChest;
    std::string m_strCurrentEnv;
    // The position report's text, kept between reports.
    std::string m_strPositionPayload;
    BotsDifficulties BotsDifficulty = BotsDifficulties::EASY;
    bool IsInFriendMatchAgainstBots = false;
    std::vector<engine::Handle<Hero>> m_kHeroes;
    engine::RoutineHandle m_pCo;
    engine::RoutineHandle m_pGameEndedCouroutine;
    bool InputsEnabled = true;
    float dontTakeInputTimer = -1.0f;
    float dontTakeInputTimeAmount = 0.0f;

private:
    void StopGameEndedSequence();
    Hero* CreateHero();
    // Takes the recycled effects off the hero, then destroys it.
    void DestroyHeroObject(Hero& kHero);
    // Every hero's mana maximum: the server's pool when its configuration names one.
    int ManaPool() const;
    float Now() const;

    engine::Component& m_kOwner;
    Session& m_kSession;
    GameData& m_kData;
    MatchEvents& m_kEvents;
    MatchStage m_kStage;
    Combat m_kCombat;
    // Bonuses and flags, after the combat they sit beside.
    Objectives m_kObjectives;
    // The bots this client drives.
    BotAI m_kBots;
    // The local player's pointer and keys.
    PlayerInput m_kInput;
    std::mt19937 m_kRandom;
};

}  // namespace vornith
