/*
 * Keeps one session per open connection and routes each packet through a table of handlers indexed
 * by message code. A session starts without an account; CLASS_SELECT loads or creates one, and
 * until then only PING is served besides it. Account changes are made on a copy, saved, and only
 * then put into the session, so memory never runs ahead of storage. Match messages go to the
 * arena, which sends and changes accounts through the lobby's MatchHost methods. Analytics counts
 * gather in memory and a timer writes them out.
 */
#include "server/Lobby.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "net/WireText.h"
#include "server/CheatCommand.h"
#include "server/ProfileMessages.h"
#include "server/TextRules.h"

namespace vornith::server {

namespace {

using T = MsgPacket::MsgTypes;

constexpr auto ANALYTICS_FLUSH_INTERVAL = std::chrono::seconds(5);
// Bounds the distinct keys, including those loaded from the store at startup, because clients
// choose the names.
constexpr size_t MAX_ANALYTICS_KEYS = 256;
constexpr size_t MAX_ANALYTICS_KEY_BYTES = 48;
constexpr int32_t MAX_ANALYTICS_INCREMENT = 1000;
// Number of tokens tried at one length before UniqueFriendToken() adds a digit.
constexpr int FRIEND_TOKEN_ATTEMPTS = 32;

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Accepts 1 to 48 ASCII letters, digits or hyphens. The ranges are spelled out so that the result
// does not depend on the locale.
bool IsAnalyticsKey(std::string_view key) {
    if (key.empty() || key.size() > MAX_ANALYTICS_KEY_BYTES) return false;
    for (char c : key) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Identities are bearer credentials: log lines name accounts by number and show only the start of an identity.
std::string Masked(const std::string& strUDID) { return strUDID.substr(0, 3) + "..."; }

}  // namespace

Lobby::Lobby(asio::io_context& io, const Content& kContent, AccountStore& store, const ServerOptions& kOptions,
             ServerStats& stats, spdlog::logger& log)
    : m_kContent(kContent),
      m_kStore(store),
      m_kOptions(kOptions),
      m_kStats(stats),
      m_kLog(log),
      m_kFactory(kContent, kOptions.Rules),
      m_kSeason(store, kOptions.Rules.SeasonLengthSeconds, UnixNow()),
      m_kRng(std::random_device{}()),
      m_kOutbox(io.get_executor(), kOptions.Limits.OutputHold),
      m_kAnalyticsTimer(io),
      m_kArena(io, kContent, kOptions, stats, log, *this) {
    // Entries not set here stay null, and OnPacket() counts their messages as ignored. A new
    // message code needs an entry in this table to be handled.
    m_kHandlers[static_cast<size_t>(T::PING)] = &Lobby::OnPing;
    m_kHandlers[static_cast<size_t>(T::CLASS_SELECT)] = &Lobby::OnClassSelect;
    m_kHandlers[static_cast<size_t>(T::USERS_ONLINE_INFO)] = &Lobby::OnUsersOnlineInfo;
    m_kHandlers[static_cast<size_t>(T::NICKNAME_CHANGE)] = &Lobby::OnNicknameChange;
    m_kHandlers[static_cast<size_t>(T::ANALYTICS)] = &Lobby::OnAnalytics;
    m_kHandlers[static_cast<size_t>(T::DEBUG_CHEAT)] = &Lobby::OnDebugCheat;
    m_kHandlers[static_cast<size_t>(T::MATCH_REQUEST)] = &Lobby::OnMatchRequest;
    m_kHandlers[static_cast<size_t>(T::MATCH_LEAVE)] = &Lobby::OnMatchLeave;
    m_kHandlers[static_cast<size_t>(T::MOVE)] = &Lobby::OnMove;
    for (T type : {T::START_CAST, T::STOP_CAST, T::SKILL_HIT, T::RESPAWN, T::BONUS_COLLECTED, T::FLAG_TAKEN,
                   T::FLAG_CAPTURED, T::BOT_RANGE}) {
        m_kHandlers[static_cast<size_t>(type)] = &Lobby::OnCombat;
    }
    // Stored keys count towards the limit, so a restart does not make room for another full set,
    // and keys already known are still accepted when the limit is reached.
    for (const auto& [key, count] : store.Analytics()) m_kAnalyticsKeys.insert(key);
    ScheduleAnalyticsFlush();
}

Lobby::~Lobby() = default;

int32_t Lobby::NextConnectionID() {
    // Connection ids are hero ids in matches, so they stay below the bots' ids.
    do {
        // Ids run from 1 to FIRST_BOT_ID - 1 and then start again at 1. After a wrap the loop
        // skips ids still in use, so it ends only while fewer sessions are open than there are
        // ids.
        m_iLastConnectionID = m_iLastConnectionID >= FIRST_BOT_ID - 1 ? 1 : m_iLastConnectionID + 1;
    } while (m_kSessions.count(m_iLastConnectionID));
    return m_iLastConnectionID;
}

void Lobby::Admit(std::unique_ptr<ByteStream> pStream) {
    // A refused stream is closed without a message and never gets an id or a session.
    if (m_bShuttingDown || m_kSessions.size() >= m_kOptions.Limits.MaxConnections) {
        ++m_kStats.ConnectionsRefused;
        pStream->Close();
        return;
    }
    ++m_kStats.ConnectionsAccepted;
    const int32_t id = NextConnectionID();
    auto connection =
        std::make_shared<Connection>(std::move(pStream), id, m_kOptions.Limits, m_kStats, *this, m_kOutbox, m_kLog);
    // The session is entered before Start(), because OnPacket() and OnClosed() ignore connections
    // they cannot find here. An empty account marks it as not logged in, and the bucket limits how
    // often this connection may change stored data.
    m_kSessions.emplace(
        id, Session{connection, std::nullopt,
                    TokenBucket(m_kOptions.Limits.StoredChangesPerSecond, m_kOptions.Limits.StoredChangesBurst,
                                std::chrono::steady_clock::now())});
    std::string payload = std::to_string(id);
    // Connection 7 is greeted with "7", or with "7_" and the content's config text when there is
    // one.
    if (!m_kContent.Config().WireText().empty()) payload += '_' + m_kContent.Config().WireText();
    connection->Start(MsgPacket(T::START, std::move(payload)));
}

void Lobby::Shutdown() {
    // Set first, so that Admit() refuses newcomers and a timer callback already on its way does
    // not schedule another flush.
    m_bShuttingDown = true;
    m_kArena.Shutdown();
    m_kAnalyticsTimer.cancel();
    // Closing may lead to OnClosed(), which erases from m_kSessions, so the connections are
    // gathered before any is closed. The shared pointers keep them alive meanwhile.
    std::vector<std::shared_ptr<Connection>> open;
    for (auto& [id, session] : m_kSessions) open.push_back(session.pConnection);
    for (auto& connection : open) connection->Close();
    // Comes after the timer is cancelled and the connections are closed, to store the counts
    // gathered since the last timed flush.
    FlushAnalytics();
}

void Lobby::OnClosed(Connection& connection) {
    const auto it = m_kSessions.find(connection.ID());
    if (it == m_kSessions.end()) return;
    // Only a login raised SessionsOnline, so only a logged-in session lowers it. The arena is told
    // before the erase, so the session can still be found while the arena reacts.
    if (it->second.kAccount) {
        --m_kStats.SessionsOnline;
        m_kArena.OnConnectionClosed(connection.ID());
    }
    m_kSessions.erase(it);
}

void Lobby::OnPacket(Connection& connection, const MsgPacket& packet) {
    const auto it = m_kSessions.find(connection.ID());
    if (it == m_kSessions.end()) return;
    Session& session = it->second;
    const auto index = static_cast<size_t>(packet.Type);
    // The bound check also covers negative codes, which become huge when cast to size_t.
    const Handler handler = index < m_kHandlers.size() ? m_kHandlers[index] : nullptr;
    if (!handler) {
        ++m_kStats.PacketsIgnored;
        return;
    }
    // The handlers behind this check read session.kAccount without testing it, so a message
    // allowed before login needs a handler that copes with an empty account.
    if (!session.kAccount && packet.Type != T::PING && packet.Type != T::CLASS_SELECT) {
        ++m_kStats.PacketsBeforeLogin;
        return;
    }
    // A handler may end its own session, so the code after the call uses the connection and the
    // packet but not the session reference.
    try {
        (this->*handler)(session, packet);
    } catch (const StorageError& e) {
        ++m_kStats.StorageFailures;
        m_kLog.error("storage failed while handling {} of connection {}: {}", MsgPacket::GetType(packet.Type),
                     connection.ID(), e.what());
        // The change was not stored, so nothing was acknowledged; the client logs in again on a fresh connection.
        connection.Close();
    }
}

void Lobby::Reject(const Session& session, const MsgPacket& packet, const char* szWhy) {
    ++m_kStats.PacketsRejected;
    m_kLog.debug("connection {}: {} refused: {}", session.pConnection->ID(), MsgPacket::GetType(packet.Type), szWhy);
}

// {b<id>_<rtt>}: answered at once with {c<id>}; the round-trip time is the client's own business.
void Lobby::OnPing(Session& session, const MsgPacket& packet) {
    const int32_t iClientID = packet.ClientID();
    session.pConnection->Send(MsgPacket(T::PANG, std::to_string(iClientID)));
}

// {e<id>_<version>_<udid>_<nickname>_<class name>_<friend token>}
void Lobby::OnClassSelect(Session& session, const MsgPacket& packet) {
    const int32_t iClientID = packet.ClientID();
    const std::string& strVersion = packet.GetField(1);
    const std::string& strUDID = packet.GetField(2);
    const std::string& strNickname = packet.GetField(3);
    const std::string& strClassName = packet.GetField(4);
    const std::string& strFriendToken = packet.GetField(5);

    int32_t version = 0;
    // Checked before the other fields, so a client of another version is told so even if the rest
    // of its message would be refused.
    if (!wire::ParseInt(strVersion, version) || version != m_kOptions.Rules.AcceptedClientVersion) {
        ++m_kStats.LoginsVersionRejected;
        m_kLog.info("connection {}: client version \"{}\" refused", iClientID, text::ForLog(strVersion));
        session.pConnection->SendAndClose(MsgPacket(T::CLIENT_VERSION_REJECT, std::to_string(iClientID)));
        return;
    }
    if (!text::IsValidIdentity(strUDID)) return Reject(session, packet, "invalid identity");
    HeroClasses eClass = HeroClasses::NO_CLASS;
    if (!TryParseEnum(strClassName, eClass) || !IsPlayableClass(eClass)) {
        return Reject(session, packet, "unknown hero class");
    }
    const int32_t heroClass = static_cast<int32_t>(eClass);
    // After login the same message may come again to change the class, but it must carry the same
    // identity.
    if (session.kAccount && session.kAccount->UDID != strUDID) {
        return Reject(session, packet, "a connection logs in only once");
    }
    // Runs for repeated messages too, so a player banned while online is cut off at the next class
    // selection.
    if (m_kStore.IsBanned(strUDID)) {
        ++m_kStats.LoginsBanned;
        m_kLog.info("connection {}: banned identity {} refused", iClientID, Masked(strUDID));
        session.pConnection->SendAndClose(MsgPacket(T::CLIENT_BANNED, std::to_string(iClientID)));
        return;
    }

    const int64_t now = UnixNow();
    // Already logged in: only the class can change here, and the nickname and friend token fields
    // are ignored. Choosing the current class again writes nothing and uses no budget, but the
    // profile is still sent.
    if (session.kAccount) {
        if (session.kAccount->HeroClass != heroClass) {
            Account updated = *session.kAccount;
            updated.HeroClass = heroClass;
            if (!Store(session, std::move(updated))) return Reject(session, packet, "too many stored changes");
        }
        SendProfile(session, true);
        return;
    }
    Account account = LoadOrCreate(strUDID, strNickname, strFriendToken, heroClass, now);
    // Done while this session has no account yet, so the search for the account finds older
    // sessions only.
    EndOtherSessionsOf(account.Id, iClientID);
    session.kAccount = std::move(account);
    ++m_kStats.LoginsAccepted;
    // Paired with the decrement in OnClosed(), so this must run once per session; repeated
    // CLASS_SELECT messages return above.
    ++m_kStats.SessionsOnline;
    m_kLog.info("connection {}: account {} logged in as {}", iClientID, session.kAccount->Id, strClassName);
    SendProfile(session, true);
}

// A known identity keeps its stored nickname and friend token; the values sent by the client
// matter only for a new account. The writes here bypass Store(), so a login does not use up the
// session's budget of stored changes.
Account Lobby::LoadOrCreate(const std::string& strUDID, const std::string& strNickname,
                            const std::string& strFriendToken, int32_t iHeroClass, int64_t iNow) {
    if (auto stored = m_kStore.FindByIdentity(strUDID)) {
        Account account = std::move(*stored);
        account.HeroClass = iHeroClass;
        account.LastLoginAt = iNow;
        m_kFactory.RefreshExpired(account, iNow, m_kRng);
        m_kStore.Save(account);
        return account;
    }
    std::string nickname = text::CleanNickname(strNickname);
    // Cleaning can leave nothing of the wanted name, and a new account is not created without one.
    if (nickname.empty()) nickname = ProfileFactory::GuestNickname(m_kRng);
    Account account = m_kFactory.NewAccount(strUDID, std::move(nickname), UniqueFriendToken(strFriendToken), iHeroClass,
                                            m_kSeason.Current(iNow).Counter, iNow, m_kRng);
    m_kStore.Insert(account);
    m_kLog.info("new account {} for identity {}", account.Id, Masked(strUDID));
    return account;
}

// The client's own token when it is well formed and free; otherwise one in the same form that nobody holds.
std::string Lobby::UniqueFriendToken(const std::string& strWanted) {
    if (text::IsValidFriendToken(strWanted) && !m_kStore.IsFriendTokenTaken(strWanted)) return strWanted;
    for (int attempt = 0;; ++attempt) {
        // Integer division widens the token step by step: attempts 0 to 31 ask for no extra
        // digits, 32 to 63 for one, 64 to 95 for two. The loop has no last attempt, so the growing
        // length is what gets it past a crowded range.
        const int extraDigits = attempt / FRIEND_TOKEN_ATTEMPTS;
        std::string token = ProfileFactory::RandomFriendToken(m_kRng, extraDigits);
        if (!m_kStore.IsFriendTokenTaken(token)) return token;
    }
}

// A newer login of the same account takes over: the older connection ends, so one account has one session.
void Lobby::EndOtherSessionsOf(int64_t iAccountID, int32_t iKeepConnection) {
    // Gathered first, because Close() may erase sessions from the map this loop walks.
    std::vector<std::shared_ptr<Connection>> older;
    for (auto& [id, session] : m_kSessions) {
        if (id != iKeepConnection && session.kAccount && session.kAccount->Id == iAccountID) {
            older.push_back(session.pConnection);
        }
    }
    for (auto& connection : older) {
        m_kLog.info("connection {}: account {} logged in elsewhere", connection->ID(), iAccountID);
        connection->Close();
    }
}

// Needs a logged-in session, since the account is read unchecked. The class confirmation, when
// wanted, goes out before the player data, and both use the same time.
void Lobby::SendProfile(Session& session, bool bWithClassConfirm) {
    const int64_t now = UnixNow();
    // A send can end the connection and the session with it, so both messages are made before the first goes out.
    const std::shared_ptr<Connection> connection = session.pConnection;
    const int32_t id = connection->ID();
    const MsgPacket playerData = ProfileMessages::UpdatePlayerData(id, *session.kAccount, now);
    if (bWithClassConfirm) {
        // The message is built completely before Send() runs, so the account is not read again
        // once the session may be gone.
        connection->Send(ProfileMessages::ClassConfirm(id, *session.kAccount, m_kSeason.Current(now),
                                                       m_kOptions.Rules.InstanceName, now));
    }
    connection->Send(playerData);
}

// The save comes before the assignment: if it throws, the session keeps its old account and
// OnPacket() closes the connection. The budget is taken first, so a failed save uses it up as
// well.
bool Lobby::Store(Session& session, Account updated) {
    if (!session.kStoredChanges.Take(std::chrono::steady_clock::now())) return false;
    m_kStore.Save(updated);
    session.kAccount = std::move(updated);
    return true;
}

// {L<id>}: answered with the players online in total and in practice, duel and deathmatch matches.
void Lobby::OnUsersOnlineInfo(Session& session, const MsgPacket& packet) {
    const int32_t iClientID = packet.ClientID();
    int64_t total = 0;
    int64_t practice = 0;
    int64_t duel = 0;
    int64_t deathmatch = 0;
    for (const auto& [id, other] : m_kSessions) {
        // Connections that have not logged in are not players and are left out of every figure.
        if (!other.kAccount) continue;
        ++total;
        const GameplayTypes eMode = m_kArena.ModeOf(id);
        // Each comparison adds 1 or 0. Players in another mode count only in the total, so the
        // total may exceed the sum: ten online with two in practice, four in duels and one in a
        // deathmatch gives 10_2_4_1 after the id.
        practice += eMode == GameplayTypes::PRACTICE;
        duel += eMode == GameplayTypes::DUEL;
        deathmatch += eMode == GameplayTypes::DEATHMATCH;
    }
    session.pConnection->Send(MsgPacket(
        T::USERS_ONLINE_INFO, std::to_string(iClientID) + '_' + std::to_string(total) + '_' + std::to_string(practice) +
                                  '_' + std::to_string(duel) + '_' + std::to_string(deathmatch)));
}

// {P<id>_<nickname>}: stored, no answer.
void Lobby::OnNicknameChange(Session& session, const MsgPacket& packet) {
    const std::string& strNickname = packet.GetField(1);
    std::string nickname = text::CleanNickname(strNickname);
    if (nickname.empty()) return Reject(session, packet, "nickname empty after cleaning");
    // An unchanged name costs neither a write nor any of the session's budget.
    if (nickname == session.kAccount->Nickname) return;
    Account updated = *session.kAccount;
    updated.Nickname = std::move(nickname);
    if (!Store(session, std::move(updated))) Reject(session, packet, "too many stored changes");
}

// {K<id>_<key>} or {K<id>_<key>_<count>}: counted per key, stored every few seconds.
void Lobby::OnAnalytics(Session& session, const MsgPacket& packet) {
    const std::string& strKey = packet.GetField(1);
    const std::string& strCount = packet.GetField(2);
    if (!IsAnalyticsKey(strKey)) return Reject(session, packet, "invalid analytics key");
    if (!m_kAnalyticsKeys.count(strKey)) {
        // Only a new key can be refused here; keys already known keep counting when the set is
        // full.
        if (m_kAnalyticsKeys.size() >= MAX_ANALYTICS_KEYS) return Reject(session, packet, "too many analytics keys");
        m_kAnalyticsKeys.insert(strKey);
    }
    // A message without a count stands for one event. A given count must be 1 to 1000: "250" adds
    // 250, while "0", "1001" or text that is no number is refused.
    int32_t count = 1;
    if (!strCount.empty() && (!wire::ParseInt(strCount, count) || count < 1 || count > MAX_ANALYTICS_INCREMENT)) {
        return Reject(session, packet, "invalid analytics count");
    }
    // Added up in memory and written by the next FlushAnalytics(), so a busy key costs one stored
    // update per interval instead of one per message.
    m_kAnalyticsPending[strKey] += count;
}

// {7<hero id>_<command>}: developer mode only; answered with the profile message that shows the change.
void Lobby::OnDebugCheat(Session& session, const MsgPacket& packet) {
    const std::string& strCommand = packet.GetField(1);
    if (!m_kOptions.DevMode) return Reject(session, packet, "cheats need developer mode");
    // The command works on a copy, so one that fails halfway or meets an exhausted budget leaves
    // the session's account as it was.
    Account updated = *session.kAccount;
    std::string error;
    const auto answer = CheatCommand::Apply(strCommand, updated, m_kContent, error);
    if (!answer) {
        m_kLog.info("connection {}: cheat refused: {}", session.pConnection->ID(), error);
        return Reject(session, packet, "invalid cheat");
    }
    if (!Store(session, std::move(updated))) return Reject(session, packet, "too many stored changes");
    m_kLog.info("connection {}: cheat \"{}\" applied to account {}", session.pConnection->ID(),
                text::ForLog(strCommand), session.kAccount->Id);
    // Store() has already put the new account into the session, so the profile built here shows
    // the change.
    SendProfile(session, *answer == CheatCommand::Answer::ClassConfirm);
}

void Lobby::OnMatchRequest(Session& session, const MsgPacket& packet) {
    // The arena returns null when it accepts the message, otherwise the reason for refusing it.
    // OnMove() and OnCombat() follow the same convention.
    if (const char* why = m_kArena.OnMatchRequest(session.pConnection->ID(), *session.kAccount, packet)) {
        Reject(session, packet, why);
    }
}

void Lobby::OnMatchLeave(Session& session, const MsgPacket&) { m_kArena.OnMatchLeave(session.pConnection->ID()); }

void Lobby::OnMove(Session& session, const MsgPacket& packet) {
    if (const char* why = m_kArena.OnMove(session.pConnection->ID(), packet)) Reject(session, packet, why);
}

void Lobby::OnCombat(Session& session, const MsgPacket& packet) {
    if (const char* why = m_kArena.OnCombat(session.pConnection->ID(), packet)) Reject(session, packet, why);
}

// The pointer leads into m_kSessions and is valid only until that session is erased, which a send
// may cause, so look it up again rather than keep it.
Lobby::Session* Lobby::FindLoggedIn(int32_t iConnectionID) {
    const auto it = m_kSessions.find(iConnectionID);
    return it == m_kSessions.end() || !it->second.kAccount ? nullptr : &it->second;
}

// Walks all sessions, so the cost grows with the number of connections. Finds online players only;
// null means the account has to come from the store.
Lobby::Session* Lobby::FindByIdentity(const std::string& strUDID) {
    for (auto& [id, session] : m_kSessions) {
        if (session.kAccount && session.kAccount->UDID == strUDID) return &session;
    }
    return nullptr;
}

void Lobby::SendTo(int32_t iConnectionID, const MsgPacket& kPacket) {
    Session* session = FindLoggedIn(iConnectionID);
    // Players who have left or not logged in are skipped silently, so the arena need not check
    // before sending.
    if (!session) return;
    // The send may end the connection and the session with it.
    const std::shared_ptr<Connection> connection = session->pConnection;
    connection->Send(kPacket);
}

void Lobby::SendToEach(std::span<const int32_t> kConnectionIDs, const MsgPacket& kPacket) {
    m_strFrame.clear();
    // The packet is turned into bytes once and the same frame goes to every receiver.
    Connection::AppendFrame(m_strFrame, kPacket);
    for (int32_t id : kConnectionIDs) {
        // Looked up anew for each id, because sending to one player may have ended the session of
        // another further down the list.
        Session* session = FindLoggedIn(id);
        if (!session) continue;
        const std::shared_ptr<Connection> connection = session->pConnection;
        connection->SendFrame(m_strFrame);
    }
}

void Lobby::SendPlayerData(int32_t iConnectionID) {
    Session* session = FindLoggedIn(iConnectionID);
    if (session) SendProfile(*session, false);
}

// Applies a batch of changes to accounts online or offline, without touching any session's budget.
// Each change starts from the account as it was before the batch, so an identity should appear at
// most once.
void Lobby::ChangeAccounts(const std::vector<AccountChange>& kChanges) {
    std::vector<Account> changed;
    for (const AccountChange& change : kChanges) {
        const Session* session = FindByIdentity(change.UDID);
        // For an online player the session's copy is used, otherwise the stored one. An identity
        // found in neither place is skipped and the rest of the batch goes on.
        std::optional<Account> account = session ? session->kAccount : m_kStore.FindByIdentity(change.UDID);
        if (!account) continue;
        change.Apply(*account);
        changed.push_back(std::move(*account));
    }
    // Saved before any session is updated: if this throws, the sessions keep their old accounts.
    m_kStore.SaveAll(changed);
    for (Account& account : changed) {
        if (Session* session = FindByIdentity(account.UDID)) session->kAccount = std::move(account);
    }
}

void Lobby::ScheduleAnalyticsFlush() {
    m_kAnalyticsTimer.expires_after(ANALYTICS_FLUSH_INTERVAL);
    m_kAnalyticsTimer.async_wait([this](const asio::error_code& ec) {
        // A cancelled wait arrives with an error. The flag is needed as well, because a wait that
        // had already expired when Shutdown() cancelled it arrives without one.
        if (ec || m_bShuttingDown) return;
        try {
            FlushAnalytics();
        } catch (const StorageError& e) {
            ++m_kStats.StorageFailures;
            m_kLog.error("storing analytics failed, kept for the next try: {}", e.what());
        }
        // The timer fires once per wait, so it is set again here, also after a failed write;
        // otherwise one storage failure would end the periodic flushes.
        ScheduleAnalyticsFlush();
    });
}

void Lobby::FlushAnalytics() {
    m_kStore.AddAnalytics(m_kAnalyticsPending);
    // Reached only when the store did not throw, so after a failure the counts stay and grow until
    // the next try. Clearing them earlier would lose them.
    m_kAnalyticsPending.clear();
}

}  // namespace vornith::server
