#pragma once

#include <cstdint>

#include "server/Account.h"

namespace vornith::server {

class AccountStore;

// The season number and its end, kept in the database. A season that has ended is followed at once by the next
// one; several missed seasons are skipped in one step.
class SeasonClock {
public:
    SeasonClock(AccountStore& store, int64_t iLengthSeconds, int64_t iNow);

    // The season running at iNow, stored when it had to move on.
    const SeasonState& Current(int64_t iNow);

private:
    AccountStore& m_kStore;
    int64_t m_iLengthSeconds;
    SeasonState m_kState;
};

}  // namespace vornith::server
