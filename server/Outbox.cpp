#include "server/Outbox.h"

#include <algorithm>

#include "server/Connection.h"

namespace vornith::server {

namespace {
// Connections written before other handlers get their turn: a few hundred microseconds of system calls.
constexpr size_t ROUND_STEP = 64;
}  // namespace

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
        if (ec) return;
        m_bTimerArmed = false;
        // A round still under way takes the newcomers along at its end.
        const bool idle = m_iRoundAt >= m_kRound.size();
        m_kRound.insert(m_kRound.end(), std::make_move_iterator(m_kHeld.begin()),
                        std::make_move_iterator(m_kHeld.end()));
        m_kHeld.clear();
        if (idle) FlushHeld();
    });
}

void Outbox::FlushSoon() {
    m_bSoonPosted = false;
    m_kFlushingSoon.swap(m_kSoon);
    for (const auto& connection : m_kFlushingSoon) connection->OnDue(true);
    m_kFlushingSoon.clear();
}

void Outbox::FlushHeld() {
    const size_t end = std::min(m_kRound.size(), m_iRoundAt + ROUND_STEP);
    for (; m_iRoundAt < end; ++m_iRoundAt) m_kRound[m_iRoundAt]->OnDue(false);
    if (m_iRoundAt < m_kRound.size()) {
        asio::post(m_kExecutor, [this] { FlushHeld(); });
        return;
    }
    m_kRound.clear();
    m_iRoundAt = 0;
}

}  // namespace vornith::server
