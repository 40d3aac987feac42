#pragma once

#include "bots/BotTest.h"
#include "camera/CameraManager.h"
#include "camera/CameraSubject.h"
#include "camera/GameCamera.h"
#include "camera/OffgameCamera.h"
#include "data/GameContent.h"
#include "data/GameData.h"
#include "data/GameplayTypes.h"
#include "data/PlayerHeroInfo.h"
#include "data/ProfileEvents.h"
#include "data/ProfileSync.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "match/Achievements.h"
#include "match/Match.h"
#include "match/MatchEvents.h"
#include "session/Session.h"
#include "session/SessionEvents.h"
#include "ui/GameUI.h"

namespace vornith {

// The one long-lived controller of the client, reachable as GameManager::Instance. It owns the subsystems,
// made and woken in this order: static data, the profile sync, the session, the match, the screens, the in-match
// camera; later areas add theirs after them. It answers the profile's, the session's and the match's events and the
// data's questions about the player's hero.
class GameManager : public engine::Component,
                    public ProfileEvents,
                    public PlayerHeroInfo,
                    public SessionEvents,
                    public MatchEvents,
                    public CameraSubject,
                    public BotTestHost {
public:
    using GameplayTypes = vornith::GameplayTypes;
    using GameResultsTypes = vornith::GameResultsTypes;
    using BotsDifficulties = vornith::BotsDifficulties;

    // kContent is indexed here; a duplicate key or a missing fallback record throws ContentError.
    GameManager(GameContent kContent, SessionSettings kSettings);
    ~GameManager() override;

    // The controller that woke last; code that is handed its controller uses that one instead.
    static inline GameManager* Instance = nullptr;
    // The menus' 3-D character stage, off behind the level-up screen.
    static constexpr std::string_view CHARS_SELECTION = "CharsSelection";

    GameData& Data() { return m_kData; }
    const GameData& Data() const { return m_kData; }
    ProfileSync& Profile() { return m_kProfile; }
    const ProfileSync& Profile() const { return m_kProfile; }
    Session& TheSession() { return m_kSession; }
    const Session& TheSession() const { return m_kSession; }
    Match& TheMatch() { return m_kMatch; }
    const Match& TheMatch() const { return m_kMatch; }
    Combat& TheCombat() { return m_kMatch.TheCombat(); }
    Objectives& TheObjectives() { return m_kMatch.TheObjectives(); }
    GameUI& TheUI() { return m_kUI; }
    // The main menu calls this when the experience it shows reaches the next level (the stored level is raised).
    void ShowLevelUpMenu();
    ScreenManager& Screens() { return m_kUI.Screens(); }
    // The in-match camera's follow and shakes; none when the scene has no "IngameCamera".
    GameCamera* GameCam() const { return m_pGameCam.Get(); }
    CameraManager* TheCameraManager() const { return m_pCameraManager.Get(); }
    // The menus' camera; none when the scene has no "OffgameCamera".
    OffgameCamera* OffgameCam() const { return m_pOffgameCam.Get(); }

    GameClient* Client() const { return m_kSession.Client(); }
    Hero* ThePlayerHero() const { return m_kSession.ThePlayerHero(); }

    // Before the connection: session controller first, then the connection, then everything else.
    int UpdateOrder() const override { return engine::UpdateOrders::Controller; }
    void Awake() override;
    void Start() override;
    void Update() override;
    // After every frame's updates: the skillshot aim follows the pointer.
    void LateUpdate() override;
    void OnDestroy() override;

    // PlayerHeroInfo.
    HeroClasses GetPlayerHeroClass() const override;
    int32_t GetPlayerRating() const override;

    // ProfileEvents.
    bool IsOwnClient(int32_t iClientID) const override;
    void OnClassConfirmStarted() override;
    void SetNickname(const std::string& strNickname) override;
    void UpdateQuestsTimerText() override {}
    void SetFriendToken(const std::string& strToken) override;
    void SelectClass(HeroClasses eClass) override;
    void OnClassConfirmed(const ClassConfirmMessage& kMessage) override;
    void OnClassConfirmFinished() override;
    void SetPlayerRating(int32_t iRating) override;
    void RefreshTimedChests() override {}
    void ParseFriends(const std::string& /*strFriends*/) override {}
    void RefreshCurrencyDisplays() override;
    void AchievementCompleted(const std::string& strKey) override { m_kAchievements.AchievementCompleted(strKey); }
    void OnPlayerDataApplied() override;
    // The profile's achievements reported so far; the game-services bridge takes them when it comes.
    const AchievementsRecorder& ProfileAchievements() const { return m_kAchievements; }

    // SessionEvents.
    void OnConnectionCreated(GameClient& kClient) override;
    void OnOtherClientDisconnected(int32_t iClientID) override { m_kMatch.DestroyPlayer(iClientID); }
    void OnOwnClientDisconnected() override { m_kMatch.OnOwnClientDisconnected(); }
    void OnSessionEnded() override { m_kMatch.OnSessionEnded(); }
    bool IsGameplayStarted() const override { return m_kMatch.IsGameplayStarted(); }
    void OnShowLoginMenu() override;
    void OnShowConnecting() override;
    void OnNicknameChanged(const std::string& strNickname) override;
    void OnClassSelected(HeroClasses eClass) override;
    void OnShowMainMenu() override;
    void OnShowWhatsNew() override { m_kUI.ShowWhatsNewpopup(); }
    void OnShowChangeNickname() override { Screens().ShowChangeNicknamePopup(); }
    // The game-services sign-in comes with its area.
    bool IsSignInPending() const override { return false; }
    bool IsPanelShown() const override;
    bool IsAnyOverlayOpen() const override { return m_kUI.Screens().IsAnyOverlayOpen(); }
    bool IsFindingMatchShown() const override;

    // MatchEvents: the screens, sounds and lists that show them come with their areas; the HUD and the respawn
    // screen take theirs.
    void OnFindingMatch(GameplayTypes eMode) override;
    void OnFindingMatchCancelled() override;
    // The results screen keeps what the player had, to show the change at the end.
    void OnMatchStarting(int iPointsToWin) override;
    void OnHeroesCreated() override;
    void OnMatchStarted() override;
    // The menus or the match take the screen: cameras, music, the HUD, the menus.
    void OnCameraSetup(bool bMenus) override;
    void OnMatchClock(int iClockSeconds, int iDurationSeconds) override;
    void OnMatchFriendToken(const std::string& /*strToken*/) override {}
    void OnMatchEnding() override;
    void OnMatchEndedNotice() override;
    void OnShowResults(GameResultsTypes eResult, int iGold, int iXp, const std::string& strChest) override;
    void OnStageCleared() override;
    void OnAutoTargetChosen(Hero& kTarget) override;
    void OnStatusIcon(std::string_view strIcon) override;
    void OnHideTarget() override;
    void OnCameraShake(float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd) override;
    void OnDamageFlash() override;
    void OnManaBar(int iMp, int iMpMax) override;
    void OnPlayerDied(PlayerTeams eTeam) override;
    void OnQuickChatSent() override;
    void OnShowRespawnMenu() override;
    void OnHideRespawnMenu() override;
    bool IsRespawnMenuShowing() const override;
    void OnRespawnTimer(float fSeconds) override;
    void OnNoticeGlobal(const std::string& strText) override;
    void OnFlagCaptured(const Hero& kHero) override;
    void OnTargetSelected(Hero& kTarget) override;
    bool IsTargetFrameShown() const override;

    // CameraSubject.
    const engine::Transform* FollowedHero() const override;
    const engine::Transform* ArenaBox() const override;

    // BotTestHost: the automated test run, attached at start only while its switch is on.
    bool IsBotSessionEnabled() const override { return m_kSession.ENABLE_BOT_SESSION; }
    bool HasConnection() const override { return m_kSession.Client() != nullptr; }
    void LoginWithClass(HeroClasses eClass) override;
    bool IsLocalHeroPlaying() const override;
    void RequestDeathmatch() override { m_kMatch.RequestMatchClick(GameplayTypes::DEATHMATCH); }
    void ForceLocalHeroBot() override;
    float RandomRange(float fMin, float fMax) override { return m_kMatch.RandomRange(fMin, fMax); }

private:
    GameManager(GameContent kContent, uint32_t iSeed, SessionSettings kSettings);
    // Puts the follow and the shakes on the scene's in-match camera, the pose easing on the menus' one.
    void AttachCamera();
    void SetupCameras(bool bMenus);

    GameData m_kData;
    ProfileSync m_kProfile;
    Session m_kSession;
    Match m_kMatch;
    GameUI m_kUI;
    engine::Handle<GameCamera> m_pGameCam;
    engine::Handle<CameraManager> m_pCameraManager;
    AchievementsRecorder m_kAchievements;
    engine::Handle<OffgameCamera> m_pOffgameCam;
    uint32_t m_iSeed;
};

}  // namespace vornith
