#pragma once
// Moves a character through the CharacterMover on its object and owns its abilities.
//
// Each frame: the move input (from the CharacterInput on the object when it has one, else what
// AI code set with SetMoveInput) is turned into a world direction relative to the heading (the
// camera's yaw when a camera is known, else the look direction AI set, else the world axes),
// scaled by the walk or run speed, and moved with the mover together with the character's own
// gravity. The character turns towards its movement, or towards the heading (always in
// TowardCamera mode, while aiming when faceCameraWhileAiming is set, and while firing when
// faceCameraWhileFiring is). Then the animation
// parameters "Moving" (bool) and "Speed" (float: 0 walking, rising to 1 at run speed) are
// written, and the active abilities are updated.
//
// A dead character keeps falling but neither walks, jumps nor turns.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/EngineObject.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CachedComponent.h"
#include "engine/scene/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
class CharacterMover;
}  // namespace engine

namespace character {

class Ability;
class AnimationParameters;
class AnimatorParameters;
class CharacterInput;

enum class TurnMode { TowardMovement, TowardCamera };

class CharacterLocomotion : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CharacterLocomotion>& t);
    // Registers the enum names content uses; RegisterCharacterTypes calls it.
    static void RegisterEnums();

    CharacterLocomotion();
    ~CharacterLocomotion() override;

    static const int MOVING_PARAMETER;  // "Moving"
    static const int SPEED_PARAMETER;   // "Speed"

    float walkSpeed = 2.0f;
    float runSpeed = 5.0f;
    float jumpHeight = 1.2f;
    float gravity = -9.81f;
    float gravityMultiplier = 1.0f;
    // Degrees per second.
    float rotationSpeed = 720.0f;
    TurnMode turnMode = TurnMode::TowardMovement;
    bool faceCameraWhileAiming = true;
    // Also while the fire action is held: shots go where the camera looks, so the character
    // turns to shoot that way.
    bool faceCameraWhileFiring = false;
    // Horizontal speed (m/s) from which the character counts as moving.
    float movingThreshold = 0.1f;
    // The camera whose yaw is the heading; a ThirdPersonCamera following the character sets it.
    engine::Ref<engine::SceneObject> camera;

    // (ability, active): raised after each start and stop.
    engine::Notification<Ability*, bool> onAbilityActive;

    // --- Driving ------------------------------------------------------------------------------
    // x right, y forward relative to the heading; longer than 1 is cut to 1. Used when the
    // character has no CharacterInput, or its input is switched off.
    void SetMoveInput(const engine::Vector2& input);
    // The heading of a character without a camera (zero clears it).
    void SetLookDirection(const engine::Vector3& direction);
    void SetRunning(bool running) { _aiRun = running; }
    // Jumps at the next frame if grounded.
    void Jump() { _jumpRequested = true; }
    void SetCamera(engine::SceneObject* cameraObject) { camera.Reset(cameraObject); }
    // Moves the character at once, forgetting its fall.
    void Teleport(const engine::Vector3& position);

    // --- State --------------------------------------------------------------------------------
    engine::Vector3 Velocity() const { return _velocity; }
    bool IsGrounded() const;
    // The world direction that move input's y axis points along (unit, horizontal).
    engine::Vector3 HeadingForward() const;
    CharacterInput* Input() const;
    engine::CharacterMover* Mover() const;
    // The animation parameters on the object or below it: an AnimationParameters component,
    // else the engine Animator (through an adapter); null for neither.
    AnimationParameters* Animation() const;

    // --- Abilities ----------------------------------------------------------------------------
    const std::vector<Ability*>& Abilities() const { return _abilities; }
    bool TryStartAbility(Ability* ability);
    // `force` skips CanStopAbility (death, disabling, destruction).
    bool TryStopAbility(Ability* ability, bool force = false);
    template <class T>
    T* FindAbility() const {
        for (Ability* a : _abilities)
            if (T* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }
    // Abilities find their locomotion themselves; this is for code that builds characters.
    void AddAbility(Ability* ability);
    void RemoveAbility(Ability* ability);

    // --- Called by the character's health ---------------------------------------------------
    void HandleDeath(const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker);
    void HandleRespawn();

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // One frame of movement; subclasses may replace or extend it.
    virtual void UpdateMovement(float deltaTime);
    virtual void UpdateAnimation();

private:
    static constexpr int REST_RECHECK_FRAMES = 8;
    int _restFrames = 0;

    struct FrameInput {
        engine::Vector2 move;
        bool run = false;
        bool jump = false;
        bool aim = false;
        bool fire = false;
    };
    FrameInput ReadInput();
    void Turn(const engine::Vector3& direction, float deltaTime);
    void StartAutomaticAbilities();

    std::vector<Ability*> _abilities;
    engine::Vector2 _aiMove{};
    engine::Vector3 _lookDirection{};
    bool _aiRun = false;
    bool _jumpRequested = false;
    bool _dead = false;
    bool _moving = false;
    bool _warnedNoMover = false;
    float _speedParameter = 0.0f;
    float _verticalVelocity = 0.0f;
    engine::Vector3 _velocity{};
    mutable engine::Ref<engine::Component> _animationOwner;
    mutable AnimationParameters* _animation = nullptr;
    mutable std::unique_ptr<AnimatorParameters> _animatorAdapter;
    // Looking for what is not there costs a walk of the object's tree: a miss is remembered
    // until something changes below the character.
    mutable uint64_t _animationMissVersion = 0;
    engine::CachedComponent<engine::CharacterMover> _mover;
    // Robots have none: looking for it every frame would search every component.
    engine::CachedComponent<CharacterInput> _input;
};

}  // namespace character
