#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vornith::engine {
class Camera;
}

namespace vornith {

// Shakes and field-of-view easing of the in-match camera. It sits on the same object as the follow, which pulls
// back the offset added here every frame; that is what makes a shake visible and lets it settle.
class CameraManager : public engine::Component {
public:
    enum class ShakeTypes {
        Horizontal = 0,
        MoreLeft = 1,
        MoreRight = 2,
        Vertical = 3,
        MoreDown = 4,
        MoreUp = 5,
        Random = 6,
        None = 7
    };
    enum class EasingTypes { Lerp = 0, SmoothDamp = 1, None = 2 };

    static constexpr float DEFAULT_FOV = 45.0f;
    // A weaker shake does not cut a running one that still holds longer than this.
    static constexpr float CUT_NOISE_HOLD = 0.1f;
    static constexpr float NOISE_DIR_PERIOD = 0.1f;
    static constexpr float NOISE_SMOOTH_TIME = 0.1f;
    static constexpr float NOISE_STRENGTH_MAX_SPEED = 3.0f;
    static constexpr float NOISE_STRENGTH_FLOOR = 0.01f;
    static constexpr float EASING_SMOOTH_DAMP_MAX_SPEED = 6.0f;
    static constexpr float EASING_DONE = 1e-5f;

    explicit CameraManager(uint32_t iSeed = 0) : m_kRandom(iSeed) {}

    void Awake() override;
    void Update() override;

    void StartShake(ShakeTypes eType, float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd,
                    bool bShakeSource, bool bShakeTarget);
    void EndShake();
    void EndShakeImmediately();
    void OnStartFovEasing(float fTarget, EasingTypes eType, float fDuration);
    void OnResetFov();
    void OnResetSmoothdamp();
    // Between matches: no shake, no easing, and the field of view the scene gave the camera, so that a match never
    // starts with the last one's shake or zoom.
    void Rest();
    engine::Vector3 Noise() const { return noise * noiseStrength; }
    bool MustShakeSource() const { return shakeSource; }
    bool MustShakeTarget() const { return shakeTarget; }

    engine::Vector3 noise;
    float noiseStrength = 0.0f;
    float noiseStrengthVel = 0.0f;
    float noiseTarget = 0.0f;
    float noiseEndTime = -1.0f;
    float smoothstartSpeed = 0.0f;
    float smoothEndSpeed = 0.0f;
    bool noiseActive = false;
    engine::Vector3 noiseDir;
    engine::Vector3 currentVelocity;
    float nextNoiseDirTime = -1.0f;
    bool first = false;
    ShakeTypes noiseShakeType = ShakeTypes::None;
    bool shakeSource = true;
    bool shakeTarget = true;
    float easingSmoothDamp = 0.0f;
    float easingsmoothDampVel = 0.0f;
    engine::Camera* Cam = nullptr;
    float fovEasingStartTime = -1.0f;
    EasingTypes fovEasingType = EasingTypes::Lerp;
    float fovEasingDuration = 0.0f;
    float fovTarget = 0.0f;
    float fovStart = 0.0f;
    engine::Vector3 m_kStartPos;

private:
    void UpdateShake();
    void UpdateFovEasing();
    void ChooseNoiseDir();
    float EasingValue(float fNow);
    float Now() const;
    float DeltaTime() const;

    std::mt19937 m_kRandom;
    float m_fSceneFov = DEFAULT_FOV;
};

}  // namespace vornith
