#pragma once

namespace vornith {

// The one click gap every enhanced button of the interface keeps: a click within DELTA_BETWEEN_CLICKS of the last
// accepted one, on any button sharing this gate, is ignored, so a double tap never opens two things.
class UIClickGate {
public:
    static constexpr float DELTA_BETWEEN_CLICKS = 0.2f;

    // True, and remembered, when more than the gap has passed since the last accepted click (times in seconds).
    bool Accept(float fNow);

private:
    bool m_bClicked = false;
    float m_fLastClickTime = 0.0f;
};

}  // namespace vornith
