/*
 * Runs a character's frame in a fixed order: automatic abilities start, movement is applied,
 * animation parameters are written, then active abilities update. Movement takes its input from
 * ReadInput, resolves it against HeadingForward and hands the mover one displacement; the distance
 * actually covered then sets the velocity and the animation values. Abilities start and stop
 * through TryStartAbility and TryStopAbility, which settle conflicts and notify listeners.
 * HandleDeath and HandleRespawn switch the flag that blanks the input and holds back most
 * abilities.
 */
#include "packages/character/CharacterLocomotion.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "engine/scene/World.h"
#include "packages/character/Ability.h"
#include "packages/character/AnimationParameters.h"
#include "packages/character/CharacterInput.h"
#include "packages/character/DieAbility.h"

namespace character {
namespace {

// Downward speed kept while grounded, so the mover stays in touch with slopes and steps down.
constexpr float GROUND_STICK_SPEED = 2.0f;

// The result is not normalized: a steep direction comes out short, which is why callers test its
// length.
engine::Vector3 Flat(const engine::Vector3& v) { return engine::Vector3(v.x, 0.0f, v.z); }

}  // namespace

const int CharacterLocomotion::MOVING_PARAMETER = AnimationParameters::Hash("Moving");
const int CharacterLocomotion::SPEED_PARAMETER = AnimationParameters::Hash("Speed");

void CharacterLocomotion::RegisterEnums() {
    engine::RegisterEnum<TurnMode>({{"TowardMovement", TurnMode::TowardMovement}, {"TowardCamera", TurnMode::TowardCamera}});
}

void CharacterLocomotion::Reflect(engine::TypeBuilder<CharacterLocomotion>& t) {
    t.Field("walkSpeed", &CharacterLocomotion::walkSpeed)
        .Field("runSpeed", &CharacterLocomotion::runSpeed)
        .Field("jumpHeight", &CharacterLocomotion::jumpHeight)
        .Field("gravity", &CharacterLocomotion::gravity)
        .Field("gravityMultiplier", &CharacterLocomotion::gravityMultiplier)
        .Field("rotationSpeed", &CharacterLocomotion::rotationSpeed)
        .Field("turnMode", &CharacterLocomotion::turnMode)
        .Field("faceCameraWhileAiming", &CharacterLocomotion::faceCameraWhileAiming)
        .Field("faceCameraWhileFiring", &CharacterLocomotion::faceCameraWhileFiring)
        .Field("movingThreshold", &CharacterLocomotion::movingThreshold)
        .Field("camera", &CharacterLocomotion::camera)
        .Method("Jump", &CharacterLocomotion::Jump)
        .Method("SetRunning", &CharacterLocomotion::SetRunning);
}

// ---- Driving ----

void CharacterLocomotion::SetMoveInput(const engine::Vector2& input) {
    const bool finite = std::isfinite(input.x) && std::isfinite(input.y);
    // A vector of (3, 4) has length 5 and becomes (0.6, 0.8). A shorter one keeps its length, so
    // (0.3, 0.4) at a walkSpeed of 2 asks for 1 m/s. NaN or infinity counts as no input.
    _aiMove = finite ? engine::Vector2::ClampMagnitude(input, 1.0f) : engine::Vector2{};
}

void CharacterLocomotion::SetLookDirection(const engine::Vector3& direction) {
    const engine::Vector3 flat = Flat(direction);
    // Height is dropped before normalizing, so looking up or down does not shorten the heading. A
    // direction that is not finite clears it, as zero does.
    _lookDirection = std::isfinite(flat.x) && std::isfinite(flat.z) ? flat.Normalized() : engine::Vector3{};
}

void CharacterLocomotion::Teleport(const engine::Vector3& position) {
    if (engine::CharacterMover* mover = Mover()) {
        mover->Teleport(position);
    } else {
        GetTransform().SetPosition(position);
    }
    _verticalVelocity = 0.0f;
    // Cleared too, so Velocity() does not report the motion from before the jump in position.
    _velocity = {};
}

// ---- State ----

bool CharacterLocomotion::IsGrounded() const {
    engine::CharacterMover* mover = Mover();
    // Without a mover UpdateMovement never changes the height, so the character counts as
    // standing.
    return mover ? mover->IsGrounded() : true;
}

engine::Vector3 CharacterLocomotion::HeadingForward() const {
    if (engine::SceneObject* cam = camera.Get()) {
        const engine::Transform& t = cam->GetTransform();
        // The 1e-6 below is a squared length: the fallback to the up vector starts when less than
        // 0.001 of the forward vector is horizontal, about 0.06 degrees from vertical.
        engine::Vector3 f = Flat(t.Forward());
        // Looking straight down: the camera's up points where it faces.
        if (f.SqrMagnitude() < 1e-6f) f = Flat(t.Up());
        if (f.SqrMagnitude() >= 1e-6f) return f.Normalized();
    }
    if (_lookDirection.SqrMagnitude() > 0.0f) return _lookDirection;
    return engine::Vector3::Forward();
}

CharacterInput* CharacterLocomotion::Input() const { return _input.Get(Object()); }

engine::CharacterMover* CharacterLocomotion::Mover() const { return _mover.Get(Object()); }

// Constructor and destructor are defined here because the header only forward-declares
// AnimatorParameters, and the unique_ptr holding it needs the complete type to delete it.
CharacterLocomotion::CharacterLocomotion() = default;
CharacterLocomotion::~CharacterLocomotion() = default;

AnimationParameters* CharacterLocomotion::Animation() const {
    // The cache is a pair: _animation is the raw pointer handed out, and _animationOwner refers to
    // the component behind it and decides whether that pointer may be used.
    if (_animationOwner) return _animation;
    // Nothing was found, and nothing has been added below since.
    if (Object().SubtreeVersion() == _animationMissVersion) return nullptr;
    _animation = Object().GetComponentInChildren<AnimationParameters>(true);
    // A null pointer casts to null, so a failed search leaves the owner empty and the engine
    // Animator is tried next.
    _animationOwner.Reset(dynamic_cast<engine::Component*>(_animation));
    if (!_animationOwner) {
        if (engine::Animator* animator = Object().GetComponentInChildren<engine::Animator>(true)) {
            if (!_animatorAdapter) _animatorAdapter = std::make_unique<AnimatorParameters>();
            // The adapter is created once and bound again when another animator is found. The
            // owner is then the animator, not the adapter, since the adapter belongs to this
            // object.
            _animatorAdapter->Bind(animator);
            _animation = _animatorAdapter.get();
            _animationOwner.Reset(animator);
        }
    }
    if (!_animationOwner) _animationMissVersion = Object().SubtreeVersion();
    return _animationOwner ? _animation : nullptr;
}

// ---- Abilities ----

void CharacterLocomotion::AddAbility(Ability* ability) {
    if (!ability) return;
    // A second entry would update the ability twice a frame. SetUp runs even when the ability is
    // already listed.
    if (std::find(_abilities.begin(), _abilities.end(), ability) == _abilities.end()) _abilities.push_back(ability);
    ability->SetUp(*this);
}

void CharacterLocomotion::RemoveAbility(Ability* ability) { std::erase(_abilities, ability); }

bool CharacterLocomotion::TryStartAbility(Ability* ability) {
    if (!ability || ability->Locomotion() != this || ability->IsActive() || !ability->IsActiveAndEnabled()) return false;
    if (_dead && !ability->staysActiveOnDeath) return false;
    if (!ability->CanStartAbility()) return false;
    // Blockers are asked before anything is stopped, so a blocked start leaves the other abilities
    // running.
    for (Ability* other : _abilities)
        if (other != ability && other->IsActive() && other->ShouldBlockAbilityStart(*ability)) return false;
    // Stopping an ability notifies listeners, which may add or remove abilities; the copy keeps
    // the loop's iterators valid.
    const std::vector<Ability*> active = _abilities;
    for (Ability* other : active) {
        if (other == ability || !other->IsActive() || !ability->ShouldStopActiveAbility(*other)) continue;
        TryStopAbility(other);
        // Abilities stopped earlier in this loop are not started again when a later one refuses.
        if (other->IsActive()) return false;  // it would not stop
    }
    // The start code may end or destroy the ability, so the reference is checked before the
    // pointer is used again. Listeners then hear of no start, though the result is still true.
    engine::Ref<Ability> alive(ability);
    ability->MarkStarted();
    if (alive && ability->IsActive()) onAbilityActive.Raise(ability, true);
    return true;
}

bool CharacterLocomotion::TryStopAbility(Ability* ability, bool force) {
    if (!ability || !ability->IsActive()) return false;
    if (!force && !ability->CanStopAbility()) return false;
    ability->MarkStopped();
    onAbilityActive.Raise(ability, false);
    return true;
}

void CharacterLocomotion::StartAutomaticAbilities() {
    // The size is read on every turn because a start may add abilities. Those join this same pass,
    // and indexing survives a reallocation of the vector.
    for (size_t i = 0; i < _abilities.size(); ++i) {
        Ability* a = _abilities[i];
        if (a->startAutomatically && !a->IsActive() && a->IsActiveAndEnabled()) TryStartAbility(a);
    }
}

// ---- Death ----

void CharacterLocomotion::HandleDeath(const engine::Vector3& position, const engine::Vector3& force, engine::SceneObject* attacker) {
    // Set before the stops below, so that an ability ending here cannot cause another to start
    // unless that one stays active on death.
    _dead = true;
    _jumpRequested = false;
    const std::vector<Ability*> abilities = _abilities;
    for (Ability* a : abilities)
        if (a->IsActive() && !a->staysActiveOnDeath) TryStopAbility(a, true);
    if (DieAbility* die = FindAbility<DieAbility>()) {
        die->SetDeath(position, force, attacker);
        // DieAbility::CanStartAbility returns this flag, so the ability can start only between
        // these two assignments. The death's details are stored first, ready for whoever reacts to
        // the start.
        die->_starting = true;
        TryStartAbility(die);
        die->_starting = false;
    }
}

void CharacterLocomotion::HandleRespawn() {
    // Cleared before the stop, so code reacting to the end of the death can already start ordinary
    // abilities.
    _dead = false;
    _verticalVelocity = 0.0f;
    if (DieAbility* die = FindAbility<DieAbility>()) TryStopAbility(die, true);
}

// ---- Frame ----

void CharacterLocomotion::OnWake() {
    // An ability is taken only if the locomotion found upward from it is this one, so a character
    // nested below another keeps its own abilities.
    for (Ability* a : Object().GetComponentsInChildren<Ability>())
        if (a->Object().GetComponentInParent<CharacterLocomotion>() == this) AddAbility(a);
}

void CharacterLocomotion::OnDestroyed() {
    const std::vector<Ability*> abilities = _abilities;
    for (Ability* a : abilities)
        if (a->IsActive()) TryStopAbility(a, true);
    _abilities.clear();
}

CharacterLocomotion::FrameInput CharacterLocomotion::ReadInput() {
    FrameInput in;
    CharacterInput* input = Input();
    // An enabled component wins even when its gameplay switch is off and it reads zero. The AI
    // values apply only when it is absent or disabled.
    if (input && input->IsActiveAndEnabled()) {
        in.move = input->Move();
        in.run = input->RunHeld();
        in.jump = input->JumpDown();
        in.aim = input->AimHeld();
        in.fire = input->FireHeld();
    } else {
        in.move = _aiMove;
        in.run = _aiRun;
    }
    in.jump = in.jump || _jumpRequested;
    // Spent on every read, whether or not a jump follows, so a Jump() called in mid-air is not
    // saved up for the landing.
    _jumpRequested = false;
    if (!std::isfinite(in.move.x) || !std::isfinite(in.move.y)) in.move = {};
    // Two axes at full give (1, 1), of length 1.41; cutting it to about (0.71, 0.71) keeps
    // diagonals from being faster.
    in.move = engine::Vector2::ClampMagnitude(in.move, 1.0f);
    return in;
}

void CharacterLocomotion::Turn(const engine::Vector3& direction, float deltaTime) {
    const engine::Vector3 flat = Flat(direction);
    if (flat.SqrMagnitude() < 1e-6f) return;
    engine::Transform& t = GetTransform();
    const engine::Quaternion target = engine::Quaternion::LookRotation(flat.Normalized());
    // At 720 degrees a second and 60 frames a second, a step is at most 12 degrees, so turning
    // right round takes 15 frames. A negative rotationSpeed counts as 0.
    t.SetRotation(engine::Quaternion::RotateTowards(t.Rotation(), target, std::max(0.0f, rotationSpeed) * deltaTime));
}

void CharacterLocomotion::UpdateMovement(float deltaTime) {
    // Read before the checks below, so a jump asked for while dead is used up and does not fire
    // after a respawn.
    FrameInput in = ReadInput();
    if (_dead) in = FrameInput{};
    // The displacement is divided by deltaTime further down. A zero step leaves velocity and
    // animation values as they were.
    if (deltaTime <= 0.0f) return;

    const engine::Vector3 forward = HeadingForward();
    // The operand order matters: up (0, 1, 0) crossed with forward (0, 0, 1) gives (1, 0, 0), and
    // swapping them would mirror left and right.
    const engine::Vector3 right = engine::Vector3::Cross(engine::Vector3::Up(), forward);
    const engine::Vector3 direction = right * in.move.x + forward * in.move.y;
    const float speed = in.run ? runSpeed : walkSpeed;
    const engine::Vector3 horizontal = direction * speed;

    engine::CharacterMover* mover = Mover();
    engine::Vector3 moved;
    if (mover && mover->IsActiveAndEnabled()) {
        const float g = gravity * gravityMultiplier;
        const bool grounded = mover->IsGrounded();
        // A character standing still on the ground needs no sweep every frame: it rests, and looks
        // again every few frames in case the ground went away or something pushed it.
        const bool still = grounded && !in.jump && horizontal.SqrMagnitude() == 0.0f && _verticalVelocity <= 0.0f;
        // A settled frame sets the count to 1 and each skipped frame raises it, up to 8: seven
        // frames without a sweep, then a real move that decides afresh. Input, a jump or an
        // outside push ends the rest at once.
        if (still && _restFrames > 0 && _restFrames < REST_RECHECK_FRAMES && !mover->MovedExternally()) {
            ++_restFrames;
            _velocity = engine::Vector3{};
            _moving = false;
            _speedParameter = 0.0f;
            return;
        }
        if (grounded && _verticalVelocity < 0.0f) _verticalVelocity = -GROUND_STICK_SPEED;
        // From v² = 2gh: a height of 1.2 with gravity 9.81 needs about 4.85 m/s. It replaces the
        // stick speed set just above, which would otherwise hold the character down.
        if (in.jump && grounded && jumpHeight > 0.0f) _verticalVelocity = std::sqrt(2.0f * jumpHeight * std::fabs(g));
        _verticalVelocity += g * deltaTime;
        const engine::MoveResult r = mover->Move((horizontal + engine::Vector3::Up() * _verticalVelocity) * deltaTime);
        moved = engine::Vector3(r.moved.x, r.moved.y, r.moved.z);
        // Without this a character that hit a ceiling would hang there until gravity had used up
        // its upward speed.
        if (r.collidedAbove && _verticalVelocity > 0.0f) _verticalVelocity = 0.0f;
        if (r.grounded && _verticalVelocity < 0.0f) _verticalVelocity = -GROUND_STICK_SPEED;
        // No input is not enough to rest: the mover must also report ground and a sideways shift
        // below 0.0001, so a sliding character keeps being swept.
        const bool settled = still && r.grounded && Flat(engine::Vector3(r.moved.x, 0.0f, r.moved.z)).SqrMagnitude() < 1e-8f;
        _restFrames = settled ? 1 : 0;
    } else {
        // Without a mover (scenery characters, tests) the character slides freely on its plane.
        if (!mover && !_warnedNoMover && horizontal.SqrMagnitude() > 0.0f) {
            engine::Log::Warning("no CharacterMover: moving without collisions", Object().Name());
            _warnedNoMover = true;
        }
        // A mover that is present but disabled also ends up here, without the warning. The
        // vertical speed is cleared so that no old fall resumes when it is enabled again.
        moved = horizontal * deltaTime;
        GetTransform().SetPosition(GetTransform().Position() + moved);
        _verticalVelocity = 0.0f;
    }
    // Measured from the distance covered, so a character walking into a wall stops its walking
    // animation too.
    _velocity = moved / deltaTime;

    const float horizontalSpeed = Flat(_velocity).Magnitude();
    _moving = horizontalSpeed > movingThreshold;
    // With speeds 2 and 5, moving at 3.5 gives 0.5. The comparison of the two speeds avoids an
    // empty range.
    _speedParameter = _moving && runSpeed > walkSpeed ? engine::MathUtil::InverseLerp(walkSpeed, runSpeed, horizontalSpeed) : 0.0f;

    if (_dead) return;
    // HeadingForward falls back to the world's forward, and without this test a character with no
    // heading of its own would turn to face that.
    const bool hasHeading = camera || _lookDirection.SqrMagnitude() > 0.0f;
    const bool faceHeading = hasHeading && (turnMode == TurnMode::TowardCamera || (faceCameraWhileAiming && in.aim) ||
                                            (faceCameraWhileFiring && in.fire));
    if (faceHeading) {
        Turn(forward, deltaTime);
    } else if (direction.SqrMagnitude() > 1e-6f) {
        Turn(direction, deltaTime);
    }
}

void CharacterLocomotion::UpdateAnimation() {
    AnimationParameters* animation = Animation();
    if (!animation) return;
    animation->SetBool(MOVING_PARAMETER, _moving);
    animation->SetFloat(SPEED_PARAMETER, _speedParameter);
}

void CharacterLocomotion::OnFrame() {
    StartAutomaticAbilities();
    UpdateMovement(engine::Time::DeltaTime());
    UpdateAnimation();
    // By index: an update may add abilities (they join next frame); removal waits for the end
    // of the frame, when destruction happens.
    const size_t count = _abilities.size();
    // The second bound keeps the index valid if an update calls RemoveAbility. IsActive is tested
    // just before each update because an earlier one may have stopped this ability.
    for (size_t i = 0; i < count && i < _abilities.size(); ++i) {
        Ability* a = _abilities[i];
        if (a->IsActive()) engine::World::Guard(*a, "ability update", [&] { a->Update(); });
    }
}

}  // namespace character
