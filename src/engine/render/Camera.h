#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

namespace vornith::engine {

class World;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// Looks along the object's forward axis. Screen coordinates are pixels of the Screen service with
// (0, 0) at the top-left corner and y growing downwards, the same as the UI's.
class Camera : public Component, public RenderListEntry {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::FromHex("#1b2230");
    // Cameras draw in increasing depth order; later ones over earlier ones.
    float depth = 0.0f;
    // Layers this camera shows (bit i = layer i).
    uint32_t cullingMask = 0xffffffffu;

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when there is none.
    static Camera* main(World& world);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;
    // World to view space (x right, y up, z forward).
    Matrix4x4 worldToCameraMatrix() const;

    // x, y: screen pixels; z: distance in front of the camera along its forward axis (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // screen.z is the distance in front of the camera of the point wanted.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vector2 screen) const;

    bool ShowsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vornith::engine
