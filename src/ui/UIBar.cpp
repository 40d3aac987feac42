/*
 * Turns a value and its maximum into a target scale and moves the Bar object towards it. SetValue
 * only stores the target through ApplyValue; Step, run by Update each frame, writes the scale.
 * Init does both in one call.
 */
#include "ui/UIBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace vornith {

namespace {

// Spherical blend of two scale vectors: the direction turns at an even rate and the length blends linearly.
engine::Vector3 SlerpVector(engine::Vector3 a, engine::Vector3 b, float t) {
    t = engine::Mathf::Clamp01(t);
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    // A vector of almost no length has no direction to turn, and dividing by its length would
    // fail.
    if (la <= engine::Mathf::Epsilon || lb <= engine::Mathf::Epsilon) return engine::Vector3::Lerp(a, b, t);
    const engine::Vector3 na = a / la;
    const engine::Vector3 nb = b / lb;
    const float cosAngle = std::clamp(engine::Vector3::Dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    engine::Vector3 direction = engine::Vector3::Lerp(na, nb, t);
    // Nearly parallel directions make the sine almost zero, so the linear blend stands.
    if (angle > 1e-4f) {
        const float s = std::sin(angle);
        direction = na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    }
    return direction * (la + (lb - la) * t);
}

}  // namespace

void UIBar::Awake() { m_fMaxValue = 0; }

void UIBar::Init(float fValue, float fMax) {
    // DEFAULT is forced for one step so that the first value appears without animation, then the
    // chosen type returns.
    const UpdateTypes kept = UpdateType;
    UpdateType = UpdateTypes::DEFAULT;
    m_fMaxValue = fMax;
    ApplyValue(fValue);
    Step();
    UpdateType = kept;
    m_bInitialized = true;
}

void UIBar::SetValue(float fValue, float fMax) {
    if (!m_bInitialized) {
        Init(fValue, fMax);
        return;
    }
    m_fMaxValue = fMax;
    ApplyValue(fValue);
}

void UIBar::ApplyValue(float fValue) {
    m_fNewValue = m_fCurrentValue;
    m_fCurrentValue = fValue;
    const float ratio = fValue / m_fMaxValue;
    // A maximum of 0 gives infinity or NaN; the last target and fill are then kept, though Value()
    // already reports the new value.
    if (std::isinf(ratio) || std::isnan(ratio) || !Bar) return;
    const float fill = engine::Mathf::Clamp01(ratio);
    // Starts from the present scale so that only the fill axis changes: 30 of 120 sets x to 0.25
    // on a horizontal bar, and 150 of 120 is clamped to 1.
    m_kNextScale = Bar->transform().localScale;
    if (BarType == BarTypes::HORIZONTAL)
        m_kNextScale.x = fill;
    else
        m_kNextScale.y = fill;
    m_fScaleValue = fill;
}

void UIBar::Update() { Step(); }

void UIBar::Step() {
    if (!Bar) return;
    engine::Vector3& scale = Bar->transform().localScale;
    if (scale == m_kNextScale) return;
    switch (UpdateType) {
        case UpdateTypes::DEFAULT: scale = m_kNextScale; break;
        case UpdateTypes::SMOOTH: scale = engine::Vector3::MoveTowards(scale, m_kNextScale, UpdateSpeed); break;
        case UpdateTypes::LERP: scale = engine::Vector3::Lerp(scale, m_kNextScale, UpdateSpeed); break;
        case UpdateTypes::SLERP: scale = SlerpVector(scale, m_kNextScale, UpdateSpeed); break;
    }
}

}  // namespace vornith
