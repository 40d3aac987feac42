#include "server/Outbox.h"

#include "server/Connection.h"

namespace vornith::server {

Outbox::Outbox(asio::any_io_executor kExecutor, std::chrono::microseconds kHold)
    : m_kExecutor(std::move(kExecutor)), m_kTimer(m_kExecutor), m_kHold(kHold) {}

void Outbox::Soon(std::shared_ptr<Connection> pConnection) {
    m_kSoon.push_back(std::move(pConnection));
    if (m_bSoonPosted) return;
    m_bSoonPosted = true;
    asio::post(m_kExecutor, [this] { FlushSoon(); });
}

void Outbox::Hold(std::shared_ptr<Connection> pConnection) {
    m_kHeld.push_back(std::move(pConnection));
    if (m_bTimerArmed) return;
    // One round for everything that comes due before it: under load the rounds gather more output per write.
    m_bTimerArmed = true;
    m_kTimer.expires_after(m_kHold);
    m_kTimer.async_wait([this](const asio::error_code& ec) {
        if (!ec) FlushHeld();
    });
}

void Outbox::FlushSoon() {
    m_bSoonPosted = false;
    m_kFlushing.swap(m_kSoon);
    for (const auto& connection : m_kFlushing) connection->OnDue(true);
    m_kFlushing.clear();
}

void Outbox::FlushHeld() {
    m_bTimerArmed = false;
    m_kFlushing.swap(m_kHeld);
    for (const auto& connection : m_kFlushing) connection->OnDue(false);
    m_kFlushing.clear();
}

}  // namespace vornith::server
