#pragma once

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "data/HeroClasses.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "net/GameClient.h"
#include "net/MsgPacket.h"
#include "session/AwayFlags.h"
#include "session/DebugLog.h"
#include "session/DisconnectSignal.h"
#include "session/SessionEvents.h"
#include "session/SessionScreens.h"

namespace vornith {

namespace engine {
class Component;
class Preferences;
class Platform;
}  // namespace engine

class GameData;
class Hero;
class ProfileSync;
struct ClassConfirmMessage;

// Where the session gets what it needs from the app at creation.
struct SessionSettings {
    uint32_t Seed = 0;  // 0: a random seed
    // The connection's clocks; none means the engine's real time and the system's wall clock.
    std::shared_ptr<const NetClock> Clock;
    ConnectionSettings Connection;
    // The server the session connects to: Live, unless a developer chose another.
    GameClient::Servers Server = GameClient::Servers::Live;
    bool DebugEnabled = false;
    bool BotSession = false;
    // The automated run logs in again after a disconnect instead of ending with it.
    bool BotSessionReconnects = false;
};

// The session: start-up, identity, login, the connection watchdog, disconnects, version rejection and bans,
// users online, analytics and the debug cheat. It owns the connection and the player's hero. kOwner is the
// controller's component, whose object carries the connection's frame step and whose routines the session runs;
// kEvents hears what the session changes for the areas above it.
class Session {
public:
    Session(engine::Component& kOwner, SessionEvents& kEvents, GameData& kData, ProfileSync& kProfile,
            SessionSettings kSettings);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static constexpr float USERS_ONLINE_REQUEST_TIMEOUT = 15.0f;
    // The template every hero is made from, the player's own included.
    static constexpr std::string_view HERO_PREFAB = "HeroPrefab";

    // The owner's frame hooks.
    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    bool IsConnected() const;
    float GetRTT() const;
    int GetBPS() const;
    float GetPangTime() const;
    GameClient* Client() const { return m_pClient.get(); }
    // The server the connection uses, or will use once it exists.
    GameClient::Servers SelectedServer() const { return m_pClient ? m_pClient->Server.load() : m_kSettings.Server; }
    // The lines of the developer's debug overlay.
    DebugLog& TheDebugLog() { return m_kDebugLog; }
    Hero* ThePlayerHero() const { return ThePlayer.Get(); }

    // The saved nickname, or "Guest-" and a number; also remembered as the last accepted one.
    std::string Nickname();
    void SetNickname(const std::string& strNickname);
    bool FirstLogin();

    void OnLoginWithPlayerClass(HeroClasses eClass);
    void OnFiremageClick() { OnLoginWithPlayerClass(HeroClasses::SHAMAN); }
    void OnFrostWizardClick() { OnLoginWithPlayerClass(HeroClasses::WIZARD); }
    void OnPriestClick() { OnLoginWithPlayerClass(HeroClasses::PRIEST); }
    void OnWarlockClick() { OnLoginWithPlayerClass(HeroClasses::WARLOCK); }
    void OnSorcererClick() { OnLoginWithPlayerClass(HeroClasses::SORCERER); }

    void Disconnect(bool bForced);
    void OnClientReconnect();
    void OnUpdateVersionClick();

    void SendCheat(const std::string& strText);
    void SendClientAnalytics(const std::string& strKey, int iValue);
    void RequestUsersOnlineInfo();

    void SelectClass(HeroClasses eClass);
    void SendClass();
    void SendNicknameChanged();
    engine::Routine ShowMenuAfterPlayerDataReceived();

    // What CLASS_CONFIRM and UPDATE_PLAYER_DATA change in the session (the controller forwards them).
    bool IsOwnClient(int32_t iClientID) const;
    void OnClassConfirmStarted();
    void SetFriendToken(const std::string& strToken);
    void OnClassConfirmed(const ClassConfirmMessage& kMessage);
    void OnClassConfirmFinished();

    // Message handlers (the table is in HandlerTable.cpp).
    void OnPlayerInitialize(const MsgPacket& kPacket);
    void OnPang(const MsgPacket& kPacket);
    void OnDisconnect(const MsgPacket& kPacket);
    void OnClientVersionReject(const MsgPacket& kPacket);
    void OnClientBanned(const MsgPacket& kPacket);
    void OnUserOnlineInfo(const MsgPacket& kPacket);

    // The identity the server knows this client by; also the local hero's id.
    int32_t ClientID() const { return m_pClient ? m_pClient->ID() : -1; }

    std::string UDID;
    std::string FRIEND_TOKEN;
    // Product setting: the game's page in the application store.
    std::string GOOGLE_STORE_URL = "https://play.google.com/store/apps/details?id=com.vornith.arena";
    // Read by the debug log from any thread.
    std::atomic<bool> DEBUG_ENABLED{false};
    bool ENABLE_BOT_SESSION = false;
    float waitDcTimer = 0.0f;
    int USERS_ONLINE_TOTAL = 0;
    int USERS_ONLINE_PRACTICE = 0;
    int USERS_ONLINE_DUEL = 0;
    int USERS_ONLINE_DEATHMATCH = 0;
    AwayFlags Away;
    // The identity from the game services is being applied: the login screen says so. Cleared on the connection's
    // thread when a connection is made.
    std::atomic<bool> LoadingGoogleData{false};

    engine::Handle<Hero> ThePlayer;
    std::string m_strCurrentNickname;
    engine::RoutineHandle m_pShowMenu;
    bool isFirstSession = false;
    float requestUsersOnlineTimer = 0.0f;
    float m_fAnalyticsTimer = 0.0f;
    // One-second ticks of the progression timers; 99 makes the first tick immediate.
    float m_fSeasonSecondsTimer = 99.0f;
    float m_fDealsSecondsTimer = 99.0f;
    float m_fQuestsSecondsTimer = 99.0f;
    float m_fSecondsTimer = 99.0f;
    // Version rejection and ban screens.
    SessionScreens Screens;

private:
    void StartSession();
    void LoadIdentity();
    void UpdateConnectionWatchdog();
    void UpdateUsersOnline();
    void ApplyDisconnectOfThisClient();
    // Whether a pause belongs to a feature that handed the screen away; on return that feature's flag clears.
    bool IsAway(bool bPaused);
    int RandomRange(int iMin, int iMaxExclusive);
    engine::Preferences& Preferences() const;
    engine::Platform& PlatformService() const;

    engine::Component& m_kOwner;
    SessionEvents& m_kEvents;
    GameData& m_kData;
    ProfileSync& m_kProfile;
    SessionSettings m_kSettings;
    std::mt19937 m_kRandom;
    std::unique_ptr<GameClient> m_pClient;
    // The DISCONNECT handler may run on the reader thread; it reaches the connection only through this.
    std::atomic<GameClient*> m_pConnection{nullptr};
    std::thread::id m_kMainThread;
    int m_iPauseListener = 0;
    DisconnectSignal m_kDisconnectSignal;
    DebugLog m_kDebugLog{DEBUG_ENABLED};
};

}  // namespace vornith
