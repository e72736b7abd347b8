/*
 * Drives the character from input once per frame: it builds a velocity, moves, turns, and then
 * reads the toggle keys. Since the move comes before the turn, a turn changes the walking
 * direction from the next frame on. The camera's yaw is followed by its change between frames,
 * with CamRot holding the angles seen last.
 */
#include "game/environment/CharControlSimple.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/InputAxes.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/environment/KeyCodeField.h"

namespace game {

void CharControlSimple::Reflect(engine::TypeBuilder<CharControlSimple>& t) {
    t.Field("WalkSpeed", &CharControlSimple::WalkSpeed)
        .Field("RunKey", &CharControlSimple::RunKey)
        .Field("RunSpeed", &CharControlSimple::RunSpeed)
        .Field("RotateSpeed", &CharControlSimple::RotateSpeed)
        .Field("JumpSpeed", &CharControlSimple::JumpSpeed)
        .Field("Gravity", &CharControlSimple::Gravity)
        .Field("Invisible", &CharControlSimple::_invisible)
        .Field("InvisibleKey", &CharControlSimple::InvisibleKey)
        .Field("CameraFollow", &CharControlSimple::_cameraFollow)
        .Field("FollowKey", &CharControlSimple::FollowKey)
        .Field("jumpEffect", &CharControlSimple::jumpEffect)
        .Field("Camera", &CharControlSimple::Camera)
        .Field("CharacterMesh", &CharControlSimple::CharacterMesh)
        .Field("CamRot", &CharControlSimple::CamRot)
        .Field("Jander", &CharControlSimple::Jander);
}

void CharControlSimple::OnFirstFrame() {
    // Without this the first frame would turn the character by the camera's whole yaw.
    if (engine::SceneObject* camera = Camera.Get()) CamRot = camera->GetTransform().EulerAngles();
}

void CharControlSimple::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    engine::Transform& tr = GetTransform();

    const float speed = RunKey.Held() ? RunSpeed : WalkSpeed;
    // Assigns the whole vector, so nothing of the last frame's velocity is carried over. A
    // negative axis value walks backwards.
    Jander = tr.Forward() * (engine::InputAxes::GetAxis("Vertical") * speed);
    const bool jumping = engine::InputAxes::GetButton("Jump");
    if (jumping) Jander.y = JumpSpeed;
    if (engine::SceneObject* effect = jumpEffect.Get()) effect->SetActive(jumping);
    // Applied after the jump has set y, so gravity also weakens the lift. With the defaults and a
    // 0.02 s frame, y is 5 - 2 = 3 while jumping.
    Jander.y -= Gravity * dt;
    // Move is given a distance, hence velocity times frame time. Without a mover the character can
    // still turn.
    if (engine::CharacterMover* mover = Object().GetComponent<engine::CharacterMover>()) mover->Move(Jander * dt);

    float turn = engine::InputAxes::GetAxis("Horizontal");
    engine::SceneObject* camera = Camera.Get();
    const engine::Vector3 cameraAngles = camera ? camera->GetTransform().EulerAngles() : CamRot;
    // The shortest way round: the yaw reads 0 to 360, and crossing north must not spin the
    // character a whole turn.
    if (_cameraFollow && camera) turn += engine::MathUtil::DeltaAngle(CamRot.y, cameraAngles.y);
    if (turn != 0.0f) tr.Rotate(engine::Vector3::Up(), turn * RotateSpeed, engine::Space::World);
    // Stored even while following is off; otherwise switching it on would turn the character by
    // all the yaw gathered meanwhile.
    CamRot = cameraAngles;

    // Acts on release, so holding the key down does not flicker the mesh.
    if (InvisibleKey.Released()) {
        _invisible = !_invisible;
        if (engine::SceneObject* mesh = CharacterMesh.Get()) mesh->SetActive(!_invisible);
    }
    if (FollowKey.Pressed()) _cameraFollow = !_cameraFollow;
}

}  // namespace game
