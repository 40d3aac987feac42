/*
 * Plays one simulated client over a TCP connection: it logs in, pings, asks for a match, walks and
 * casts through it, and queues again afterwards. Everything after Start() runs in asio callbacks:
 * a header read leads to a body read, then to OnFrame(), which moves m_eState on and sets off the
 * timers. The ping timer re-arms itself, while the action timer serves both the steps of a match
 * and the wait before the next request. Counters, latencies and the random generator live in the
 * context. Callbacks hold a shared pointer to the client, so it must be owned by one before
 * Start().
 */
#include "LoadClient.h"

#include <charconv>
#include <cmath>

#include "net/MsgPacket.h"

namespace vornith::loadtest {

namespace {
// 1,048,576 bytes. A header announcing more ends the client before the body buffer is resized.
constexpr uint32_t kMaxFrameBytes = 1 << 20;
constexpr auto kPingInterval = std::chrono::seconds(1);
// A client's position reports come every 0.2 s; the load's other actions ride on the same step.
constexpr auto kActionStep = std::chrono::milliseconds(200);
// A frost bolt every 2.5 s; its hit lands 0.6 s after the release; the walk keeps within this of the middle.
constexpr int kActionsPerCast = 12;
// Counted in action steps: 3 x 200 ms = 0.6 s.
constexpr int kActionsToHit = 3;
// A cast bar holds the walk until the release, or this long at most.
constexpr int kActionsCastHold = 10;
constexpr float kWalkRadius = 3.0f;
constexpr float kStep = 1.0f;  // 5 units per second
constexpr int kFrostbolt = 1;
// Like a client: the results and the clearing of the stage take a few seconds before the next request.
constexpr auto kRequeueDelay = std::chrono::milliseconds(3500);

// Always two decimals and a point whatever the locale: 1.5 becomes "1.50". The 32 characters are
// ample for positions near the middle.
std::string Decimal(float fValue) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), fValue, std::chars_format::fixed, 2);
    return std::string(text, result.ptr);
}

// The integer before the first '$' of [begin, end), or fallback.
int32_t IntField(std::string_view entry, int iIndex, int32_t iFallback) {
    // Steps over iIndex separators: in "a$12$b$1", index 1 gives 12 and index 3 gives 1.
    size_t start = 0;
    for (int i = 0; i < iIndex; ++i) {
        start = entry.find('$', start);
        if (start == std::string_view::npos) return iFallback;
        ++start;
    }
    // The last field has no '$' after it, so it ends with the entry.
    const size_t stop = std::min(entry.find('$', start), entry.size());
    int32_t value = iFallback;
    // Without a number at the start of the field, from_chars leaves value alone and the fallback
    // is returned.
    std::from_chars(entry.data() + start, entry.data() + stop, value);
    return value;
}

}  // namespace

LoadClient::LoadClient(asio::io_context& io, LoadContext& context, size_t iIndex)
    : m_kSocket(io), m_kPingTimer(io), m_kActionTimer(io), m_kContext(context), m_iIndex(iIndex) {}

void LoadClient::Start() {
    m_kSocket.async_connect(m_kContext.Server, [self = shared_from_this()](const asio::error_code& ec) {
        if (ec) return self->Fail();
        asio::error_code ignored;
        // Small messages go out at once instead of being held back for joining, which would show
        // up in the measured latencies. A failure to set this is ignored.
        self->m_kSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
        self->m_eState = States::WaitingStart;
        self->ReadHeader();
    });
}

// The state is set before the timers are cancelled, because a handler that is already queued can
// still run without an error; it then sees Ended and does nothing. InMatch drops only for a client
// that was counted in it, so a second call changes no counter.
void LoadClient::Stop() {
    if (m_eState == States::InMatch) --m_kContext.InMatch;
    m_eState = States::Ended;
    asio::error_code ignored;
    m_kPingTimer.cancel();
    m_kActionTimer.cancel();
    m_kSocket.close(ignored);
}

