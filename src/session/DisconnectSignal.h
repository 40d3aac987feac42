#pragma once

#include <atomic>
#include <cstdint>

namespace vornith {

// What a DISCONNECT seen on the reader thread leaves for the main thread: one state, raised and taken whole,
// so the main thread never sees the frame skip without the hero reset that belongs to it.
class DisconnectSignal {
public:
    struct Pending {
        bool HeroReset = false;
        bool ClearDelayed = false;
    };

    // Any thread.
    void Raise(bool bHeroReset) { m_iBits.fetch_or(CLEAR_DELAYED | (bHeroReset ? HERO_RESET : 0)); }
    // Main thread: what was raised since the last call, and nothing pending after it.
    Pending Take() {
        const uint8_t bits = m_iBits.exchange(0);
        return {(bits & HERO_RESET) != 0, (bits & CLEAR_DELAYED) != 0};
    }

private:
    static constexpr uint8_t CLEAR_DELAYED = 1;
    static constexpr uint8_t HERO_RESET = 2;

    std::atomic<uint8_t> m_iBits{0};
};

}  // namespace vornith
