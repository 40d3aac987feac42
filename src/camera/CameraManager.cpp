/*
 * Shakes a camera and eases its field of view. StartShake and OnStartFovEasing only record what is
 * wanted; Update then advances whichever is running and adds the noise to the position the
 * transform holds at that moment. A shake runs while noiseActive is set, and an easing while
 * fovEasingStartTime is not negative.
 */
#include "camera/CameraManager.h"

#include <cmath>

#include "camera/SmoothDamp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace vornith {

void CameraManager::Awake() {
    Cam = gameObject().GetComponent<engine::Camera>();
    // Kept for Rest, which returns to the scene's own value, while OnResetFov goes to DEFAULT_FOV.
    if (Cam) m_fSceneFov = Cam->fieldOfView;
    m_kStartPos = transform().position();
}

void CameraManager::Update() {
    if (noiseActive) UpdateShake();
    if (fovEasingStartTime >= 0.0f) UpdateFovEasing();
    transform().SetPosition(transform().position() + Noise());
}

void CameraManager::StartShake(ShakeTypes eType, float fStrength, float fDuration, float fSmoothStart, float fSmoothEnd,
                               bool bShakeSource, bool bShakeTarget) {
    const float now = Now();
    // A weaker shake is dropped while a stronger one still has more than CUT_NOISE_HOLD to run. An
    // equal or stronger one takes over at once.
    if (fStrength < noiseTarget && noiseEndTime - now > CUT_NOISE_HOLD) {
        engine::Log("***************CUT NOISE!");
        return;
    }
    noiseTarget = fStrength;
    smoothstartSpeed = fSmoothStart;
    smoothEndSpeed = fSmoothEnd;
    noiseShakeType = eType;
    shakeSource = bShakeSource;
    shakeTarget = bShakeTarget;
    // Cleared so that each shake opens on the same side; a horizontal one starts toward -1.
    first = false;
    noiseEndTime = now + fDuration;
    noiseActive = true;
    ChooseNoiseDir();
}

void CameraManager::EndShake() {
    if (noiseEndTime > 0.0f) noiseEndTime = Now();
    noiseActive = false;
}

void CameraManager::EndShakeImmediately() {
    noise = engine::Vector3::zero();
    noiseStrength = 0.0f;
    noiseTarget = 0.0f;
    noiseActive = false;
    noiseEndTime = Now();
}

void CameraManager::OnStartFovEasing(float fTarget, EasingTypes eType, float fDuration) {
    // Starting from the present value lets a new easing take over from a running one without a
    // jump.
    fovStart = Cam ? Cam->fieldOfView : DEFAULT_FOV;
    fovTarget = fTarget;
    fovEasingType = eType;
    fovEasingDuration = fDuration;
    // A SmoothDamp easing also needs OnResetSmoothdamp beforehand: its progress is kept between
    // easings and still stands at 1 after a finished one.
    fovEasingStartTime = Now();
}

void CameraManager::OnResetFov() {
    if (Cam) Cam->fieldOfView = DEFAULT_FOV;
}

void CameraManager::OnResetSmoothdamp() {
    easingSmoothDamp = 0.0f;
    easingsmoothDampVel = 0.0f;
}

void CameraManager::Rest() {
    EndShakeImmediately();
    currentVelocity = engine::Vector3::zero();
    noiseStrengthVel = 0.0f;
    // A negative start time is what Update reads as no easing.
    fovEasingStartTime = -1.0f;
    OnResetSmoothdamp();
    if (Cam) Cam->fieldOfView = m_fSceneFov;
}

void CameraManager::UpdateShake() {
    const float now = Now();
    const float dt = DeltaTime();
    // The offset glides toward the chosen direction, so the flips made by ChooseNoiseDir become a
    // swing and not a jump.
    noise = SmoothDamp(noise, noiseDir, currentVelocity, NOISE_SMOOTH_TIME, dt);
    if (now > nextNoiseDirTime && nextNoiseDirTime > 0.0f) ChooseNoiseDir();

    if (now < noiseEndTime) {
        // A smooth start of zero puts the shake at full strength on its first update.
        noiseStrength = smoothstartSpeed > 0.0f ? SmoothDamp(noiseStrength, noiseTarget, noiseStrengthVel,
                                                             smoothstartSpeed, NOISE_STRENGTH_MAX_SPEED, dt)
                                                : noiseTarget;
    } else if (smoothEndSpeed > 0.0f && noiseStrength > NOISE_STRENGTH_FLOOR) {
        // The floor gives the fade an end, since damping only creeps toward zero. Below it the
        // last branch clears the offset and stops the updates.
        noiseStrength = SmoothDamp(noiseStrength, 0.0f, noiseStrengthVel, smoothEndSpeed, NOISE_STRENGTH_MAX_SPEED, dt);
        noiseTarget = noiseStrength;
    } else {
        noise = engine::Vector3::zero();
        noiseTarget = 0.0f;
        noiseActive = false;
    }
}

