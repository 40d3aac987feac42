#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

// After a standard header: Asio picks its allocator from the standard library's configuration.
#include <asio.hpp>

#include "net/MsgPacket.h"
#include "net/WireEnums.h"
#include "server/Account.h"
#include "server/AccountStore.h"
#include "server/Arena.h"
#include "server/ByteStream.h"
#include "server/Connection.h"
#include "server/Content.h"
#include "server/MatchHost.h"
#include "server/Outbox.h"
#include "server/ProfileFactory.h"
#include "server/SeasonClock.h"
#include "server/ServerOptions.h"
#include "server/ServerStats.h"
#include "server/TokenBucket.h"

namespace spdlog {
class logger;
}

namespace vornith::server {

// Everything between accepting a connection and a player's session: the START greeting, login, the profile
// messages and the small requests of the menus; match messages go on to the arena. Runs on the network thread only;
// one handler per message code.
class Lobby : public ConnectionOwner, private MatchHost {
public:
    Lobby(asio::io_context& io, const Content& kContent, AccountStore& store, const ServerOptions& kOptions,
          ServerStats& stats, spdlog::logger& log);
    ~Lobby() override;

    // Takes a fresh client stream: refused beyond the connection bound, otherwise greeted with START.
    void Admit(std::unique_ptr<ByteStream> pStream);
    // Ends every connection and stores the pending analytics counts.
    void Shutdown();

    // The matchmaking and the running matches.
    Arena& Matches() { return m_kArena; }

    void OnPacket(Connection& connection, const MsgPacket& packet) override;
    void OnClosed(Connection& connection) override;

private:
    struct Session {
        std::shared_ptr<Connection> pConnection;
        std::optional<Account> kAccount;
        TokenBucket kStoredChanges;
    };
    using Handler = void (Lobby::*)(Session&, const MsgPacket&);

    void OnPing(Session& session, const MsgPacket& packet);
    void OnClassSelect(Session& session, const MsgPacket& packet);
    void OnUsersOnlineInfo(Session& session, const MsgPacket& packet);
    void OnNicknameChange(Session& session, const MsgPacket& packet);
    void OnAnalytics(Session& session, const MsgPacket& packet);
    void OnDebugCheat(Session& session, const MsgPacket& packet);
    void OnMatchRequest(Session& session, const MsgPacket& packet);
    void OnMatchLeave(Session& session, const MsgPacket& packet);
    void OnMove(Session& session, const MsgPacket& packet);
    void OnCombat(Session& session, const MsgPacket& packet);

    void SendTo(int32_t iConnectionID, const MsgPacket& kPacket) override;
    void SendToEach(std::span<const int32_t> kConnectionIDs, const MsgPacket& kPacket) override;
    void SendPlayerData(int32_t iConnectionID) override;
    void ChangeAccounts(const std::vector<AccountChange>& kChanges) override;
    Session* FindLoggedIn(int32_t iConnectionID);
    Session* FindByIdentity(const std::string& strUDID);

    int32_t NextConnectionID();
    Account LoadOrCreate(const std::string& strUDID, const std::string& strNickname, const std::string& strFriendToken,
                         int32_t iHeroClass, int64_t iNow);
    std::string UniqueFriendToken(const std::string& strWanted);
    void EndOtherSessionsOf(int64_t iAccountID, int32_t iKeepConnection);
    void SendProfile(Session& session, bool bWithClassConfirm);
    // Stores a changed copy of the session's account, which then becomes the session's account. False, and
    // nothing stored, when the session has used up its budget of stored changes.
    bool Store(Session& session, Account updated);
    void Reject(const Session& session, const MsgPacket& packet, const char* szWhy);
    void ScheduleAnalyticsFlush();
    void FlushAnalytics();

    const Content& m_kContent;
    AccountStore& m_kStore;
    const ServerOptions& m_kOptions;
    ServerStats& m_kStats;
    spdlog::logger& m_kLog;
    ProfileFactory m_kFactory;
    SeasonClock m_kSeason;
    std::mt19937 m_kRng;
    static constexpr size_t HANDLER_COUNT = static_cast<size_t>(MsgPacket::MsgTypes::SEASON_REWARD) + 1;
    std::array<Handler, HANDLER_COUNT> m_kHandlers{};
    // Before the sessions' connections, which write through it.
    Outbox m_kOutbox;
    std::unordered_map<int32_t, Session> m_kSessions;
    int32_t m_iLastConnectionID = 0;
    std::map<std::string, int64_t> m_kAnalyticsPending;
    std::set<std::string> m_kAnalyticsKeys;
    asio::steady_timer m_kAnalyticsTimer;
    bool m_bShuttingDown = false;
    // The frame being sent to several connections, kept to reuse its memory.
    std::string m_strFrame;
    // Last: it reaches the sessions through this lobby.
    Arena m_kArena;
};

}  // namespace vornith::server
