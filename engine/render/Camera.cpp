/*
 * Registers enabled cameras with the render world and converts points between world, viewport and
 * screen space. The conversions build on each other: screen points are first mapped through
 * pixelRect to viewport positions, and rays come from inverting the same view-projection matrix
 * that projects points. The matrices are computed anew on each call, so a changed transform or
 * field takes effect at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace tl {

RenderWorld& CurrentRenderWorld() { return Engine::Current().Global<RenderWorld>(); }

void Camera::OnEnable() { RenderWorld::Add(CurrentRenderWorld().cameras, this); }
// The list holds plain pointers, so a camera has to leave it before it is destroyed.
void Camera::OnDisable() { RenderWorld::Remove(CurrentRenderWorld().cameras, this); }

Camera* Camera::main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    for (Camera* c : e->Global<RenderWorld>().cameras)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return CurrentRenderWorld().cameras; }

Vec2 Camera::TargetSize() const {
    if (targetTexture) return {static_cast<float>(targetTexture->width), static_cast<float>(targetTexture->height)};
    const auto& s = Engine::Current().settings;
    return {static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)};
}

Rect Camera::pixelRect() const {
    Vec2 size = TargetSize();
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // The far edges are clamped on their own, so a viewport hanging over the border is cut and not
    // shifted: x = -0.25 with width 0.5 leaves 0 to 0.25.
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {std::round(x0 * size.x), std::round(y0 * size.y), std::round((x1 - x0) * size.x),
            std::round((y1 - y0) * size.y)};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The scale is fixed at one so that a scaled object does not stretch the view.
    return Mat4::TRS(t->position(), t->rotation(), Vec3::one()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Mat4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.0f);
    Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    // Keeps the division finite for points level with the camera. Points behind it still get an x
    // and y, so callers must check that z is positive.
    float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    // A point at view depth z along the ray through the viewport position.
    Ray ray = ViewportPointToRay({viewport.x, viewport.y});
    Vec3 fwd = transform()->forward();
    float along = Vec3::Dot(ray.direction, fwd);
    // Orthographic rays start on the near plane, so the depth already covered is subtracted: depth
    // 10 with a near plane at 0.3 leaves 9.7 to travel.
    if (orthographic) return ray.origin + ray.direction * (viewport.z - Vec3::Dot(ray.origin - transform()->position(), fwd));
    // The direction has unit length, so a slanted ray must go further to reach the same depth:
    // with along = 0.5, depth 10 needs 20 units.
    return transform()->position() + ray.direction * (along > 1e-6f ? viewport.z / along : 0.0f);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Rect r = pixelRect();
    return ViewportToWorldPoint({r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0,
                                 screen.z});
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
    Mat4 inv = viewProjectionMatrix().Inverse();
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    // Clip depth runs from -1 at the near plane to 1 at the far plane, so the ray starts on the
    // near plane and not at the camera.
    Vec3 nearP = inv.MultiplyPoint({nx, ny, -1});
    Vec3 farP = inv.MultiplyPoint({nx, ny, 1});
    return Ray(nearP, farP - nearP);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Rect r = pixelRect();
    return ViewportPointToRay({r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0});
}

}  // namespace tl
