#include "engine/core/World.h"
#include "hero/Hero.h"

// The feedback on a hero the local player targets: the ring at its feet and its outline, kept up by a refresh
// every frame it stays the target.
namespace vornith {

void Hero::ShowTargetFeedback() {
    m_fStartShowFeedbackTime = world().time().time;
    engine::GameObject* feedback = TargetedFeedback.Get();
    if (!feedback || feedback->activeSelf()) return;
    feedback->SetActive(true);
    ShowOutline();
}

void Hero::UpdateTargetedFeedback() {
    engine::GameObject* feedback = TargetedFeedback.Get();
    if (!feedback || !feedback->activeSelf()) return;
    if (world().time().time - m_fStartShowFeedbackTime <= TARGET_FEEDBACK_SECONDS) return;
    feedback->SetActive(false);
    HideOutline();
}

}  // namespace vornith
