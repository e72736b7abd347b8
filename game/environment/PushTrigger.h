#pragma once
// A door on a hinge that slides and turns between its closed pose (the hinge's pose in the
// scene, taken as zero) and its open pose (XYZDisplacement, and the raw quaternion Rotation
// scaled by the progress and normalised). Each motion takes Duration seconds; while the player
// is inside its volume, holding the town's key (or nothing, with `auto`) starts the motion
// towards the other end. Letting go does not stop a motion under way, and with `auto` the door
// keeps swinging open and shut while the player stays.
//
// An opening ends once its progress passes Percentage / 100 and the door is then set fully
// open; a closing ends below zero. The door writes each step to the log for the designers.
#include "engine/math/Vector.h"
#include "game/environment/TownTrigger.h"

namespace engine {
template <class R>
class RecordBuilder;
}  // namespace engine

namespace game {

// Four numbers of a quaternion as the designer typed them, not a rotation until normalised:
// (0, 90, 0, 100) opens about 84 degrees about y.
struct RawQuaternion {
    static void Reflect(engine::RecordBuilder<RawQuaternion>& r);
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

class PushTrigger : public TownTrigger {
public:
    static void Reflect(engine::TypeBuilder<PushTrigger>& t);

    bool Opened() const { return opened; }
    bool Moving() const { return _ismoving; }
    float Progress() const { return _percentage; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    std::string_view ExitText() const override { return "has exit the door trigger"; }

private:
    void Pose(float progress);

    engine::Ref<engine::SceneObject> DoorHinge;
    bool opened = false;
    float Percentage = 100.0f;
    bool auto_ = false;
    engine::Vector3 XYZDisplacement{};
    RawQuaternion Rotation{0.0f, 90.0f, 0.0f, 100.0f};
    float Duration = 1.0f;
    float _timer = 0.0f;
    bool _ismoving = false;
    float _percentage = 0.0f;
};

}  // namespace game
