/*
 * Registers enabled cameras with the world's render registry and converts between world space and
 * screen pixels. View and projection are computed on each call from the transform, the public
 * fields and the Screen service, so changes to them show at once. ScreenToWorldPoint undoes
 * WorldToScreenPoint, and ScreenPointToRay is built on it, so their conventions must change
 * together.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace vornith::engine {

void Camera::OnEnable() { world().GetService<RenderRegistry>().cameras.Add(this); }

void Camera::OnDisable() {
    world().GetService<RenderRegistry>().cameras.Remove(this);
}

Camera* Camera::main(World& world) {
    const RenderRegistry& registry = world.GetService<RenderRegistry>();
    if (registry.cameras.empty()) return nullptr;
    for (Camera* camera : registry.cameras)
        if (camera->gameObject().tag == "MainCamera") return camera;
    return registry.cameras[0];
}

// At least one pixel, so that aspect and ScreenToWorldPoint do not divide by zero when the screen
// has no area.
int Camera::pixelWidth() const { return std::max(1, world().GetService<Screen>().width); }

int Camera::pixelHeight() const { return std::max(1, world().GetService<Screen>().height); }

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // With orthographicSize 5 on a 1280 by 720 screen, the view reaches 5 units up and about
        // 8.9 sideways.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale keeps the object's own scale from stretching the view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).Inverse();
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const float in[4] = {view.x, view.y, view.z, 1.0f};
    float clip[4];
    projectionMatrix().MultiplyVec4(in, clip);
    // A point behind the camera projects mirrored; keep the sign of w out of the division so callers
    // can tell it by z < 0 and still get a finite position.
    const float w = std::fabs(clip[3]) > Mathf::Epsilon ? std::fabs(clip[3]) : Mathf::Epsilon;
    const float ndcX = clip[0] / w, ndcY = clip[1] / w;
    // Clip space has y up and the screen has y down, hence the flip: ndcY 1 lands on row 0.
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (1.0f - ndcY) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = 1.0f - screen.y / static_cast<float>(pixelHeight()) * 2.0f;
    Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, screen.z};
    } else {
        // At a 60 degree field of view this is about 0.577, so 10 units ahead the view reaches
        // 5.77 units above its centre.
        const float halfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        view = {ndcX * halfHeight * aspect() * screen.z, ndcY * halfHeight * screen.z, screen.z};
    }
    return transform().position() + transform().rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().forward()};
    // In perspective the point under a pixel moves outwards with depth, so two depths one unit
    // apart give the ray's direction.
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

}  // namespace vornith::engine
