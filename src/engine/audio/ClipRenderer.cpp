/*
 * Renders a list of recipes one after another on a worker thread and collects the results under a
 * lock until TakeRendered fetches them.
 */
#include "engine/audio/ClipRenderer.h"

#include <optional>
#include <utility>

#include "engine/audio/Synthesizer.h"

namespace vornith::engine {

ClipRenderer::ClipRenderer(std::vector<SoundRecipe> recipes)
    : m_kRecipes(std::move(recipes)), m_kWorker([this](const std::stop_token& kStop) { Run(kStop); }) {}

std::vector<ClipRenderer::Rendered> ClipRenderer::TakeRendered() {
    const std::lock_guard lock(m_kLock);
    // Leaves an empty list behind, so each result is handed out once.
    return std::exchange(m_kRendered, {});
}

void ClipRenderer::Run(const std::stop_token& kStop) {
    // A stop request is noticed only between recipes.
    for (size_t i = 0; i < m_kRecipes.size() && !kStop.stop_requested(); ++i) {
        Rendered rendered;
        rendered.index = i;
        if (std::optional<std::vector<int16_t>> samples = SynthesizeSamples(m_kRecipes[i], rendered.error))
            rendered.samples = std::move(*samples);
        {
            const std::lock_guard lock(m_kLock);
            // A failed recipe is queued as well, without samples, so its index still arrives.
            m_kRendered.push_back(std::move(rendered));
        }
        // Raised after the push, so the count never runs ahead of the results.
        m_iDone.fetch_add(1, std::memory_order_release);
    }
}

}  // namespace vornith::engine
