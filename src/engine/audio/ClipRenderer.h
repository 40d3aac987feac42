#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace vornith::engine {

// Synthesises recipes on one worker thread, in the order given, so that nobody waits for them at start. The
// worker touches nothing but its own copies of the recipes; the main thread takes what is finished.
class ClipRenderer {
public:
    // One rendered recipe: its place in the list and its samples, or no samples and the reason.
    struct Rendered {
        size_t index = 0;
        std::vector<int16_t> samples;
        std::string error;
    };

    // Going, it stops after the recipe in hand.
    explicit ClipRenderer(std::vector<SoundRecipe> recipes);
    ClipRenderer(const ClipRenderer&) = delete;
    ClipRenderer& operator=(const ClipRenderer&) = delete;

    // What was finished since the last call, in render order.
    std::vector<Rendered> TakeRendered();
    size_t total() const { return m_kRecipes.size(); }
    // Rendered so far, taken or not; readable from any thread.
    size_t done() const { return m_iDone.load(std::memory_order_acquire); }

private:
    void Run(const std::stop_token& kStop);

    const std::vector<SoundRecipe> m_kRecipes;
    std::mutex m_kLock;
    std::vector<Rendered> m_kRendered;
    std::atomic<size_t> m_iDone{0};
    // Last, so the worker starts after everything it uses exists and is joined before any of it goes.
    std::jthread m_kWorker;
};

}  // namespace vornith::engine
