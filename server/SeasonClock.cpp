/*
 * Loads the stored season or starts number 1, then moves it on lazily: a season's end takes effect
 * when Current() is next called.
 */
#include "server/SeasonClock.h"

#include "server/AccountStore.h"

namespace vornith::server {

SeasonClock::SeasonClock(AccountStore& store, int64_t iLengthSeconds, int64_t iNow)
    : m_kStore(store), m_iLengthSeconds(iLengthSeconds > 0 ? iLengthSeconds : 1) {
    if (const auto stored = store.LoadSeason()) {
        m_kState = *stored;
    } else {
        m_kState = SeasonState{1, iNow + m_iLengthSeconds};
        store.SaveSeason(m_kState);
    }
    Current(iNow);
}

const SeasonState& SeasonClock::Current(int64_t iNow) {
    if (iNow < m_kState.EndsAt) return m_kState;
    // With an end of 1000, a length of 100 and iNow 1250, passed is 250 / 100 + 1 = 3, so the new
    // end is 1300.
    const int64_t passed = (iNow - m_kState.EndsAt) / m_iLengthSeconds + 1;
    SeasonState next{static_cast<int32_t>(m_kState.Counter + passed), m_kState.EndsAt + passed * m_iLengthSeconds};
    // Saved before the member changes: if saving throws, the next call tries the same step again.
    m_kStore.SaveSeason(next);
    m_kState = next;
    return m_kState;
}

}  // namespace vornith::server
