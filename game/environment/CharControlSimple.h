#pragma once
// The town showcase's walking character: forward and back on "Vertical" (faster with RunKey),
// turning on "Horizontal" and, with CameraFollow, turning along with the camera's yaw, so the
// character walks where the camera looks. Holding "Jump" lifts it at JumpSpeed with its jump
// effect shown. It moves through the character mover on its own object.
//
// The velocity is rebuilt from the input every frame: gravity pulls at Gravity × frame time
// each frame and never builds up, so the character sinks at a steady pace rather than falling.
//
// InvisibleKey hides and shows the character's mesh; FollowKey switches CameraFollow. The camera
// must not be a child of the character: the character follows it.
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/environment/KeyCode.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CharControlSimple : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CharControlSimple>& t);

    bool Invisible() const { return _invisible; }
    bool CameraFollow() const { return _cameraFollow; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float WalkSpeed = 5.0f;
    KeyCode RunKey = engine::Key::LeftShift;
    float RunSpeed = 10.0f;
    float RotateSpeed = 3.0f;
    float JumpSpeed = 5.0f;
    float Gravity = 100.0f;
    bool _invisible = false;
    KeyCode InvisibleKey = engine::Key::I;
    bool _cameraFollow = true;
    KeyCode FollowKey = engine::Key::K;
    engine::Ref<engine::SceneObject> jumpEffect;
    engine::Ref<engine::SceneObject> Camera;
    engine::Ref<engine::SceneObject> CharacterMesh;
    engine::Vector3 CamRot{};
    engine::Vector3 Jander{};
};

}  // namespace game
