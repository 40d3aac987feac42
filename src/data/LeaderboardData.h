#pragma once

#include <cstdint>
#include <string>

namespace vornith {

// One leaderboard row from the server.
struct LeaderboardData {
    std::string Nickname;
    int32_t Rating = 0;
    int32_t PlayerLevel = 0;
    std::string Category;
    // The row is this player.
    bool IsPlayer = false;
};

}  // namespace vornith
