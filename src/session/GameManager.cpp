/*
 * Owns the data, profile, session, match and UI objects and carries events between them. Awake
 * wakes the session, match and UI in that order and then attaches the cameras; Start begins the
 * session, Update steps the parts in a fixed order, and OnDestroy closes the UI before the
 * session. Match and session events arrive as callbacks that are turned into calls on the HUD,
 * menus, cameras and audio. Lookups of those and of the player's hero can give null, so they are
 * checked before use.
 */
#include "session/GameManager.h"

#include "audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "hero/Hero.h"
#include "match/MatchStage.h"
#include "session/HandlerTable.h"
#include "session/UILoginMenu.h"
#include "ui/UIGameHUD.h"
#include "ui/UIGameMode.h"
#include "ui/UIGameResults.h"
#include "ui/UILevelUp.h"
#include "ui/UIMain.h"
#include "ui/UIRespawnMenu.h"

namespace vornith {

GameManager::GameManager(GameContent kContent, SessionSettings kSettings)
    : GameManager(std::move(kContent), kSettings.Seed, std::move(kSettings)) {}

// kSettings is moved into m_kSession, so the seed travels as its own argument for the match and
// the camera manager. The parts receive references to one another, so the order in which the
// members are declared matters.
GameManager::GameManager(GameContent kContent, uint32_t iSeed, SessionSettings kSettings)
    : m_kData(std::move(kContent), *this),
      m_kProfile(m_kData, *this),
      m_kSession(*this, *this, m_kData, m_kProfile, std::move(kSettings)),
      m_kMatch(*this, m_kSession, m_kData, *this, iSeed),
      m_kUI(*this, m_kData, m_kProfile, m_kSession, m_kMatch),
      m_iSeed(iSeed) {
    m_kData.LoadStaticData();
}

GameManager::~GameManager() {
    // Instance is cleared only if it still points here, so destroying an older manager leaves a
    // newer one's pointer alone.
    if (Instance == this) Instance = nullptr;
}

void GameManager::Awake() {
    // Set before the parts wake, so code reached from their Awake can already use Instance.
    Instance = this;
    if (m_kSession.ENABLE_BOT_SESSION) gameObject().AddComponent<BotTest>(*this);
    m_kSession.Awake();
    m_kMatch.Awake();
    m_kUI.Awake();
    AttachCamera();
}

void GameManager::LoginWithClass(HeroClasses eClass) {
    m_kSession.SelectClass(eClass);
    m_kSession.OnLoginWithPlayerClass(eClass);
}

bool GameManager::IsLocalHeroPlaying() const {
    const Hero* hero = ThePlayerHero();
    return hero && hero->IsPlaying;
}

void GameManager::ForceLocalHeroBot() {
    if (Hero* hero = ThePlayerHero()) hero->ForceBot(m_kSession.ENABLE_BOT_SESSION);
}

// The two cameras are found by name and handled separately: a missing menu camera does not stop
// the in-match one from being set up. If the in-match camera is missing, its two handles stay
// unset and later shake, snap and rest calls are skipped.
void GameManager::AttachCamera() {
    if (engine::GameObject* menus = gameObject().scene().Find(MatchStage::OFFGAME_CAMERA))
        m_pOffgameCam = engine::Handle<OffgameCamera>(menus->AddComponent<OffgameCamera>());
    engine::GameObject* camera = gameObject().scene().Find(MatchStage::INGAME_CAMERA);
    if (!camera) return;
    GameCamera* follow = camera->AddComponent<GameCamera>(*this);
    // The scene places the camera as it looks at a hero standing at the origin.
    const engine::Vector3 offset = camera->transform().position();
    follow->Offset_X = offset.x;
    follow->Offset_Y = offset.y;
    follow->Offset_Z = offset.z;
    m_pGameCam = engine::Handle<GameCamera>(follow);
    m_pCameraManager = engine::Handle<CameraManager>(camera->AddComponent<CameraManager>(m_iSeed));
}

void GameManager::OnMatchStarting(int iPointsToWin) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) {
        hud->InitScoreCounters(iPointsToWin);
        hud->ResetPoints();
    }
    TheCombat().HideRespawnMenu();
    if (UIGameResults* results = Screens().GetUI<UIGameResults>()) {
        // Experience, level and rating are handed over at the start, while they still hold their
        // values from before the match. The rating is 0 if no player hero exists at this point.
        const PlayerData& player = m_kProfile.Player();
        results->SaveInfoForReward(player.PlayerExp, player.PlayerExpNext(m_kData), player.PlayerLevel,
                                   GetPlayerRating());
    }
}

