#pragma once

#include <atomic>

namespace vornith {

// Set by the features that hand the screen to another application; read and cleared by the session's away
// check when the game comes back to the foreground (GameClient::SetAwayCheck).
struct AwayFlags {
    static inline std::atomic<bool> WaitingForWhatsApp{false};
    static inline std::atomic<bool> WaitingForInterstitial{false};
    static inline std::atomic<bool> IsShowingAchies{false};
};

}  // namespace vornith
