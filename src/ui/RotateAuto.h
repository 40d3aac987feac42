#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith {

// Turns its object about a pivot point, for menu decorations: without end (Loop), or back and forth between two
// angles about the first enabled axis (ABClassic: it turns back past ABAngles[0] below 180 degrees, and past
// ABAngles[1] above). Steps with the frame's game time, since the engine has no separate fixed step.
class RotateAuto : public engine::Component {
public:
    enum class RotationType { Loop = 0, ABClassic = 1 };

    RotationType type = RotationType::Loop;
    // In the object's own space.
    engine::Vector3 Pivot{};
    bool RotateX = true;
    bool RotateY = false;
    bool RotateZ = false;
    // Degrees per second.
    float speed = 45.0f;
    // ABClassic's two turning angles, 0..360; it stands still with fewer than two.
    std::vector<float> ABAngles;

    int RotationDir() const { return m_iRotationDir; }

    void Update() override;

private:
    void RotationStep(float fStep);
    float FirstAxisAngle() const;

    int m_iRotationDir = 1;
};

}  // namespace vornith
