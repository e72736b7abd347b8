#pragma once
// A camera: where the renderer looks from, and how.
//
// View space follows Matrix4: ViewMatrix() is world-to-eye in GL's right-handed eye space
// (looking down -z), ProjectionMatrix() maps that to GL clip space. Screen points are in
// pixels from the bottom-left corner of Screen; viewport points run 0..1 the same way.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"
#include "engine/render/Ray.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class CameraClear { Color, DepthOnly, Nothing };

class Camera : public Behaviour {
public:
    static void Reflect(TypeBuilder<Camera>& t);
    ~Camera() override;

    // The first enabled camera tagged "MainCamera", else the first enabled camera (creation
    // order); nullptr when none is enabled.
    static Camera* Main();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    CameraClear clearMode = CameraClear::Color;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth, so a higher one draws over a lower one.
    float depth = 0.0f;
    bool renderShadows = true;
    bool renderPostProcessing = false;

    Matrix4 ViewMatrix() const;
    // A near plane below 0.001 or a far plane not beyond it is pushed out to stay usable.
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ProjectionMatrix() const;  // at the screen's aspect
    Matrix4 ViewProjectionMatrix(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

    // x, y in pixels (viewport: 0..1); z is the distance in front of the camera along its
    // view direction, negative for points behind it.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // From the near plane through the point, in world space.
    Ray ScreenPointToRay(const Vector2& pixel) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

protected:
    // Subclasses that override these must call them: they keep the enabled list.
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