void LoadClient::Fail() {
    // Closing the socket makes pending reads and writes fail, and they call this again. Only the
    // first call counts, and none does after a plain Stop().
    if (m_eState == States::Ended) return;
    ++m_kContext.Failed;
    // Must come before Stop(), which overwrites the state. The three states named here come before
    // the client is added to LoggedIn.
    if (m_eState != States::Connecting && m_eState != States::WaitingStart && m_eState != States::WaitingProfile)
        --m_kContext.LoggedIn;
    Stop();
}

void LoadClient::ReadHeader() {
    asio::async_read(
        m_kSocket, asio::buffer(m_aHeader), [self = shared_from_this()](const asio::error_code& ec, size_t) {
            if (ec) return self->Fail();
            uint32_t length = 0;
            // The length has its low byte first: 05 01 00 00 gives 5 + 256 = 261.
            for (int b = 3; b >= 0; --b)
                length = (length << 8) | static_cast<unsigned char>(self->m_aHeader[static_cast<size_t>(b)]);
            if (length > kMaxFrameBytes) return self->Fail();
            self->ReadBody(length);
        });
}

// The next header is read only after OnFrame() returns, so one read is under way at a time and
// m_strBody can be reused.
void LoadClient::ReadBody(uint32_t iLength) {
    m_strBody.resize(iLength);
    asio::async_read(m_kSocket, asio::buffer(m_strBody),
                     [self = shared_from_this()](const asio::error_code& ec, size_t) {
                         if (ec) return self->Fail();
                         self->OnFrame(self->m_strBody);
                         // OnFrame() may have ended the client, and then no further read is
                         // started.
                         if (self->m_eState != States::Ended) self->ReadHeader();
                     });
}

// Messages are acted on in the state that expects them and dropped otherwise. The count comes
// first, so it includes skipped and invalid packets.
void LoadClient::OnFrame(const std::string& strText) {
    ++m_kContext.PacketsReceived;
    using T = MsgPacket::MsgTypes;
    // Relayed positions are most of a match's traffic and need no reading.
    if (m_eState == States::InMatch && strText.size() > 1 && strText[1] == 'o') return;
    const MsgPacket packet(strText);
    if (packet.invalidPacket) return;
    switch (packet.Type) {
        case T::START:
            if (m_eState != States::WaitingStart) return;
            // The id the server hands out here goes into each later message and tells the client's
            // own packets from others'.
            m_iID = packet.ClientID();
            m_eState = States::WaitingProfile;
            // The index is appended to the identity prefix, so clients with the same prefix still
            // log in under different identities.
            Send("{e" + std::to_string(m_iID) + "_" + std::to_string(m_kContext.ClientVersion) + "_" +
                 m_kContext.IdentityPrefix + std::to_string(m_iIndex) + "_Load" + std::to_string(m_iIndex) +
                 "_WIZARD_A11111}");
            return;
        case T::CLASS_CONFIRM:
            if (m_eState == States::WaitingProfile) m_bGotConfirm = true;
            return;
        case T::UPDATE_PLAYER_DATA: {
            // Login is complete only when the confirmation came first; player data before it is
            // ignored.
            if (m_eState != States::WaitingProfile || !m_bGotConfirm) return;
            m_eState = States::Playing;
            ++m_kContext.LoggedIn;
            // Real clients ping on their own frame clocks, so the pings of many clients spread over the second.
            std::uniform_int_distribution<int> phase(0, 999);
            SchedulePing(std::chrono::milliseconds(phase(m_kContext.Rng)));
            // Without a match mode the client stays logged in and just pings.
            if (!m_kContext.MatchMode.empty()) RequestMatch();
            return;
        }
        case T::PANG:
            // Answers to other clients, and a second answer to the same ping, add no sample.
            if (packet.ClientID() != m_iID || !m_bPingOutstanding) return;
            m_bPingOutstanding = false;
            m_kContext.Latencies.Add(std::chrono::steady_clock::now() - m_tPingSent);
            return;
        case T::MATCH_START:
            if (m_eState == States::Queued) OnMatchStart(packet.GetField(3));
            return;
        case T::GAME_UPDATE:
            // A positive field 4 is taken as the end of the match.
            if (m_eState == States::InMatch && packet.GetInt(4) > 0) OnMatchEnd();
            return;
        case T::STATUS_UPDATE: {
            if (m_eState != States::InMatch || packet.ClientID() != m_iID) return;
            const int32_t hp = packet.GetInt(3);
            m_bAlive = hp > 0;
            if (m_bAlive) m_bRespawnAsked = false;
            // Asks for a respawn once per death: the flag stays set until a status with health
            // above 0 clears it.
            if (!m_bAlive && packet.GetInt(7) < 0 && !m_bRespawnAsked) {
                m_bRespawnAsked = true;
                Send("{z" + std::to_string(m_iID) + "}");
            }
            return;
        }
        case T::END_CAST:
            if (m_eState != States::InMatch || packet.GetInt(1) != m_iID) return;
            // The cast is over, so the walk goes on at the next step. The hit is set up only if
            // field 2 is positive.
            m_iActionsHeld = 0;
            if (packet.GetInt(2) > 0 && m_iCastTarget >= 0) m_iActionsToHit = kActionsToHit;
            return;
        case T::CLIENT_VERSION_REJECT:
        case T::CLIENT_BANNED: Fail(); return;
        default: return;
    }
}

