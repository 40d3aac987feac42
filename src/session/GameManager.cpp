#include "session/GameManager.h"

#include "data/ContentLoader.h"
#include "data/EnumNames.h"
#include "data/PlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "hero/Hero.h"
#include "net/AwayFlags.h"
#include "session/ConnectionStep.h"
#include "session/DeviceIdentity.h"
#include "session/EngineNetClock.h"
#include "session/GameUtils.h"
#include "session/LocalPreferences.h"

namespace vornith {

using engine::Log;

GameManager::GameManager(GameManagerSettings kSettings)
    : GameManagerProfile(ContentLoader::Load(kSettings.ContentDirectory)),
      m_kSettings(std::move(kSettings)),
      m_kRandom(m_kSettings.Seed ? m_kSettings.Seed : std::random_device{}()) {}

GameManager::~GameManager() {
    if (Instance == this) Instance = nullptr;
}

engine::Preferences& GameManager::Preferences() const { return world().GetService<engine::Preferences>(); }

engine::Platform* GameManager::PlatformService() const { return &world().GetService<engine::Platform>(); }

int GameManager::RandomRange(int iMin, int iMaxExclusive) {
    return std::uniform_int_distribution<int>(iMin, iMaxExclusive - 1)(m_kRandom);
}

void GameManager::Awake() {
    m_kMainThread = std::this_thread::get_id();
    LoadStaticData();
    isFirstSession = Prefs::Get(Preferences(), Prefs::isFirstSession) > 0;
    LoadIdentity();
    Instance = this;
    PlayerData::Initialize();

    Screens = SessionScreens::Build(gameObject().scene(), *this);
    engine::GameObject* heroObject = gameObject().scene().CreateGameObject("TheHero");
    ThePlayer = heroObject->AddComponent<Hero>();
    heroObject->SetActive(false);
}

void GameManager::LoadIdentity() {
    if (ENABLE_BOT_SESSION) {
        UDID = DeviceIdentity::GenerateBotSessionUDID(m_kRandom);
        FRIEND_TOKEN = DeviceIdentity::GenerateFriendToken(m_kRandom);
        return;
    }
    engine::Preferences& prefs = Preferences();
    UDID = Prefs::Get(prefs, Prefs::UDID);
    if (UDID == Prefs::UDID.Default) {
        UDID = DeviceIdentity::GenerateUDID(m_kRandom);
        Prefs::Set(prefs, Prefs::UDID, UDID);
    }
    FRIEND_TOKEN = Prefs::Get(prefs, Prefs::FRIEND_TOKEN);
    if (FRIEND_TOKEN == Prefs::FRIEND_TOKEN.Default) {
        FRIEND_TOKEN = DeviceIdentity::GenerateFriendToken(m_kRandom);
        Prefs::Set(prefs, Prefs::FRIEND_TOKEN, FRIEND_TOKEN);
    }
}

void GameManager::Start() { StartSession(); }

void GameManager::StartSession() {
    GameClient::TimeTakenForStartup = world().time().realtimeSinceStartup() + 5.0f;
    std::shared_ptr<const NetClock> clock = m_kSettings.Clock;
    if (!clock) clock = std::make_shared<EngineNetClock>(world().time());
    m_pClient = std::make_unique<GameClient>(std::move(clock));
    m_pConnection = m_pClient.get();
    gameObject().AddComponent<ConnectionStep>(*this);
    GameClient::AutoReconnect = true;
    GameClient::SetDisconnectDelayReset([] { waitDcTimer = 0.0f; });
    m_pClient->OnClientReconnect = [this] { OnClientReconnect(); };
    m_pClient->SetReadPause(!gameplayStarted);
    if (engine::Platform* platform = PlatformService())
        m_iPauseListener = platform->AddPauseListener([this](bool bPaused) {
            if (m_pClient) m_pClient->OnApplicationPause(bPaused);
        });
    RegisterHandlers();

    Hero* hero = ThePlayer.Get();
    if (hero->HeroClass == HeroClasses::ALL_CLASSES || hero->HeroClass == HeroClasses::NO_CLASS)
        hero->HeroClass = HeroClasses::WIZARD;

    GameClient::Server = SessionServer;
    SetNickname(Nickname());

    if (FirstLogin()) {
        Log("first login ever ");
        return;
    }
    HeroClasses eClass = HeroClasses::WIZARD;
    TryParseEnum(Prefs::Get(Preferences(), Prefs::LastSelectedClass), eClass);
    SelectClass(eClass);
    OnLoginWithPlayerClass(eClass);
    Log(">>> auto connecting with last class " + std::string(EnumName(eClass)) + " " +
        std::string(GameClient::ServerName(GameClient::Server)));
}

void GameManager::OnDestroy() {
    StopAllRoutines();
    if (engine::Platform* platform = PlatformService()) platform->RemovePauseListener(m_iPauseListener);
    if (m_pClient) {
        GameClient::AvoidDisconnection(false);
        m_pClient->Disconnect("app quit", true, false);
        m_pConnection = nullptr;
        m_pClient.reset();
    }
    GameClient::SetDisconnectDelayReset(nullptr);
}

bool GameManager::IsConnected() const { return m_pClient && m_pClient->IsConnected(); }

float GameManager::GetRTT() const { return m_pClient ? static_cast<float>(m_pClient->RTT()) : 0.0f; }

int GameManager::GetBPS() const { return m_pClient ? m_pClient->Bps() : 0; }

float GameManager::GetPangTime() const { return m_pClient ? m_pClient->GetPangElapsed() : 0.0f; }

std::string GameManager::Nickname() {
    engine::Preferences& prefs = Preferences();
    std::string nickname = Prefs::Get(prefs, Prefs::Nickname);
    if (!prefs.HasKey(std::string(Prefs::Nickname.Key))) nickname = "Guest-" + std::to_string(RandomRange(100, 9999));
    m_strCurrentNickname = nickname;
    return nickname;
}

void GameManager::SetNickname(const std::string& strNickname) {
    const std::string nickname = GameUtils::RemoveInvalidChars(strNickname, false, m_strCurrentNickname);
    Log("nickname changed to " + nickname);
    m_strCurrentNickname = nickname;
    if (Hero* hero = ThePlayer.Get()) hero->SetName(nickname);
    Prefs::Set(Preferences(), Prefs::Nickname, nickname);
}

bool GameManager::FirstLogin() { return Prefs::Get(Preferences(), Prefs::FirstLogin) > 0; }

void GameManager::OnLoginWithPlayerClass(HeroClasses) {
    if (m_pClient) m_pClient->Connect();
}

void GameManager::Update() {
    if (m_bHeroResetPending.exchange(false)) ApplyDisconnectOfThisClient();
    if (clearDelayed.exchange(false)) return;
    UpdateUsersOnline();
    m_pClient->SetReadPause(!gameplayStarted);
    UpdateConnectionWatchdog();
}

void GameManager::UpdateConnectionWatchdog() {
    if (!m_pClient) return;
    if (!GameClient::AvoidDisconnection()) waitDcTimer += world().time().deltaTime;
    else waitDcTimer = 0.0f;

    if (m_pClient->IsNotPanging() && waitDcTimer > 2.0f) {
        waitDcTimer = 0.0f;
        Log("disconnected for not pang!");
        m_pClient->ReceivedPang();
        Disconnect(true);
    }
    if (static_cast<float>(m_pClient->RTT()) > GameClient::MAX_LAG_AMOUNT_MS) {
        Log("disconnected for lag!");
        Disconnect(true);
    }
    engine::Platform* platform = PlatformService();
    if (platform && !platform->IsNetworkReachable()) {
        Log("Disconnected network not reachable!");
        Disconnect(true);
    }
}

void GameManager::UpdateUsersOnline() {
    const Hero* hero = ThePlayer.Get();
    if (!hero || hero->IsPlaying) return;
    if (world().time().time - requestUsersOnlineTimer > USERS_ONLINE_REQUEST_TIMEOUT) RequestUsersOnlineInfo();
}

void GameManager::RequestUsersOnlineInfo() {
    const float now = world().time().time;
    if (now - requestUsersOnlineTimer < USERS_ONLINE_REQUEST_TIMEOUT || !m_pClient) return;
    requestUsersOnlineTimer = now;
    m_pClient->SendToServerInternal(MsgPacket(MsgPacket::MsgTypes::USERS_ONLINE_INFO, std::to_string(m_pClient->ID())));
}

void GameManager::OnUserOnlineInfo(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    const int iTotal = kPacket.GetInt(1);
    const int iPractice = kPacket.GetInt(2);
    const int iDuel = kPacket.GetInt(3);
    const int iDeathmatch = kPacket.GetInt(4);
    if (iClientID != m_pClient->ID()) return;
    USERS_ONLINE_TOTAL = iTotal;
    USERS_ONLINE_PRACTICE = iPractice;
    USERS_ONLINE_DUEL = iDuel;
    USERS_ONLINE_DEATHMATCH = iDeathmatch;
}

void GameManager::SendClientAnalytics(const std::string& strKey, int iValue) {
    if (!IsConnected()) return;
    const float now = world().time().time;
    if (now - m_fAnalyticsTimer < 1.5f) return;
    if (strKey.find('_') != std::string::npos) {
        Log("SendClientAnalytics cannot contain underscores! please change into -");
        return;
    }
    std::string payload = std::to_string(m_pClient->ID()) + "_" + strKey;
    if (iValue > 1) payload += "_" + std::to_string(iValue);
    m_fAnalyticsTimer = now;
    m_pClient->SendToServerInternal(MsgPacket(MsgPacket::MsgTypes::ANALYTICS, std::move(payload)));
}

void GameManager::SendCheat(const std::string& strText) {
    if (!m_pClient) return;
    const Hero* hero = ThePlayer.Get();
    m_pClient->SendToServer(MsgPacket(MsgPacket::MsgTypes::DEBUG_CHEAT, std::to_string(hero ? hero->HeroID : -1) + "_" + strText));
}

void GameManager::Disconnect(bool bForced) {
    if (!m_pClient) return;
    StopRoutine(m_pShowMenu);
    playerDataReceived = false;
    AwayFlags::WaitingForInterstitial = false;
    Log("Disconnect from game");
    m_pClient->Disconnect("disconnect request from game", bForced, false);
    m_iGameRoomID = -1;
    if (ENABLE_BOT_SESSION) {
        GameClient::AutoReconnect = false;
        ENABLE_BOT_SESSION = false;
    }
}

void GameManager::OnDisconnect(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    const GameClient* pConnection = m_pConnection.load();
    if (!pConnection || iClientID != pConnection->ID()) return;
    gameplayStarted = false;
    // The reader thread may be the caller: it only raises flags; the hero is reset on the main thread.
    if (std::this_thread::get_id() == m_kMainThread) ApplyDisconnectOfThisClient();
    else m_bHeroResetPending = true;
    clearDelayed = true;
}

void GameManager::ApplyDisconnectOfThisClient() {
    if (Hero* hero = ThePlayer.Get()) hero->PlayerDisconnected();
}

void GameManager::OnClientReconnect() { Log("OnClientReconnect"); }

void GameManager::OnClientVersionReject(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    if (iClientID != m_pClient->ID()) return;
    Disconnect(true);
    if (Screens.ClientRejectMenu) Screens.ClientRejectMenu->SetActive(true);
    Log("Client is outdated! update it !");
    GameClient::AutoReconnect = false;
}

void GameManager::OnClientBanned(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    Log("OnClientBanned !!");
    if (iClientID != m_pClient->ID()) return;
    if (Screens.UserIdBannedText) Screens.UserIdBannedText->SetText(UDID);
    Disconnect(true);
    if (Screens.ClientBannedMenu) Screens.ClientBannedMenu->SetActive(true);
    GameClient::AutoReconnect = false;
}

void GameManager::OnUpdateVersionClick() {
    if (engine::Platform* platform = PlatformService()) platform->OpenURL(GOOGLE_STORE_URL);
}

void GameManager::OnPang(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    if (iClientID == m_pClient->ID()) m_pClient->ReceivedPang();
}

}  // namespace vornith
