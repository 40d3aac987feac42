#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith {

// The fixed camera of the menus. Screens that want another view of the menu stage give it a pose; while the camera
// is shown it glides there; without one it stays where it is.
class OffgameCamera : public engine::Component {
public:
    // Share of the way closed per second of frame time, and the most it turns per second, in degrees.
    static constexpr float MOVE_RATE = 4.0f;
    static constexpr float TURN_RATE = 4.0f;

    void Awake() override;
    void Update() override;

    void SetTargetPose(engine::Vector3 kPosition, engine::Quaternion kRotation);
    // Glides back to the pose the scene gave it.
    void ReturnToRest();

private:
    struct Pose {
        engine::Vector3 kPosition;
        engine::Quaternion kRotation;
    };

    Pose m_kRest;
    std::optional<Pose> m_kPose;
};

}  // namespace vornith
