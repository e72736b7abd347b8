/*
 * Turns a camera's placement and lens settings into matrices, then uses those to carry points from
 * world space to viewport and pixels and to carry screen positions back out as rays. The pixel
 * functions go through the viewport ones, and these take the aspect from Screen, so results fit
 * the current screen size. Enabling and disabling moves the camera in and out of the list that the
 * main camera lookup reads.
 */
#include "engine/render/Camera.h"

#include "engine/content/Reflection.h"
#include "engine/render/EnabledList.h"
#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clearMode", &Camera::clearMode)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth)
        .Field("renderShadows", &Camera::renderShadows)
        .Field("renderPostProcessing", &Camera::renderPostProcessing);
}

Camera::~Camera() {
    // Remove does nothing when OnDisabled has already taken the camera out.
    if (IsAttached()) EnabledList<Camera>::Remove(this);
}

void Camera::OnEnabled() { EnabledList<Camera>::Add(this); }
void Camera::OnDisabled() { EnabledList<Camera>::Remove(this); }

Camera* Camera::Main() {
    const auto& cameras = EnabledList<Camera>::Items();
    for (Camera* c : cameras)
        if (c->Object().CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

Matrix4 Camera::ViewMatrix() const {
    // The z flip turns the object's forward +z into the eye's -z: a point 5 units ahead has local
    // z 5 and eye z -5.
    const Transform& t = GetTransform();
    // Scale is not part of a view: only position and rotation count.
    return Matrix4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = nearClipPlane < 0.001f ? 0.001f : nearClipPlane;
    // With near 0.3 and far 0.1 the far plane becomes 0.301, so the depth range never collapses.
    const float farPlane = farClipPlane > nearPlane + 0.001f ? farClipPlane : nearPlane + 0.001f;
    // Written as a negated test so that NaN also falls back to 1.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    if (orthographic) {
        const float h = orthographicSize;
        return Matrix4::Ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    const float fov = MathUtil::Clamp(fieldOfView, 0.01f, 179.0f);
    return Matrix4::Perspective(fov, aspect, nearPlane, farPlane);
}

Matrix4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Screen::Aspect()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 eye = ViewMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix() * eye;
    // In perspective, w is 0 in the camera's own plane. Behind it w is negative, which mirrors x
    // and y, so check z first.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    const Matrix4 inverse = ViewProjectionMatrix(Screen::Aspect()).Inverse();
    const float x = viewport.x * 2.0f - 1.0f;
    const float y = viewport.y * 2.0f - 1.0f;
    // Depth -1 and 1 are GL's near and far planes.
    const Vector3 nearPoint = inverse.MultiplyPoint({x, y, -1.0f});
    const Vector3 farPoint = inverse.MultiplyPoint({x, y, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
    return ViewportPointToRay({pixel.x / static_cast<float>(Screen::Width()), pixel.y / static_cast<float>(Screen::Height())});
}

}  // namespace engine