void GameManager::OnHeroesCreated() {
    if (UIGameHUD* hud = m_kUI.GameHUD()) {
        hud->SetupLabels();
        hud->SetupRadar();
    }
}

void GameManager::OnMatchStarted() {
    if (GameCamera* camera = GameCam()) camera->SnapInstant();
    TheCombat().OnMatchStarted(m_kProfile.Player());
    if (UIGameHUD* hud = m_kUI.GameHUD()) {
        hud->HideTarget();
        hud->ShowGameStarted();
    }
    if (AudioManager* audio = AudioManager::Of(world()))
        audio->PlaySound(AudioManager::MATCH_STARTED, AudioManager::MATCH_STARTED_VOLUME);
}

void GameManager::OnMatchClock(int iClockSeconds, int iDurationSeconds) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->UpdateGameStatus(iClockSeconds, iDurationSeconds);
}

void GameManager::OnMatchEnding() { TheCombat().HideRespawnMenu(); }

void GameManager::OnShowResults(GameResultsTypes eResult, int iGold, int iXp, const std::string& strChest) {
    if (UIGameResults* results = Screens().ShowMenu<UIGameResults>())
        results->SetResults(eResult, iGold, iXp, strChest);
}

void GameManager::ShowLevelUpMenu() {
    // The character stage is hidden even when the level-up screen turns out to be missing.
    if (engine::GameObject* stage = gameObject().scene().Find(CHARS_SELECTION)) stage->SetActive(false);
    if (UILevelUp* levelUp = Screens().ShowMenu<UILevelUp>()) levelUp->Setup();
}

void GameManager::OnMatchEndedNotice() {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->ShowNotice(UIGameHUD::MATCH_ENDED_TEXT);
}

// Automatic and chosen targets both end in ShowTarget, so the HUD does not tell them apart.
void GameManager::OnAutoTargetChosen(Hero& kTarget) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->ShowTarget(&kTarget);
}

void GameManager::OnTargetSelected(Hero& kTarget) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->ShowTarget(&kTarget);
}

bool GameManager::IsTargetFrameShown() const {
    const UIGameHUD* hud = m_kUI.GameHUD();
    return hud && hud->IsTargeting();
}

void GameManager::OnHideTarget() {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->HideTarget();
}

void GameManager::OnStatusIcon(std::string_view strIcon) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->ShowStatusIcon(strIcon);
}

void GameManager::OnDamageFlash() {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->ShowDamageEffect();
}

void GameManager::OnManaBar(int iMp, int iMpMax) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->UpdateManaBar(iMp, iMpMax);
}

void GameManager::OnPlayerDied(PlayerTeams eTeam) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->PlayerDied(eTeam);
}

void GameManager::OnQuickChatSent() {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->HideQuickChat();
}

void GameManager::OnShowRespawnMenu() {
    UIRespawnMenu* menu = m_kUI.RespawnUI();
    // The IsShowing test keeps a repeated request from calling Show on a menu that is already
    // open.
    if (menu && !menu->IsShowing()) menu->Show();
}

void GameManager::OnHideRespawnMenu() {
    if (UIRespawnMenu* menu = m_kUI.RespawnUI()) menu->Hide();
}

bool GameManager::IsRespawnMenuShowing() const {
    const UIRespawnMenu* menu = m_kUI.RespawnUI();
    return menu && menu->IsShowing();
}