void LoadClient::RequestMatch() {
    m_eState = States::Queued;
    Send("{g" + std::to_string(m_iID) + "_" + m_kContext.MatchMode + "_Load" + std::to_string(m_iIndex) +
         "_WIZARD_000}");
}

void LoadClient::OnMatchStart(const std::string& strRoster) {
    // The own entry first: its team decides who the enemies are.
    std::vector<std::pair<int32_t, int32_t>> heroes;
    int32_t ownTeam = -1;
    size_t start = 0;
    while (start < strRoster.size()) {
        const size_t bar = strRoster.find('|', start);
        // Each entry ends with '|'; a rest without one is ignored.
        if (bar == std::string::npos) break;
        const std::string_view entry(strRoster.data() + start, bar - start);
        const int32_t id = IntField(entry, 1, -1);
        const int32_t team = IntField(entry, 3, -1);
        if (id == m_iID) ownTeam = team;
        heroes.emplace_back(id, team);
        start = bar + 1;
    }
    // Enemies are picked in a second pass, since the own team is known only once the whole roster
    // is read. With own id 4 in team 0, the entries 5 in team 0, 6 in team 1 and 7 in team -1
    // leave 6 and 7 as enemies.
    m_kEnemies.clear();
    for (const auto& [id, team] : heroes)
        if (id != m_iID && (team != ownTeam || team == -1)) m_kEnemies.push_back(id);
    m_eState = States::InMatch;
    ++m_kContext.InMatch;
    // Act() does nothing until a status update reports health above 0.
    m_bAlive = false;
    m_bRespawnAsked = false;
    std::uniform_real_distribution<float> around(-kWalkRadius, kWalkRadius);
    m_fX = around(m_kContext.Rng);
    m_fZ = around(m_kContext.Rng);
    std::uniform_int_distribution<int> phase(0, kActionsPerCast - 1);
    // The first cast comes after 12 to 23 live steps, so clients that start together do not cast
    // together.
    m_iActionsToCast = kActionsPerCast + phase(m_kContext.Rng);
    m_iActionsToHit = -1;
    m_iActionsHeld = 0;
    std::uniform_int_distribution<int> offset(0, 199);
    ScheduleAction(std::chrono::milliseconds(offset(m_kContext.Rng)));
}

void LoadClient::OnMatchEnd() {
    // Leaving InMatch first stops an action handler that is already queued. Re-arming the same
    // timer then cancels a step still waiting.
    m_eState = States::Playing;
    --m_kContext.InMatch;
    ++m_kContext.MatchesEnded;
    m_kActionTimer.expires_after(kRequeueDelay);
    m_kActionTimer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        // The state is checked again, as the client may have ended during the wait.
        if (!ec && self->m_eState == States::Playing) self->RequestMatch();
    });
}

// Each run acts and then books the next one; the chain ends by itself once the state is no longer
// InMatch.
void LoadClient::ScheduleAction(std::chrono::steady_clock::duration delay) {
    m_kActionTimer.expires_after(delay);
    m_kActionTimer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (ec || self->m_eState != States::InMatch) return;
        self->Act();
        self->ScheduleAction(kActionStep);
    });
}