void CameraManager::UpdateFovEasing() {
    const float e = EasingValue(Now());
    if (Cam) Cam->fieldOfView = engine::Mathf::LerpUnclamped(fovStart, fovTarget, e);
    // Switched off only after the value was written, so the last frame still lands on the target.
    if (e >= 1.0f) fovEasingStartTime = -1.0f;
}

float CameraManager::EasingValue(float fNow) {
    const float elapsed = fNow - fovEasingStartTime;
    switch (fovEasingType) {
        case EasingTypes::Lerp:
            // The first test also covers a duration of zero, which would otherwise divide by zero.
            // At 0.2 s of 0.5 s the result is 0.4.
            return elapsed >= fovEasingDuration ? 1.0f : engine::Mathf::Clamp01(elapsed / fovEasingDuration);
        case EasingTypes::SmoothDamp:
            easingSmoothDamp = SmoothDamp(easingSmoothDamp, 1.0f, easingsmoothDampVel, fovEasingDuration,
                                          EASING_SMOOTH_DAMP_MAX_SPEED, DeltaTime());
            // The damped approach stalls a hair below 1 in floats, which would keep the easing alive for good.
            if (1.0f - easingSmoothDamp <= EASING_DONE) easingSmoothDamp = 1.0f;
            return easingSmoothDamp;
        // Holds the starting value for the whole duration and then jumps to the target.
        case EasingTypes::None: return elapsed >= fovEasingDuration ? 1.0f : 0.0f;
    }
    return 1.0f;
}

void CameraManager::ChooseNoiseDir() {
    const bool wasFirst = first;
    first = !first;
    // The directional types flip between two opposite ends. The uneven pairs lean to the side they
    // are named for: 0.9 and -1.1 average -0.1, a little to the left.
    switch (noiseShakeType) {
        case ShakeTypes::Horizontal: noiseDir = wasFirst ? engine::Vector3{1, 0, 0} : engine::Vector3{-1, 0, 0}; break;
        case ShakeTypes::MoreLeft:
            noiseDir = wasFirst ? engine::Vector3{0.9f, 0, 0} : engine::Vector3{-1.1f, 0, 0};
            break;
        case ShakeTypes::MoreRight:
            noiseDir = wasFirst ? engine::Vector3{-0.9f, 0, 0} : engine::Vector3{1.1f, 0, 0};
            break;
        case ShakeTypes::Vertical: noiseDir = wasFirst ? engine::Vector3{0, 1, 0} : engine::Vector3{0, -1, 0}; break;
        case ShakeTypes::MoreDown:
            noiseDir = wasFirst ? engine::Vector3{0, 0.9f, 0} : engine::Vector3{0, -1.1f, 0};
            break;
        case ShakeTypes::MoreUp:
            noiseDir = wasFirst ? engine::Vector3{0, -0.9f, 0} : engine::Vector3{0, 1.1f, 0};
            break;
        case ShakeTypes::Random: {
            // A uniform point on the unit sphere: uniform height, uniform angle around it.
            std::uniform_real_distribution<float> height(-1.0f, 1.0f);
            std::uniform_real_distribution<float> angle(0.0f, 2.0f * engine::Mathf::PI);
            const float y = height(m_kRandom);
            const float a = angle(m_kRandom);
            // Radius of the sphere's circle at height y: 0.6 gives 0.8. The max keeps a rounding
            // error from putting a negative number under the root.
            const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            noiseDir = {r * std::cos(a), y, r * std::sin(a)};
            break;
        }
        case ShakeTypes::None: break;
    }
    nextNoiseDirTime = Now() + NOISE_DIR_PERIOD;
}

float CameraManager::Now() const { return world().time().time; }

float CameraManager::DeltaTime() const { return world().time().deltaTime; }

}  // namespace vornith