void GameManager::OnRespawnTimer(float fSeconds) {
    if (UIRespawnMenu* menu = m_kUI.RespawnUI()) menu->UpdateTimer(fSeconds);
}

void GameManager::OnNoticeGlobal(const std::string& strText) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->ShowNoticeGlobal(strText);
}

void GameManager::OnFlagCaptured(const Hero& kHero) {
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->FlagCaptured(kHero);
}

void GameManager::OnCameraShake(float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd) {
    if (CameraManager* camera = TheCameraManager())
        camera->StartShake(CameraManager::ShakeTypes::Random, fStrength, fDuration, fSmoothStart, fSmoothEnd, true,
                           true);
}

void GameManager::OnStageCleared() {
    TheCombat().OnStageCleared();
    Screens().HideAll();
}

// Only the way into the menus rests the camera; entering a match leaves it as it is.
void GameManager::SetupCameras(bool bMenus) {
    // The in-match camera waits between matches without the last one's shake or zoom.
    if (CameraManager* camera = TheCameraManager(); camera && bMenus) camera->Rest();
}

// Switches the presentation between menus and match. With bMenus false it plays battle music,
// hides the screens and the menu's stage, and returns early. With bMenus true it plays menu music
// and opens the main menu once a profile has arrived.
void GameManager::OnCameraSetup(bool bMenus) {
    SetupCameras(bMenus);
    if (AudioManager* audio = AudioManager::Of(world())) {
        if (bMenus)
            audio->PlayMenuMusic();
        else
            audio->PlayBattleMusic();
    }
    UIMain* menu = Screens().GetUI<UIMain>();
    // This holds only until the next Update, which sets the HUD's active state again from
    // IsLocalHeroPlaying.
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->gameObject().SetActive(!bMenus);
    if (!bMenus) {
        Screens().HideAll();
        // The stage is switched off by its own call, next to HideAll, and only if the main menu
        // exists.
        if (menu) menu->SetStageShown(false);
        return;
    }
    // Before the first profile of a login there is no menu to go back to: the login screens stand.
    if (m_kProfile.HasReceivedPlayerData()) Screens().ShowMenu<UIMain>();
}

void GameManager::OnFindingMatch(GameplayTypes /*eMode*/) {
    // The mode panel is closed before the main menu shows the search. Each step stands alone, so a
    // missing panel does not hold back the search display.
    if (UIObject* panel = Screens().GetUIObject<UIGameMode>()) Screens().ClosePanel(panel->gameObject());
    if (UIMain* menu = Screens().GetUI<UIMain>()) menu->ShowFindingMatch();
}

void GameManager::OnFindingMatchCancelled() {
    if (AudioManager* audio = AudioManager::Of(world())) audio->PlayCloseMenu();
    if (UIMain* menu = Screens().GetUI<UIMain>()) menu->HideFindingMatch();
}

void GameManager::OnNicknameChanged(const std::string& strNickname) {
    if (UIMain* menu = Screens().GetUI<UIMain>()) menu->ShowNickname(strNickname);
}

void GameManager::OnClassSelected(HeroClasses eClass) {
    if (UIMain* menu = Screens().GetUI<UIMain>()) menu->OnClassSelected(eClass);
}

void GameManager::OnShowMainMenu() { Screens().ShowMenu<UIMain>(); }

bool GameManager::IsPanelShown() const {
    const engine::GameObject* panel = m_kUI.Screens().CurrentActivePanel();
    // The panel pointer is followed only after IsPanelOpen has returned true, so the order of the
    // two tests must stay. A panel that is open but inactive in the hierarchy does not count as
    // shown.
    return m_kUI.Screens().IsPanelOpen() && panel->activeInHierarchy();
}

bool GameManager::IsFindingMatchShown() const {
    const UIMain* menu = m_kUI.Screens().GetUI<UIMain>();
    return menu && menu->IsFindingMatchActive();
}

