#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "server/Account.h"
#include "server/Match.h"

namespace vornith::server {

// A change to one account, named by its identity.
struct AccountChange {
    std::string UDID;
    std::function<void(Account&)> Apply;
};

// What the match subsystem needs of the sessions: sending to a player and changing accounts.
class MatchHost : public MatchOutput {
public:
    // UPDATE_PLAYER_DATA from the session's account; nothing when the player is gone.
    virtual void SendPlayerData(int32_t iConnectionID) = 0;
    // Runs every change on the newest copy of its account (a logged-in session's, else the stored one) and stores
    // them all in one transaction; only then do the sessions hold the changed copies. Throws StorageError, and
    // then nothing has changed.
    virtual void ChangeAccounts(const std::vector<AccountChange>& kChanges) = 0;
};

}  // namespace vornith::server
