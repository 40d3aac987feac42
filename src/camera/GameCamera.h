#pragma once

#include "camera/CameraSubject.h"
#include "engine/core/Component.h"

namespace vornith {

// Follows the local hero from a fixed offset, never looking from outside the arena's box. It runs in the late
// pass, after every hero moved; the blend also pulls back the shake offset the camera manager added this frame.
class GameCamera : public engine::Component {
public:
    static constexpr float DEFAULT_CAM_SPEED = 6.0f;

    explicit GameCamera(const CameraSubject& kSubject) : m_pSubject(&kSubject) {}

    void LateUpdate() override { Follow(); }

    // One follow step; without a hero, nothing moves.
    void Follow();
    void SnapInstant();

    float CamSpeed = DEFAULT_CAM_SPEED;
    float Offset_X = 0.0f;
    float Offset_Y = 0.0f;
    float Offset_Z = 0.0f;
    bool snapInstantly = false;
    // Set by camera-stop zones; following does not read it.
    bool DontFollow = false;

private:
    const CameraSubject* m_pSubject;
};

}  // namespace vornith
