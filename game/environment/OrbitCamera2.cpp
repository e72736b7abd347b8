/*
 * Applies each frame's input directly to the camera's transform, turning it about a pivot made of
 * the target's position plus targetOffset. The distance to the pivot is not stored; it follows
 * from where the camera stands. OnFrame takes the pivot once, so a step that changes targetOffset
 * must read it again before later turns use it. Reset requests are handled last and so override
 * the frame's other moves.
 */
#include "game/environment/OrbitCamera2.h"

#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputAxes.h"
#include "engine/input/InputDevices.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/environment/EnvironmentText.h"
#include "game/environment/ObjectLookup.h"

namespace game {

using engine::Vector3;

// SetNewResetCamPos is static, so it is registered through a member function that forwards to it.
void OrbitCamera2::Reflect(engine::TypeBuilder<OrbitCamera2>& t) {
    t.Field("target", &OrbitCamera2::target)
        .Field("maxOffsetDistance", &OrbitCamera2::maxOffsetDistance)
        .Field("orbitSpeed", &OrbitCamera2::orbitSpeed)
        .Field("panSpeed", &OrbitCamera2::panSpeed)
        .Field("zoomSpeed", &OrbitCamera2::zoomSpeed)
        .Field("targetOffset", &OrbitCamera2::targetOffset)
        .Field("state", &OrbitCamera2::state)
        .Field("autoReset", &OrbitCamera2::autoReset)
        .Field("turnSpeed", &OrbitCamera2::turnSpeed)
        .Method("changeState", &OrbitCamera2::changeState)
        .Method("setAutoRes", &OrbitCamera2::setAutoRes)
        .Method("turnSpeedf", &OrbitCamera2::turnSpeedf)
        .Method("SetNewResetCamPos", &OrbitCamera2::SetNewResetCamPosBound)
        .Method("SetNewResetCamPos2", &OrbitCamera2::SetNewResetCamPos2);
}

// Looked up at each call, so a change of main camera takes effect on the next use.
engine::Transform& OrbitCamera2::CameraTransform() const {
    engine::Camera* main = engine::Camera::Main();
    return main ? main->GetTransform() : GetTransform();
}

// Without a target the pivot is the world origin plus the panned offset.
Vector3 OrbitCamera2::Pivot() const {
    const engine::SceneObject* t = target.Get();
    return (t ? t->GetTransform().Position() : Vector3::Zero()) + targetOffset;
}

void OrbitCamera2::turnSpeedf(float speed) {
    turnSpeed = speed;
    engine::Log::Info(NumberText(speed), Object().Name());
}

// The offset is cleared along with the pose; otherwise the camera would return while the pivot
// stayed panned. The pose is a fixed one from the first frame and does not follow a target that
// has moved since.
void OrbitCamera2::ResetView() {
    targetOffset = Vector3::Zero();
    engine::Transform& camera = CameraTransform();
    camera.SetPosition(startPos);
    camera.SetRotation(startRot);
}

void OrbitCamera2::OnFirstFrame() {
    engine::Transform& camera = CameraTransform();
    // Turns this object before the pose is recorded, so if it carries the main camera the starting
    // view faces the target.
    if (const engine::SceneObject* t = target.Get()) GetTransform().LookAt(t->GetTransform().Position(), Vector3::Up());
    startPos = camera.Position();
    startRot = camera.Rotation();
    // The showcase's widgets by their place below "Canvas": the first toggle runs the turntable,
    // the second asks for resets, the first slider is the turntable's speed. Wired here since
    // content binds calls with fixed values, and these take the widget's own.
    engine::Toggle* turntable = FindBelow<engine::Toggle>(CANVAS_NAME, 0);
    engine::Toggle* reset = FindBelow<engine::Toggle>(CANVAS_NAME, 1);
    mainSlider.Reset(FindBelow<engine::Slider>(CANVAS_NAME));
    if (turntable) {
        turntable->onValueChanged.AddListener(this, &OrbitCamera2::changeState);
        // The listener hears later changes, so the toggle's present state is copied here once.
        state = turntable->IsOn();
    }
    if (reset) {
        reset->onValueChanged.AddListener(this, &OrbitCamera2::setAutoRes);
        autoReset = reset->IsOn();
    }
    if (engine::Slider* slider = mainSlider.Get()) {
        slider->onValueChanged.AddListener(this, &OrbitCamera2::turnSpeedf);
        slider->SetValue(TURNTABLE_START_SPEED);
    }
}

void OrbitCamera2::OnFrame() {
    using engine::InputAxes;
    using engine::InputDevices;
    engine::Transform& camera = CameraTransform();
    const float dt = engine::Time::DeltaTime();
    Vector3 pivot = Pivot();

    if (InputDevices::GetKeyDown(engine::Key::Space)) {
        ResetView();
        // ResetView has just cleared the offset, and the turns below need the new pivot.
        pivot = Pivot();
    }
    if (InputDevices::GetKey(engine::Key::T)) camera.RotateAround(pivot, Vector3::Up(), TURN_KEY_SPEED * dt);

    if (InputDevices::GetMouseButton(0)) {
        camera.RotateAround(pivot, Vector3::Up(), InputAxes::GetAxis("Mouse X") * orbitSpeed);
        // Taken after the turn about the vertical, which leaves this angle unchanged but does
        // change camera.Right() used below.
        const float angle = Vector3::Angle(Vector3::Up(), camera.Forward());
        // A level view reads 90; with orbitSpeed 5 a mouse step of 1 asks for 85, a turn of -5
        // degrees. At 3 degrees the same step would give -2, so it is held at 0.1 and the turn is
        // only -2.9.
        const float wanted = engine::MathUtil::Clamp(angle - InputAxes::GetAxis("Mouse Y") * orbitSpeed, POLE_MARGIN, 180.0f - POLE_MARGIN);
        // Turning about the camera's right axis tips its view down by the angle turned.
        camera.RotateAround(pivot, camera.Right(), wanted - angle);
    }

    if (InputDevices::GetMouseButton(1) || InputDevices::GetMouseButton(2)) {
        // The minus signs move camera and pivot against the mouse, so the scene appears to follow
        // the drag.
        const Vector3 moved = targetOffset + camera.Right() * (-InputAxes::GetAxis("Mouse X") * panSpeed) +
                              camera.Up() * (-InputAxes::GetAxis("Mouse Y") * panSpeed);
        // Limits the total offset, not the single step.
        const Vector3 offset = Vector3::ClampMagnitude(moved, maxOffsetDistance);
        // Moves the camera by what the limit allowed, so it keeps its place relative to the pivot.
        // From 19.9 a further 0.3 outwards ends at 20 and moves the camera 0.1. This must precede
        // the assignment below, which overwrites the old offset.
        camera.SetPosition(camera.Position() + (offset - targetOffset));
        targetOffset = offset;
        pivot = Pivot();
    }

    const float scroll = InputAxes::GetAxis("Mouse ScrollWheel");
    // The step does not depend on the distance to the pivot: a scroll of 0.1 at zoomSpeed 1 moves
    // 0.1 units.
    if (scroll != 0.0f) camera.SetPosition(camera.Position() + camera.Forward() * (scroll * zoomSpeed));

    if (state) {
        // Read from the slider every frame; without a slider the speed is 0 and the camera stays
        // put.
        const float speed = mainSlider ? mainSlider->Value() : 0.0f;
        engine::Log::Info(NumberText(speed), Object().Name());
        camera.RotateAround(pivot, Vector3::Up(), speed * dt);
    }

    if (setReset) {
        ResetView();
        // The flag is shared by the whole class, so the first camera to handle a request also uses
        // it up.
        setReset = false;
        // Left on, the turntable would carry the camera away from the starting view again on the
        // next frame.
        if (engine::Toggle* turntable = FindBelow<engine::Toggle>(CANVAS_NAME)) turntable->SetIsOn(false);
    }
}

}  // namespace game
