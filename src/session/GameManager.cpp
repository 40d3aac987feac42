#include "session/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "hero/Hero.h"
#include "match/MatchStage.h"
#include "session/HandlerTable.h"

namespace vornith {

GameManager::GameManager(GameContent kContent, SessionSettings kSettings)
    : GameManager(std::move(kContent), kSettings.Seed, std::move(kSettings)) {}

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
    if (Instance == this) Instance = nullptr;
}

void GameManager::Awake() {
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

void GameManager::OnCameraSetup(bool bMenus) { SetupCameras(bMenus); }

void GameManager::SetupCameras(bool bMenus) {
    // The in-match camera waits between matches without the last one's shake or zoom.
    if (CameraManager* camera = TheCameraManager(); camera && bMenus) camera->Rest();
}

void GameManager::OnMatchStarted() {
    if (GameCamera* camera = GameCam()) camera->SnapInstant();
    TheCombat().OnMatchStarted(m_kProfile.Player());
}

void GameManager::OnMatchEnding() { TheCombat().HideRespawnMenu(); }

void GameManager::OnCameraShake(float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd) {
    if (CameraManager* camera = TheCameraManager())
        camera->StartShake(CameraManager::ShakeTypes::Random, fStrength, fDuration, fSmoothStart, fSmoothEnd, true,
                           true);
}

void GameManager::OnStageCleared() { TheCombat().OnStageCleared(); }

const engine::Transform* GameManager::FollowedHero() const {
    const Hero* hero = ThePlayerHero();
    return hero ? &hero->transform() : nullptr;
}

const engine::Transform* GameManager::ArenaBox() const {
    const engine::GameObject* box = m_kMatch.GetCurrentEnvMaxDistanceTransform();
    return box ? &box->transform() : nullptr;
}

void GameManager::Start() { m_kSession.Start(); }

void GameManager::Update() {
    m_kUI.Update();
    m_kSession.Update();
    m_kMatch.TheInput().UpdateInput();
}

void GameManager::LateUpdate() { m_kMatch.TheInput().UpdateSkillshotAim(); }

void GameManager::OnDestroy() { m_kSession.OnDestroy(); }

void GameManager::OnConnectionCreated(GameClient& kClient) { RegisterHandlers(kClient, *this); }

HeroClasses GameManager::GetPlayerHeroClass() const {
    const Hero* hero = ThePlayerHero();
    return hero ? hero->HeroClass : HeroClasses::NO_CLASS;
}

int32_t GameManager::GetPlayerRating() const {
    const Hero* hero = ThePlayerHero();
    return hero ? hero->PlayerRating : 0;
}

bool GameManager::IsOwnClient(int32_t iClientID) const { return m_kSession.IsOwnClient(iClientID); }

void GameManager::OnClassConfirmStarted() { m_kSession.OnClassConfirmStarted(); }

void GameManager::SetNickname(const std::string& strNickname) { m_kSession.SetNickname(strNickname); }

void GameManager::SetFriendToken(const std::string& strToken) { m_kSession.SetFriendToken(strToken); }

void GameManager::SelectClass(HeroClasses eClass) { m_kSession.SelectClass(eClass); }

void GameManager::OnClassConfirmed(const ClassConfirmMessage& kMessage) { m_kSession.OnClassConfirmed(kMessage); }

void GameManager::OnClassConfirmFinished() { m_kSession.OnClassConfirmFinished(); }

void GameManager::SetPlayerRating(int32_t iRating) {
    if (Hero* hero = ThePlayerHero()) hero->PlayerRating = iRating;
}

}  // namespace vornith