void LoadClient::Act() {
    // While dead, the cast and hit counters stand still too and go on after the respawn.
    if (!m_bAlive) return;
    // Tests before it counts down: from 3 the hit goes out on the fourth step, 0.6 to 0.8 s after
    // the release. It then rests at -1, which means no hit is due.
    if (m_iActionsToHit >= 0 && m_iActionsToHit-- == 0) {
        ++m_kContext.HitsSent;
        const std::string id = std::to_string(m_iID);
        Send("{v" + id + "_" + id + "_" + std::to_string(m_iCastTarget) + "_" + std::to_string(kFrostbolt) + "}");
    }
    // Before the hold test, so the casting step already stands still. Without an END_CAST, 10 of
    // the 12 steps between casts are held and 2 are walked.
    if (--m_iActionsToCast <= 0) SendCast();
    // Standing still through the cast bar, as a player does who wants the spell to go off.
    if (m_iActionsHeld > 0)
        --m_iActionsHeld;
    else
        SendMove();
}

void LoadClient::SendMove() {
    std::uniform_real_distribution<float> turn(-0.8f, 0.8f);
    // The heading drifts by at most 0.8 radians per step, which gives a wandering path instead of
    // jumps.
    m_fHeading += turn(m_kContext.Rng);
    float x = m_fX + std::cos(m_fHeading) * kStep;
    float z = m_fZ + std::sin(m_fHeading) * kStep;
    if (std::hypot(x, z) > kWalkRadius) {
        // Turn back towards the middle.
        m_fHeading += 3.14159f;
        // Steps again from the old position: from (2.5, 0) heading along x, 3.5 would be too far,
        // so the client goes to 1.5.
        x = m_fX + std::cos(m_fHeading) * kStep;
        z = m_fZ + std::sin(m_fHeading) * kStep;
    }
    m_fX = x;
    m_fZ = z;
    ++m_kContext.MovesSent;
    Send("{o" + std::to_string(m_iID) + "_" + Decimal(m_fX) + "_" + Decimal(m_fZ) + "_20}");
}

void LoadClient::SendCast() {
    // Reset before the test for enemies, so a client without any tries again after another 12
    // steps.
    m_iActionsToCast = kActionsPerCast;
    if (m_kEnemies.empty()) return;
    m_iActionsHeld = kActionsCastHold;
    std::uniform_int_distribution<size_t> pick(0, m_kEnemies.size() - 1);
    // Kept in a member because Act() needs the same target when the hit falls due.
    m_iCastTarget = m_kEnemies[pick(m_kContext.Rng)];
    // At x 1.5 and z -2 this reads "1.50$0.00$-2.00".
    const std::string at = Decimal(m_fX) + "$0.00$" + Decimal(m_fZ);
    ++m_kContext.CastsSent;
    Send("{s" + std::to_string(m_iID) + "_" + std::to_string(m_iCastTarget) + "_" + std::to_string(kFrostbolt) + "_" +
         at + "_0_" + at + "}");
}

void LoadClient::Send(std::string strText) {
    // async_write() only refers to the bytes, so the handler holds the buffer until the write has
    // finished.
    auto buffer = std::make_shared<std::string>(std::move(strText));
    asio::async_write(m_kSocket, asio::buffer(*buffer),
                      [self = shared_from_this(), buffer](const asio::error_code& ec, size_t) {
                          if (ec) self->Fail();
                      });
}

void LoadClient::SchedulePing(std::chrono::steady_clock::duration delay) {
    m_kPingTimer.expires_after(delay);
    m_kPingTimer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (ec || self->m_eState == States::Ended) return;
        // A ping still unanswered when the next is due counts as missed and is replaced by the new
        // one.
        if (self->m_bPingOutstanding) ++self->m_kContext.MissedPangs;
        self->m_bPingOutstanding = true;
        // Taken before the sending, so the time spent handing over the message is part of the
        // latency.
        self->m_tPingSent = std::chrono::steady_clock::now();
        self->Send("{b" + std::to_string(self->m_iID) + "_0}");
        self->SchedulePing(kPingInterval);
    });
}

}  // namespace vornith::loadtest
