#include "game/environment/PushTrigger.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "game/environment/EnvironmentText.h"
#include "game/environment/KeyCodeField.h"

namespace game {

void RawQuaternion::Reflect(engine::RecordBuilder<RawQuaternion>& r) {
    r.Name("RawQuaternion")
        .Field("x", &RawQuaternion::x)
        .Field("y", &RawQuaternion::y)
        .Field("z", &RawQuaternion::z)
        .Field("w", &RawQuaternion::w);
}

void PushTrigger::Reflect(engine::TypeBuilder<PushTrigger>& t) {
    t.Inherit<TownTrigger>()
        .Field("DoorHinge", &PushTrigger::DoorHinge)
        .Field("opened", &PushTrigger::opened)
        .Field("Percentage", &PushTrigger::Percentage)
        .Field("auto", &PushTrigger::auto_)
        .Field("XYZDisplacement", &PushTrigger::XYZDisplacement)
        .Field("Rotation", &PushTrigger::Rotation)
        .Field("Duration", &PushTrigger::Duration)
        .Field("_timer", &PushTrigger::_timer)
        .Field("_ismoving", &PushTrigger::_ismoving)
        .Field("_percentage", &PushTrigger::_percentage);
}

void PushTrigger::OnFirstFrame() {
    TownTrigger::OnFirstFrame();
    // A door that starts open stands in its whole open pose, turned as well as moved, so its
    // first closing starts where it is shown.
    if (opened) {
        _percentage = 1.0f;
        Pose(1.0f);
    }
}

void PushTrigger::Pose(float progress) {
    engine::SceneObject* hinge = DoorHinge.Get();
    if (!hinge) return;
    engine::Transform& tr = hinge->GetTransform();
    tr.SetLocalPosition(XYZDisplacement * progress);
    tr.SetLocalRotation(engine::Quaternion(Rotation.x * progress, Rotation.y * progress, Rotation.z * progress, Rotation.w).Normalized());
}

void PushTrigger::OnFrame() {
    const std::string& context = Object().Name();
    if (_iscolliding) {
        const KeyCode key = RefreshKey();
        if (key.Held() || auto_) {
            _ismoving = true;
            engine::Log::Info("Door Unlocked", context);
        }
    }
    if (!_ismoving) return;

    _timer += engine::Time::DeltaTime();
    // A door without a duration moves at once (and never divides zero by zero while paused).
    const float elapsed = Duration > 0.0f ? _timer / Duration : std::numeric_limits<float>::infinity();
    const float t = opened ? 1.0f - elapsed : elapsed;
    _percentage = t;
    // The open test belongs to the opening only: a closing door starts just below 1, which would
    // read as "open" again for any Percentage below 100 and never let the door shut.
    if (!opened && t > Percentage * 0.01f) {
        _ismoving = false;
        _timer = 0.0f;
        _percentage = 1.0f;
        opened = true;
        engine::Log::Info("Door Opened", context);
    } else if (t < 0.0f) {
        _ismoving = false;
        _percentage = 0.0f;
        _timer = 0.0f;
        opened = false;
        engine::Log::Info("Door Closed", context);
    }
    Pose(_percentage);
    if (engine::SceneObject* hinge = DoorHinge.Get()) {
        engine::Log::Info(hinge->Name() + " (Transform) is moved: " + VectorText(XYZDisplacement * _percentage) +
                              "and rotated: " + VectorText(Rotation.x, Rotation.y, Rotation.z, Rotation.w) + " degrees from original position",
                          context);
    }
}

}  // namespace game
