#pragma once
// The armour showcase's camera, orbiting a pivot at the target (moved by panning):
//
//   left mouse button  orbit round the vertical and tilt (never over straight up or down)
//   right / middle     pan the pivot, at most maxOffsetDistance from the target
//   wheel              zoom along the view
//   T (held)           turn round the pivot at 15 degrees per second
//   Space              back to the starting view
//
// The turntable (the first toggle below "Canvas", wired to changeState before the first frame)
// turns it at the speed of the first slider below "Canvas", set to 30 then. Another part of the showcase may ask for a reset
// through the class-wide setReset (SpawnArmor does when the shown armour is picked again); the
// camera then resets and switches the first toggle below "Canvas" (the turntable) off.
//
// It works on the main camera's transform (its own object's when there is no main camera).
#include "engine/core/EngineObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
class Slider;
class Transform;
}  // namespace engine

namespace game {

class OrbitCamera2 : public engine::Behaviour {
public:
    static constexpr float TURN_KEY_SPEED = 15.0f;      // degrees per second while T is held
    static constexpr float TURNTABLE_START_SPEED = 30.0f;
    static constexpr const char* CANVAS_NAME = "Canvas";
    // The tilt stops this far short of straight up and down. The angle to the vertical reads 0
    // to 180 whichever side of it the view is, so a rounding step past the pole would read as
    // short of it and the camera would keep tipping over the top.
    static constexpr float POLE_MARGIN = 0.1f;

    static void Reflect(engine::TypeBuilder<OrbitCamera2>& t);

    // A camera reset is requested (handled by the next frame of the live orbit camera).
    static inline bool setReset = false;
    static void SetNewResetCamPos(bool asd) { setReset = asd; }

    void changeState(bool activ) { state = activ; }
    void setAutoRes(bool activ) { autoReset = activ; }
    void turnSpeedf(float speed);
    void SetNewResetCamPos2(bool asd) { setReset = asd; }

    const engine::Vector3& TargetOffset() const { return targetOffset; }
    engine::Vector3 Pivot() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Transform& CameraTransform() const;
    void ResetView();
    void SetNewResetCamPosBound(bool asd) { SetNewResetCamPos(asd); }

    engine::Ref<engine::SceneObject> target;
    float maxOffsetDistance = 20.0f;
    float orbitSpeed = 5.0f;
    float panSpeed = 0.1f;
    float zoomSpeed = 1.0f;
    engine::Vector3 targetOffset{};
    engine::Vector3 startPos{};
    engine::Quaternion startRot{};
    engine::Ref<engine::Slider> mainSlider;
    bool state = false;
    bool autoReset = false;
    float turnSpeed = 0.0f;
};

}  // namespace game
