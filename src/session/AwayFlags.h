#pragma once

#include <atomic>

namespace vornith {

// Set by the features that hand the screen to another application; read and cleared when the game comes
// back to the foreground, so that the pause does not cost the connection.
struct AwayFlags {
    std::atomic<bool> WaitingForWhatsApp{false};
    std::atomic<bool> WaitingForInterstitial{false};
    std::atomic<bool> IsShowingAchies{false};
};

}  // namespace vornith
