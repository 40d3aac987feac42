#include "LoadClient.h"

#include "net/MsgPacket.h"

namespace vornith::loadtest {

namespace {
constexpr uint32_t kMaxFrameBytes = 1 << 20;
constexpr auto kPingInterval = std::chrono::seconds(1);
}  // namespace

LoadClient::LoadClient(asio::io_context& io, LoadContext& context, size_t iIndex)
    : m_kSocket(io), m_kPingTimer(io), m_kContext(context), m_iIndex(iIndex) {}

void LoadClient::Start() {
    m_kSocket.async_connect(m_kContext.Server, [self = shared_from_this()](const asio::error_code& ec) {
        if (ec) return self->Fail();
        asio::error_code ignored;
        self->m_kSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
        self->m_eState = States::WaitingStart;
        self->ReadHeader();
    });
}

void LoadClient::Stop() {
    m_eState = States::Ended;
    asio::error_code ignored;
    m_kPingTimer.cancel();
    m_kSocket.close(ignored);
}

void LoadClient::Fail() {
    if (m_eState == States::Ended) return;
    ++m_kContext.Failed;
    if (m_eState == States::Playing) --m_kContext.LoggedIn;
    Stop();
}

void LoadClient::ReadHeader() {
    asio::async_read(
        m_kSocket, asio::buffer(m_aHeader), [self = shared_from_this()](const asio::error_code& ec, size_t) {
            if (ec) return self->Fail();
            uint32_t length = 0;
            for (int b = 3; b >= 0; --b)
                length = (length << 8) | static_cast<unsigned char>(self->m_aHeader[static_cast<size_t>(b)]);
            if (length > kMaxFrameBytes) return self->Fail();
            self->ReadBody(length);
        });
}

void LoadClient::ReadBody(uint32_t iLength) {
    m_strBody.resize(iLength);
    asio::async_read(m_kSocket, asio::buffer(m_strBody),
                     [self = shared_from_this()](const asio::error_code& ec, size_t) {
                         if (ec) return self->Fail();
                         self->OnFrame(self->m_strBody);
                         if (self->m_eState != States::Ended) self->ReadHeader();
                     });
}

void LoadClient::OnFrame(const std::string& strText) {
    const MsgPacket packet(strText);
    if (packet.invalidPacket) return;
    using T = MsgPacket::MsgTypes;
    if (packet.Type == T::START && m_eState == States::WaitingStart) {
        m_iID = packet.ClientID();
        m_eState = States::WaitingProfile;
        const std::string id = std::to_string(m_iID);
        Send("{e" + id + "_" + std::to_string(m_kContext.ClientVersion) + "_" + m_kContext.IdentityPrefix +
             std::to_string(m_iIndex) + "_Load" + std::to_string(m_iIndex) + "_WIZARD_A11111}");
        return;
    }
    if (packet.Type == T::CLASS_CONFIRM && m_eState == States::WaitingProfile) {
        m_bGotConfirm = true;
        return;
    }
    if (packet.Type == T::UPDATE_PLAYER_DATA && m_eState == States::WaitingProfile && m_bGotConfirm) {
        m_eState = States::Playing;
        ++m_kContext.LoggedIn;
        // Real clients ping on their own frame clocks, so the pings of many clients spread over the second.
        std::uniform_int_distribution<int> phase(0, 999);
        SchedulePing(std::chrono::milliseconds(phase(m_kContext.Rng)));
        return;
    }
    if (packet.Type == T::PANG && packet.ClientID() == m_iID && m_bPingOutstanding) {
        m_bPingOutstanding = false;
        m_kContext.Latencies.Add(std::chrono::steady_clock::now() - m_tPingSent);
        return;
    }
    if (packet.Type == T::CLIENT_VERSION_REJECT || packet.Type == T::CLIENT_BANNED) Fail();
}

void LoadClient::Send(std::string strText) {
    auto buffer = std::make_shared<std::string>(std::move(strText));
    asio::async_write(m_kSocket, asio::buffer(*buffer),
                      [self = shared_from_this(), buffer](const asio::error_code& ec, size_t) {
                          if (ec) self->Fail();
                      });
}

void LoadClient::SchedulePing(std::chrono::steady_clock::duration delay) {
    m_kPingTimer.expires_after(delay);
    m_kPingTimer.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (ec || self->m_eState != States::Playing) return;
        if (self->m_bPingOutstanding) ++self->m_kContext.MissedPangs;
        self->m_bPingOutstanding = true;
        self->m_tPingSent = std::chrono::steady_clock::now();
        self->Send("{b" + std::to_string(self->m_iID) + "_0}");
        self->SchedulePing(kPingInterval);
    });
}

}  // namespace vornith::loadtest
