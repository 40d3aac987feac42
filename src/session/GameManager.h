#pragma once

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "data/GameManagerProfile.h"
#include "data/GameplayTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "net/GameClient.h"
#include "net/MsgPacket.h"
#include "session/SessionScreens.h"

namespace vornith {

namespace engine {
class Preferences;
class Platform;
}  // namespace engine

class Hero;

// Where the session controller gets what it needs from the app at creation.
struct GameManagerSettings {
    std::string ContentDirectory;
    uint32_t Seed = 0;  // 0: a random seed
    // The connection's clocks; none means the engine's real time and the system's wall clock.
    std::shared_ptr<const NetClock> Clock;
};

// The one long-lived controller of the client, reachable as GameManager::Instance. This part holds the
// session: start-up, identity, login, the message handler table, the connection watchdog, disconnects,
// version rejection and bans, users online, analytics and the debug cheat. Static data and the profile
// live in the base classes of their own subsystems.
class GameManager : public engine::Component, public GameManagerProfile {
public:
    using GameplayTypes = vornith::GameplayTypes;

    explicit GameManager(GameManagerSettings kSettings);
    ~GameManager() override;

    static inline GameManager* Instance = nullptr;
    static inline std::string UDID;
    static inline std::string FRIEND_TOKEN;
    // Product setting: the game's page in the application store.
    static inline std::string GOOGLE_STORE_URL = "https://play.google.com/store/apps/details?id=com.vornith.arena";
    // The server the session connects to: Live, unless a developer chose another.
    static inline GameClient::Servers SessionServer = GameClient::Servers::Live;
    static inline bool DEBUG_ENABLED = false;
    static inline bool ENABLE_BOT_SESSION = false;
    static inline bool InputsEnabled = true;
    // Set by the disconnect handler, possibly on the reader thread; consumed by the next frame step.
    static inline std::atomic<bool> clearDelayed{false};
    static inline float waitDcTimer = 0.0f;
    static inline int USERS_ONLINE_TOTAL = 0;
    static inline int USERS_ONLINE_PRACTICE = 0;
    static inline int USERS_ONLINE_DUEL = 0;
    static inline int USERS_ONLINE_DEATHMATCH = 0;
    static constexpr float USERS_ONLINE_REQUEST_TIMEOUT = 15.0f;

    // Before the connection: session controller first, then the connection, then everything else.
    int UpdateOrder() const override { return engine::UpdateOrders::Controller; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsConnected() const;
    float GetRTT() const;
    int GetBPS() const;
    float GetPangTime() const;
    GameClient* Client() const { return m_pClient.get(); }
    Hero* ThePlayerHero() const { return ThePlayer.Get(); }

    // The saved nickname, or "Guest-" and a number; also remembered as the last accepted one.
    std::string Nickname();
    void SetNickname(const std::string& strNickname) override;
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

    // Profile sync.
    void SelectClass(HeroClasses eClass) override;
    void SendClass();
    void SendNicknameChanged();
    engine::Routine ShowMenuAfterPlayerDataReceived();

    // Message handlers (the table is in GameManagerHandlers.cpp).
    void OnPlayerInitialize(const MsgPacket& kPacket);
    void OnPang(const MsgPacket& kPacket);
    void OnDisconnect(const MsgPacket& kPacket);
    void OnClientVersionReject(const MsgPacket& kPacket);
    void OnClientBanned(const MsgPacket& kPacket);
    void OnUserOnlineInfo(const MsgPacket& kPacket);

    engine::Handle<Hero> ThePlayer;
    std::string m_strCurrentNickname;
    int m_iGameRoomID = -1;
    std::atomic<bool> gameplayStarted{false};
    engine::RoutineHandle m_pShowMenu;
    bool isFirstSession = false;
    float requestUsersOnlineTimer = 0.0f;
    float m_fAnalyticsTimer = 0.0f;
    // One-second ticks of the progression timers; 99 makes the first tick immediate.
    float m_fSeasonSecondsTimer = 99.0f;
    float m_fDealsSecondsTimer = 99.0f;
    float m_fQuestsSecondsTimer = 99.0f;
    float m_fSecondsTimer = 99.0f;
    // Version rejection, ban and nickname screens.
    SessionScreens Screens;

protected:
    // What CLASS_CONFIRM and UPDATE_PLAYER_DATA change outside the profile.
    bool IsOwnClient(int32_t iClientID) const override;
    void OnClassConfirmStarted() override;
    void SetFriendToken(const std::string& strToken) override;
    void OnClassConfirmed(const ClassConfirmMessage& kMessage) override;
    void OnClassConfirmFinished() override;
    void SetPlayerRating(int32_t iRating) override;
    HeroClasses GetPlayerHeroClass() const override;
    int32_t GetPlayerRating() const override;

private:
    void RegisterHandlers();
    void StartSession();
    void LoadIdentity();
    void UpdateConnectionWatchdog();
    void UpdateUsersOnline();
    void ApplyDisconnectOfThisClient();
    int RandomRange(int iMin, int iMaxExclusive);
    engine::Preferences& Preferences() const;
    engine::Platform* PlatformService() const;

    GameManagerSettings m_kSettings;
    std::mt19937 m_kRandom;
    std::unique_ptr<GameClient> m_pClient;
    // The DISCONNECT handler may run on the reader thread; it reaches the connection only through this.
    std::atomic<GameClient*> m_pConnection{nullptr};
    std::thread::id m_kMainThread;
    int m_iPauseListener = 0;
    // The reader thread saw this client's own DISCONNECT; the main thread finishes the reset.
    std::atomic<bool> m_bHeroResetPending{false};
};

}  // namespace vornith