// Copies the profile's current values into the main menu. Without a menu the refresh is dropped,
// not kept for later.
void GameManager::RefreshCurrencyDisplays() {
    UIMain* menu = Screens().GetUI<UIMain>();
    if (!menu) return;
    const PlayerData& player = m_kProfile.Player();
    menu->UpdatePlayerStats();
    menu->UpdateSoftCurrency(player.SoftCurrency, false);
    menu->UpdateHardCurrency(player.HardCurrency, false);
}

void GameManager::OnPlayerDataApplied() {
    if (UIMain* menu = Screens().GetUI<UIMain>()) {
        menu->RefreshExp();
        menu->RefreshUserData();
    }
}

// Null when there is no player hero. The transform belongs to the hero, so the pointer must not be
// kept beyond the hero's life.
const engine::Transform* GameManager::FollowedHero() const {
    const Hero* hero = ThePlayerHero();
    return hero ? &hero->transform() : nullptr;
}

const engine::Transform* GameManager::ArenaBox() const {
    const engine::GameObject* box = m_kMatch.GetCurrentEnvMaxDistanceTransform();
    return box ? &box->transform() : nullptr;
}

void GameManager::Start() { m_kSession.Start(); }

// The order decides what each step sees. HUD visibility is set before the session's step, so a
// hero that starts or stops playing during that step changes the HUD on the next frame. Panels and
// input run after the session and therefore work with this frame's state.
void GameManager::Update() {
    m_kUI.Update();
    if (UIGameHUD* hud = m_kUI.GameHUD()) hud->gameObject().SetActive(IsLocalHeroPlaying());
    m_kSession.Update();
    m_kUI.UpdatePanels();
    m_kMatch.TheInput().UpdateInput();
}

void GameManager::LateUpdate() { m_kMatch.TheInput().UpdateSkillshotAim(); }

// The UI goes first because it was built with references to the session and the match.
void GameManager::OnDestroy() {
    m_kUI.OnDestroy();
    m_kSession.OnDestroy();
}

void GameManager::OnShowLoginMenu() {
    if (UILoginMenu* login = Screens().ShowMenu<UILoginMenu>()) login->ShowConnecting();
}

// Unlike OnShowLoginMenu, this uses GetUI and so updates the login screen without asking for it to
// be shown.
void GameManager::OnShowConnecting() {
    if (UILoginMenu* login = Screens().GetUI<UILoginMenu>()) login->ShowConnecting();
}

// Handlers are bound to the client passed in, so each new connection has to come through here to
// reach this manager.
void GameManager::OnConnectionCreated(GameClient& kClient) { RegisterHandlers(kClient, *this); }

HeroClasses GameManager::GetPlayerHeroClass() const {
    const Hero* hero = ThePlayerHero();
    return hero ? hero->HeroClass : HeroClasses::NO_CLASS;
}

// The rating is read from the hero, not the profile, so 0 can mean either a rating of zero or no
// hero.
int32_t GameManager::GetPlayerRating() const {
    const Hero* hero = ThePlayerHero();
    return hero ? hero->PlayerRating : 0;
}

bool GameManager::IsOwnClient(int32_t iClientID) const { return m_kSession.IsOwnClient(iClientID); }

// The class confirmation calls go straight to the session; the manager keeps nothing of them
// itself.
void GameManager::OnClassConfirmStarted() { m_kSession.OnClassConfirmStarted(); }

void GameManager::SetNickname(const std::string& strNickname) { m_kSession.SetNickname(strNickname); }

void GameManager::SetFriendToken(const std::string& strToken) { m_kSession.SetFriendToken(strToken); }

void GameManager::SelectClass(HeroClasses eClass) { m_kSession.SelectClass(eClass); }

void GameManager::OnClassConfirmed(const ClassConfirmMessage& kMessage) { m_kSession.OnClassConfirmed(kMessage); }

void GameManager::OnClassConfirmFinished() { m_kSession.OnClassConfirmFinished(); }

// The value is stored on the hero alone, so a rating set while there is no hero is dropped and
// GetPlayerRating still gives 0.
void GameManager::SetPlayerRating(int32_t iRating) {
    if (Hero* hero = ThePlayerHero()) hero->PlayerRating = iRating;
}

}  // namespace vornith
