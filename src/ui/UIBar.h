#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace vornith {

// A fill bar: the scale of Bar along one axis shows value / maximum.
class UIBar : public engine::Component {
public:
    enum class UpdateTypes { DEFAULT = 0, SMOOTH = 1, LERP = 2, SLERP = 3 };
    enum class BarTypes { HORIZONTAL = 0, VERTICAL = 1 };

    engine::Handle<engine::GameObject> Bar;
    UpdateTypes UpdateType = UpdateTypes::DEFAULT;
    BarTypes BarType = BarTypes::HORIZONTAL;
    // The step (SMOOTH) or the blend factor (LERP, SLERP) per frame.
    float UpdateSpeed = 0.1f;

    // The first call applies the value at once; later ones move towards it by the update type.
    void SetValue(float fValue, float fMax);
    void SetValue(int iValue, int iMax) { SetValue(static_cast<float>(iValue), static_cast<float>(iMax)); }
    void Init(float fValue, float fMax);
    float Value() const { return m_fCurrentValue; }
    // The fill (0..1) last computed.
    float GetValue() const { return m_fScaleValue; }

    void Awake() override;
    void Update() override;

private:
    void ApplyValue(float fValue);
    void Step();

    float m_fCurrentValue = 0;
    float m_fNewValue = -1;
    float m_fMaxValue = -1;
    float m_fScaleValue = -1;
    bool m_bInitialized = false;
    engine::Vector3 m_kNextScale{};
};

}  // namespace vornith
