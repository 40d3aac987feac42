/*
 * Runs the unattended session as one coroutine: wait for a connection, log in with a random class,
 * then request a match whenever the local hero is free. The loop reads the switch again after its
 * wait, so no request follows once it is off.
 */
#include "bots/BotTest.h"

#include "engine/core/Log.h"
#include "net/EnumNames.h"

namespace vornith {

void BotTest::Start() { StartRoutine(Run()); }

engine::Routine BotTest::Run() {
    // Also ends when the switch is off, so the routine does not wait on.
    co_await engine::WaitUntil([this] { return !m_kHost.IsBotSessionEnabled() || m_kHost.HasConnection(); });
    if (!m_kHost.IsBotSessionEnabled()) co_return;
    co_await engine::WaitForSeconds(START_DELAY);
    const int iFirst = static_cast<int>(HeroClasses::SHAMAN);
    const int iLast = static_cast<int>(HeroClasses::SORCERER);
    // The + 1 gives the last class an equal share.
    const int iClass = iFirst + static_cast<int>(m_kHost.RandomRange(0.0f, static_cast<float>(iLast - iFirst + 1)));
    const auto eClass = static_cast<HeroClasses>(iClass > iLast ? iLast : iClass);
    engine::Log("bot session logs in as " + EnumText(eClass));
    m_kHost.LoginWithClass(eClass);
    co_await engine::WaitForSeconds(m_kHost.RandomRange(LOGIN_WAIT_MIN, LOGIN_WAIT_MAX));
    while (m_kHost.IsBotSessionEnabled()) {
        co_await engine::WaitForSeconds(REQUEST_RATE);
        if (!m_kHost.IsBotSessionEnabled() || m_kHost.IsLocalHeroPlaying()) continue;
        m_kHost.RequestDeathmatch();
        m_kHost.ForceLocalHeroBot();
        co_await engine::WaitForSeconds(AFTER_REQUEST);
    }
}

}  // namespace vornith
