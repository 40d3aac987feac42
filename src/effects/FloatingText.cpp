/*
 * Animates a Text3D by overwriting its place, scale and colour in each late update. OnEnable hides
 * the text and marks the run as waiting; the next LateUpdate calls Begin, which starts the clock,
 * so a caller has until then to set text and position.
 */
#include "effects/FloatingText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Text3D.h"

namespace vornith {

namespace {

constexpr float POP_SHARE = 0.2f;

}  // namespace

// LateUpdate overwrites colour and scale, so the values found here are kept as the base for every
// run.
void FloatingText::Awake() {
    if (const auto* text = gameObject().GetComponent<engine::Text3D>()) m_kColor = text->color;
    m_kScale = transform().localScale;
}

void FloatingText::OnEnable() {
    // Hidden until the caller has set this run's text and place.
    m_bWaiting = true;
    if (auto* text = gameObject().GetComponent<engine::Text3D>()) text->SetEnabled(false);
}

void FloatingText::Begin() {
    m_bWaiting = false;
    m_fStartTime = world().time().time;
    m_kOrigin = transform().localPosition;
    auto* text = gameObject().GetComponent<engine::Text3D>();
    if (!text) return;
    if (!Prefix.empty() && !text->text.starts_with(Prefix)) text->text.insert(0, Prefix);
    if (!Suffix.empty() && !text->text.ends_with(Suffix)) text->text += Suffix;
    text->SetEnabled(true);
}

float FloatingText::Progress() const {
    if (m_bWaiting) return 0.0f;
    // A Duration of 0 or less counts as finished at once, which also avoids dividing by zero.
    return Duration > 0 ? std::clamp((world().time().time - m_fStartTime) / Duration, 0.0f, 1.0f) : 1.0f;
}

void FloatingText::LateUpdate() {
    if (m_bWaiting) Begin();
    const float t = Progress();
    // Fast at first, settling near the top.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    transform().localPosition = m_kOrigin + engine::Vector3{0, Rise * eased, 0};
    // With Pop 0.5 and t 0.1 the extra is 0.25, so the scale is 1.25 times the base.
    const float pop = t < POP_SHARE ? Pop * (1.0f - t / POP_SHARE) : 0.0f;
    transform().localScale = m_kScale * (1.0f + pop);
    auto* text = gameObject().GetComponent<engine::Text3D>();
    if (!text) return;
    // With FadeStart 0.5 and t 0.75 half the alpha is left; a FadeStart of 1 means no fading.
    const float fade = FadeStart < 1.0f ? std::clamp((t - FadeStart) / (1.0f - FadeStart), 0.0f, 1.0f) : 0.0f;
    text->color = m_kColor.WithAlpha(m_kColor.a * (1.0f - fade));
}

}  // namespace vornith
