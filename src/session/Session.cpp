/*
 * Runs one client's session from launch to shutdown. Awake prepares the identity, the screens and
 * the hero, and Start then builds the connection and logs in unless this is the first login;
 * StartSession uses the hero unchecked, so Awake must come first. From there server messages drive
 * it: OnPlayerInitialize answers with the class, OnClassConfirmed sets up the hero, and
 * OnClassConfirmFinished starts the routine that opens the menu once the profile has arrived.
 * Update polls each frame for disconnects noted by the reader thread and for a connection that has
 * gone bad. m_pClient belongs to the main thread, while OnDisconnect goes through the atomic
 * m_pConnection.
 */
#include "session/Session.h"

#include "data/GameData.h"
#include "data/ProfileSync.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "hero/Hero.h"
#include "net/EnumNames.h"
#include "net/ProfileMessages.h"
#include "session/ConnectionStep.h"
#include "session/DeviceIdentity.h"
#include "session/EngineNetClock.h"
#include "session/GameUtils.h"
#include "session/LocalPreferences.h"

namespace vornith {

using engine::Log;

namespace {

// ALL_CLASSES and NO_CLASS are enum values no hero can be played as, so both become WIZARD; other
// values pass through unchanged.
HeroClasses PlayableOrWizard(HeroClasses eClass) {
    return eClass == HeroClasses::ALL_CLASSES || eClass == HeroClasses::NO_CLASS ? HeroClasses::WIZARD : eClass;
}

}  // namespace

// Members are initialised in the order the class declares them, so m_kSettings is filled before
// m_kRandom reads its Seed. A non-zero seed makes the generated ids and guest numbers repeatable,
// while 0 draws a fresh one from std::random_device.
Session::Session(engine::Component& kOwner, SessionEvents& kEvents, GameData& kData, ProfileSync& kProfile,
                 SessionSettings kSettings)
    : DEBUG_ENABLED(kSettings.DebugEnabled),
      ENABLE_BOT_SESSION(kSettings.BotSession),
      m_kOwner(kOwner),
      m_kEvents(kEvents),
      m_kData(kData),
      m_kProfile(kProfile),
      m_kSettings(std::move(kSettings)),
      m_kRandom(m_kSettings.Seed ? m_kSettings.Seed : std::random_device{}()) {}

Session::~Session() = default;

engine::Preferences& Session::Preferences() const { return m_kOwner.world().GetService<engine::Preferences>(); }

engine::Platform& Session::PlatformService() const { return m_kOwner.world().GetService<engine::Platform>(); }

// The distribution includes both of its ends, hence the minus one: RandomRange(100, 9999) gives
// 100 to 9998. iMin must be below iMaxExclusive, as an empty range is undefined behaviour in the
// standard library.
int Session::RandomRange(int iMin, int iMaxExclusive) {
    return std::uniform_int_distribution<int>(iMin, iMaxExclusive - 1)(m_kRandom);
}

void Session::Awake() {
    // OnDisconnect compares against this id to tell the main thread from the reader, so it has to
    // be recorded before a connection exists.
    m_kMainThread = std::this_thread::get_id();
    isFirstSession = Prefs::Get(Preferences(), Prefs::isFirstSession) > 0;
    LoadIdentity();

    Screens = SessionScreens::Build(m_kOwner.gameObject().scene(), m_kOwner, *this);
    engine::Scene& scene = m_kOwner.gameObject().scene();
    engine::GameObject* heroObject =
        scene.HasTemplate(HERO_PREFAB) ? scene.Instantiate(HERO_PREFAB) : scene.CreateGameObject("TheHero");
    heroObject->SetName("TheHero");
    // The template may already carry a Hero; one is added only when it does not, so the object
    // never ends up with two.
    Hero* hero = heroObject->GetComponent<Hero>();
    ThePlayer = hero ? hero : heroObject->AddComponent<Hero>();
    heroObject->SetActive(false);
}

// A bot session gets a new identity at each launch and neither reads nor writes the stored one,
// which leaves the device's real identity untouched. Otherwise the stored values are used, and the
// default "none" means nothing has been stored yet: a value is then generated and saved, so the
// next launch finds the same one. The two ids are checked separately, so losing one does not
// replace the other.
void Session::LoadIdentity() {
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

void Session::Start() { StartSession(); }

// Builds the client, installs its hooks and only then logs in. The order matters:
// OnConnectionCreated lets the message handlers go in, so it must come before anything that calls
// Connect.
void Session::StartSession() {
    std::shared_ptr<const NetClock> clock = m_kSettings.Clock;
    if (!clock) clock = std::make_shared<EngineNetClock>(m_kOwner.world().time());
    m_pClient = std::make_unique<GameClient>(m_kSettings.Connection, m_kSettings.Server, std::move(clock));
    m_pClient->TimeTakenForStartup = m_kOwner.world().time().realtimeSinceStartup() + 5.0f;
    // Published for OnDisconnect, which may run on the reader thread and must not touch the
    // unique_ptr.
    m_pConnection = m_pClient.get();
    m_kOwner.gameObject().AddComponent<ConnectionStep>(m_kOwner, *this);
    m_pClient->AutoReconnect = true;
    m_pClient->SetDisconnectDelayReset([this] { waitDcTimer = 0.0f; });
    m_pClient->SetAwayCheck([this](bool bPaused) { return IsAway(bPaused); });
    m_pClient->OnClientReconnect = [this] { OnClientReconnect(); };
    m_pClient->SetConnectedHook([this] { LoadingGoogleData = false; });
    m_pClient->SetReadPause(!m_kEvents.IsGameplayStarted());
    // The listener captures this, so its id is kept for OnDestroy to remove it.
    m_iPauseListener = PlatformService().AddPauseListener([this](bool bPaused) {
        if (m_pClient) m_pClient->OnApplicationPause(bPaused);
    });
    m_kEvents.OnConnectionCreated(*m_pClient);

    Hero* hero = ThePlayer.Get();
    if (hero->HeroClass == HeroClasses::ALL_CLASSES || hero->HeroClass == HeroClasses::NO_CLASS)
        hero->HeroClass = HeroClasses::WIZARD;

    // Nickname() makes up a guest name but does not store it. Passing it through SetNickname saves
    // it, so later calls return the same name instead of drawing a new number each time.
    SetNickname(Nickname());
    m_kEvents.OnShowLoginMenu();

    // On a first login the session stops at the login menu with no connection attempt; the
    // player's choice there calls OnLoginWithPlayerClass.
    if (FirstLogin()) {
        Log("first login ever ");
        return;
    }
    HeroClasses eClass = HeroClasses::WIZARD;
    TryParseEnum(Prefs::Get(Preferences(), Prefs::LastSelectedClass), eClass);
    // SelectClass puts the class on the hero, where SendClass later reads it, so it runs before
    // the login.
    SelectClass(eClass);
    OnLoginWithPlayerClass(eClass);
    Log(">>> auto connecting with last class " + std::string(EnumName(eClass)) + " " +
        std::string(GameClient::ServerName(m_pClient->Server)));
    m_kEvents.OnShowConnecting();
}

// Routines and the pause listener go first because both reach back into this session and its
// client.
void Session::OnDestroy() {
    m_kOwner.StopAllRoutines();
    PlatformService().RemovePauseListener(m_iPauseListener);
    if (m_pClient) {
        m_pClient->AvoidDisconnection(false);
        m_pClient->Disconnect("app quit", true, false);
        // Cleared before the client is destroyed, so a DISCONNECT handled after this point loads
        // null and returns early.
        m_pConnection = nullptr;
        m_pClient.reset();
    }
}

bool Session::IsConnected() const { return m_pClient && m_pClient->IsConnected(); }

float Session::GetRTT() const { return m_pClient ? static_cast<float>(m_pClient->RTT()) : 0.0f; }

int Session::GetBPS() const { return m_pClient ? m_pClient->Bps() : 0; }

float Session::GetPangTime() const { return m_pClient ? m_pClient->GetPangElapsed() : 0.0f; }

// Asks HasKey instead of testing for an empty string, so a name that was stored empty is returned
// as it is and only a missing one becomes a guest name, from "Guest-100" to "Guest-9998". Each
// call also refreshes m_strCurrentNickname, which OnClassConfirmed hands to the hero.
std::string Session::Nickname() {
    engine::Preferences& prefs = Preferences();
    std::string nickname = Prefs::Get(prefs, Prefs::Nickname);
    if (!prefs.HasKey(std::string(Prefs::Nickname.Key))) nickname = "Guest-" + std::to_string(RandomRange(100, 9999));
    m_strCurrentNickname = nickname;
    return nickname;
}

void Session::SetNickname(const std::string& strNickname) {
    const std::string nickname = GameUtils::RemoveInvalidChars(strNickname, false, m_strCurrentNickname);
    Log("nickname changed to " + nickname);
    m_strCurrentNickname = nickname;
    if (Hero* hero = ThePlayer.Get()) hero->SetName(nickname);
    Prefs::Set(Preferences(), Prefs::Nickname, nickname);
    m_kEvents.OnNicknameChanged(nickname);
}

// The default is 1, so this holds on a new device until OnClassConfirmed stores 0.
bool Session::FirstLogin() { return Prefs::Get(Preferences(), Prefs::FirstLogin) > 0; }

// The class parameter is unnamed because it plays no part here: the class sent to the server is
// the one on the hero, set through SelectClass.
void Session::OnLoginWithPlayerClass(HeroClasses) {
    m_kEvents.OnShowConnecting();
    if (m_pClient) m_pClient->Connect();
}

// Disconnect flags are taken before anything else, so a hero reset asked for by the reader thread
// happens here on the main thread. When the session has ended, the rest of the frame is skipped.
void Session::Update() {
    const DisconnectSignal::Pending pending = m_kDisconnectSignal.Take();
    if (pending.HeroReset) ApplyDisconnectOfThisClient();
    if (pending.ClearDelayed) {
        m_kEvents.OnSessionEnded();
        m_kEvents.OnShowLoginMenu();
        return;
    }
    UpdateUsersOnline();
    m_pClient->SetReadPause(!m_kEvents.IsGameplayStarted());
    UpdateConnectionWatchdog();
}

// waitDcTimer counts the seconds during which disconnecting is allowed, and returns to zero while
// AvoidDisconnection holds or when the client resets the delay. Missing PANGs end the connection
// only once it passes 2 seconds: at 0.5 a silent connection is left alone for now. The lag and
// network checks do not wait for it.
void Session::UpdateConnectionWatchdog() {
    if (!m_pClient) return;
    if (!m_pClient->AvoidDisconnection())
        waitDcTimer += m_kOwner.world().time().deltaTime;
    else
        waitDcTimer = 0.0f;

    // Only a live connection can miss its PANGs; a forced disconnect while there is none would restart the
    // reconnect timer every nine seconds and leave a returning server waiting up to twice as long.
    if (m_pClient->IsConnected() && m_pClient->IsNotPanging() && waitDcTimer > 2.0f) {
        waitDcTimer = 0.0f;
        Log("disconnected for not pang!");
        // Counted as a fresh PANG so the silence just acted on is not measured again.
        m_pClient->ReceivedPang();
        Disconnect(true);
    }
    if (static_cast<float>(m_pClient->RTT()) > GameClient::MAX_LAG_AMOUNT_MS) {
        Log("disconnected for lag!");
        Disconnect(true);
    }
    if (!PlatformService().IsNetworkReachable()) {
        Log("Disconnected network not reachable!");
        Disconnect(true);
    }
}

void Session::UpdateUsersOnline() {
    const Hero* hero = ThePlayer.Get();
    if (!hero || hero->IsPlaying) return;
    if (m_kOwner.world().time().time - requestUsersOnlineTimer > USERS_ONLINE_REQUEST_TIMEOUT) RequestUsersOnlineInfo();
}

// The age check is repeated here because this method is public: callers other than Update are held
// to the same 15 seconds. The timer moves only when a request is really sent, so a call without a
// client does not use up the interval.
void Session::RequestUsersOnlineInfo() {
    const float now = m_kOwner.world().time().time;
    if (now - requestUsersOnlineTimer < USERS_ONLINE_REQUEST_TIMEOUT || !m_pClient) return;
    requestUsersOnlineTimer = now;
    m_pClient->SendToServerInternal(MsgPacket(MsgPacket::MsgTypes::USERS_ONLINE_INFO, std::to_string(m_pClient->ID())));
}

void Session::OnUserOnlineInfo(const MsgPacket& kPacket) {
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

// Calls less than 1.5 seconds after the last sent one are dropped, not queued. Underscores
// separate the fields of a payload, so a key containing one would be split in two and is refused.
// A value of 1 or less is left out: for client 7, key "win" with value 3 gives "7_win_3", and with
// value 1 gives "7_win".
void Session::SendClientAnalytics(const std::string& strKey, int iValue) {
    if (!IsConnected()) return;
    const float now = m_kOwner.world().time().time;
    if (now - m_fAnalyticsTimer < 1.5f) return;
    if (strKey.find('_') != std::string::npos) {
        Log("SendClientAnalytics cannot contain underscores! please change into -");
        return;
    }
    std::string payload = std::to_string(m_pClient->ID()) + "_" + strKey;
    if (iValue > 1) {
        payload += '_';
        payload += std::to_string(iValue);
    }
    m_fAnalyticsTimer = now;
    m_pClient->SendToServerInternal(MsgPacket(MsgPacket::MsgTypes::ANALYTICS, std::move(payload)));
}

void Session::SendCheat(const std::string& strText) {
    if (!m_pClient) return;
    const Hero* hero = ThePlayer.Get();
    m_pClient->SendToServer(
        MsgPacket(MsgPacket::MsgTypes::DEBUG_CHEAT, std::to_string(hero ? hero->HeroID : -1) + "_" + strText));
}

void Session::Disconnect(bool bForced) {
    if (!m_pClient) return;
    // Stopped first, or a routine still waiting for player data could open the main menu over the
    // login screen.
    m_kOwner.StopRoutine(m_pShowMenu);
    // The next login's menu routine waits on this flag; left set, it would go ahead with the
    // previous login's data.
    m_kProfile.playerDataReceived = false;
    Away.WaitingForInterstitial = false;
    Log("Disconnect from game");
    m_pClient->Disconnect("disconnect request from game", bForced, false);
    m_kEvents.OnSessionEnded();
    m_kEvents.OnShowLoginMenu();
    // A bot run that is not meant to reconnect ends here: automatic reconnecting goes off, and so
    // does bot mode itself.
    if (ENABLE_BOT_SESSION && !m_kSettings.BotSessionReconnects) {
        m_pClient->AutoReconnect = false;
        ENABLE_BOT_SESSION = false;
    }
}

// Handles a DISCONNECT for this client or another one, on either thread. The scene may be touched
// only on the main thread, so the reader's path leaves the hero reset to the next Update, while
// the main thread resets it at once and raises the signal without asking for a second reset.
void Session::OnDisconnect(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    const GameClient* pConnection = m_pConnection.load();
    if (!pConnection) return;
    if (iClientID != pConnection->ID()) {
        // Only the connection's own DISCONNECT comes from its reader; other clients' arrive with the frame.
        if (std::this_thread::get_id() == m_kMainThread) m_kEvents.OnOtherClientDisconnected(iClientID);
        return;
    }
    m_kEvents.OnOwnClientDisconnected();
    // The reader thread may be the caller: it only raises flags; the hero is reset on the main thread.
    if (std::this_thread::get_id() == m_kMainThread) {
        ApplyDisconnectOfThisClient();
        m_kDisconnectSignal.Raise(false);
    } else {
        m_kDisconnectSignal.Raise(true);
    }
}

void Session::ApplyDisconnectOfThisClient() {
    if (Hero* hero = ThePlayer.Get()) hero->PlayerDisconnected();
}

// Looks for the first raised flag. Going away keeps it and coming back clears it, and both report
// true, so one trip is covered from pause to return. With two flags raised, a return clears only
// the first in the list and the other still covers the next pause.
bool Session::IsAway(bool bPaused) {
    for (std::atomic<bool>* flag : {&Away.WaitingForWhatsApp, &Away.WaitingForInterstitial, &Away.IsShowingAchies}) {
        if (!flag->load()) continue;
        if (!bPaused) {
            if (flag == &Away.IsShowingAchies) Log("no more showing achies");
            flag->store(false);
        }
        return true;
    }
    return false;
}

void Session::OnClientReconnect() {
    Log("OnClientReconnect");
    m_kEvents.OnShowConnecting();
}

void Session::OnClientVersionReject(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    if (iClientID != m_pClient->ID()) return;
    // Disconnect brings up the login menu, so the reject screen is shown after it.
    Disconnect(true);
    if (Screens.ClientRejectMenu) Screens.ClientRejectMenu->SetActive(true);
    Log("Client is outdated! update it !");
    // Reconnecting would only present the same CLIENT_VERSION again.
    m_pClient->AutoReconnect = false;
}

void Session::OnClientBanned(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    Log("OnClientBanned !!");
    if (iClientID != m_pClient->ID()) return;
    // The ban screen asks the player to quote this id to support.
    if (Screens.UserIdBannedText) Screens.UserIdBannedText->SetText(UDID);
    Disconnect(true);
    if (Screens.ClientBannedMenu) Screens.ClientBannedMenu->SetActive(true);
    m_pClient->AutoReconnect = false;
}

void Session::OnUpdateVersionClick() { PlatformService().OpenURL(GOOGLE_STORE_URL); }

void Session::OnPang(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    if (iClientID == m_pClient->ID()) m_pClient->ReceivedPang();
}

void Session::OnPlayerInitialize(const MsgPacket& kPacket) {
    const int iClientID = kPacket.ClientID();
    const std::string& strConfig = kPacket.GetField(1);
    const Hero* hero = ThePlayer.Get();
    // Once the hero is initialised a repeated message is ignored, so the config is not parsed and
    // the class not sent a second time.
    if (iClientID != m_pClient->ID() || (hero && hero->IsInitialized())) return;
    m_kData.ParseGenericConfig(strConfig);
    Log("OnPlayerInitialize");
    SendClass();
    if (!ENABLE_BOT_SESSION) Prefs::Set(Preferences(), Prefs::UDID, UDID);
}

void Session::SelectClass(HeroClasses eClass) {
    eClass = PlayableOrWizard(eClass);
    Log("SelectClass " + std::string(EnumName(eClass)));
    if (Hero* hero = ThePlayer.Get()) hero->HeroClass = eClass;
    m_kEvents.OnClassSelected(eClass);
    Prefs::Set(Preferences(), Prefs::LastSelectedClass, EnumName(eClass));
}

// Field order is the contract with the server: client id, client version, UDID, nickname, class,
// friend token. The corrected class is written back to the hero so that both sides hold the same
// one.
void Session::SendClass() {
    Hero* hero = ThePlayer.Get();
    const HeroClasses eClass = PlayableOrWizard(hero->HeroClass);
    hero->HeroClass = eClass;
    const std::string strClass(EnumName(eClass));
    Log("sending my class ... " + strClass);
    const std::string payload = std::to_string(m_pClient->ID()) + "_" + std::to_string(GameClient::CLIENT_VERSION) +
                                "_" + UDID + "_" + Nickname() + "_" + strClass + "_" + FRIEND_TOKEN;
    m_pClient->SendToServer(MsgPacket(MsgPacket::MsgTypes::CLASS_SELECT, payload));
}

void Session::SendNicknameChanged() {
    if (!IsConnected()) return;
    const Hero* hero = ThePlayer.Get();
    m_pClient->SendToServerInternal(MsgPacket(MsgPacket::MsgTypes::NICKNAME_CHANGE,
                                              std::to_string(m_pClient->ID()) + "_" + (hero ? hero->Nickname : "")));
}

bool Session::IsOwnClient(int32_t iClientID) const { return m_pClient && iClientID == m_pClient->ID(); }

void Session::OnClassConfirmStarted() {
    m_pClient->ReceivedPang();
    m_pClient->TimeTakenForStartup = 0.0f;
}

void Session::SetFriendToken(const std::string& strToken) { FRIEND_TOKEN = strToken; }

// Awake has already copied isFirstSession into the field, so storing 1 here changes what the next
// launch reads and not the current one.
void Session::OnClassConfirmed(const ClassConfirmMessage& kMessage) {
    engine::Preferences& prefs = Preferences();
    Prefs::Set(prefs, Prefs::isFirstSession, 1);
    Prefs::Set(prefs, Prefs::FirstLogin, 0);
    if (Hero* hero = ThePlayer.Get()) {
        hero->InitializeThePlayer(PlayableOrWizard(kMessage.HeroClass), kMessage.ClientID, m_strCurrentNickname);
    }
}

void Session::OnClassConfirmFinished() {
    // Dating the last request a full 15 seconds back lets the next one go out at once instead of
    // after the interval.
    requestUsersOnlineTimer = m_kOwner.world().time().time - USERS_ONLINE_REQUEST_TIMEOUT;
    // Stopping the old routine keeps a second confirmation from leaving two running, each opening
    // the menu.
    m_kOwner.StopRoutine(m_pShowMenu);
    m_pShowMenu = m_kOwner.StartRoutine(ShowMenuAfterPlayerDataReceived());
}

// A routine that polls once per frame. The waits before the name prompt run one after another and
// none is repeated: a panel that opens after its own loop has finished no longer holds the prompt
// back.
engine::Routine Session::ShowMenuAfterPlayerDataReceived() {
    Log("ShowMenuAfterPlayerDataReceived");
    while (!m_kProfile.playerDataReceived) {
        Log("waiting player data....");
        co_await engine::NextFrame();
    }
    Log("Show menu -> UIMain");
    m_kEvents.OnShowMainMenu();
    if (m_kProfile.VesionUpgradedNumber == 16) {
        Log("whats new!");
        m_kEvents.OnShowWhatsNew();
        // Overwritten so that a later login in the same run does not show the popup again.
        m_kProfile.VesionUpgradedNumber = -1;
        co_await engine::WaitForSeconds(2.0f);
    }
    // A sign-in dialog is up: give the player time to answer it before anything else appears.
    if (m_kEvents.IsSignInPending() && m_pClient && m_pClient->AvoidDisconnection())
        co_await engine::WaitForSeconds(4.0f);
    while (m_kEvents.IsPanelShown()) co_await engine::NextFrame();
    while (m_kEvents.IsAnyOverlayOpen()) co_await engine::NextFrame();
    while (ThePlayer && ThePlayer->IsPlaying) co_await engine::NextFrame();
    while (m_kEvents.IsFindingMatchShown()) co_await engine::NextFrame();
    // Nobody answers a prompt in the automated test run; left open, it would stand over every match it plays.
    if (ENABLE_BOT_SESSION) co_return;
    // Matches "Guest-" anywhere in the name, so a chosen name that contains it is prompted as
    // well.
    if (ThePlayer && ThePlayer->Nickname.find("Guest-") != std::string::npos) m_kEvents.OnShowChangeNickname();
}

}  // namespace vornith
