#pragma once
// The physics world: colliders addressed by plain handles, a fixed-step simulation, trigger
// volumes, ray casts and capsule characters. It owns no scene objects; collider components
// keep a ColliderId and copy poses in and out.
//
// Trigger rules (what game code counting occupants can rely on):
// - Overlaps are found in Step, after the bodies moved, with exact shape tests (surfaces
//   merely touching, within a millimetre, do not count). A trigger reports every enabled
//   collider (trigger or not, never itself) whose layer collides with its own. Enter and
//   Exit come once per change; staying inside reports nothing.
// - Disabling a trigger, removing it or turning it into a plain collider forgets its
//   occupants silently (no Exit). Once it is a trigger again and enabled, the next Step
//   reports everything already inside it as Enter.
// - Disabling or removing a collider that is inside triggers gives an Exit from each of them
//   on the next Step, so every Enter is matched. A removed collider's handle is dead by then
//   (UserData() returns null for it).
// - Events() holds the last Step's events, sorted by trigger id, then by the other id.
//
// Ray casts report no hit from a collider the ray starts inside; a ray that has to leave a
// collider before reaching anything else simply skips it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Colliders ------------------------------------------------------------------------
    // Returns INVALID_COLLIDER (and logs why) when the description cannot make a shape.
    ColliderId AddCollider(const ColliderDesc& desc);
    // What AddCollider and AddCharacter would refuse, without a world: content checks ask
    // this before anything is built, so the two can never disagree.
    static std::optional<ColliderRefusal> CheckCollider(const ColliderDesc& desc);
    static std::optional<ColliderRefusal> CheckCharacter(const CharacterDesc& desc);
    void RemoveCollider(ColliderId id);
    bool IsValid(ColliderId id) const;
    size_t ColliderCount() const;

    // A disabled collider takes no part in anything: no contacts, triggers, rays or sweeps.
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetTrigger(ColliderId id, bool isTrigger);
    bool IsTrigger(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    int Layer(ColliderId id) const;
    BodyType GetBodyType(ColliderId id) const;
    // What the description's userData gave (the collider component).
    void* UserData(ColliderId id) const;

    // Moves a collider. Kinematic bodies are meant to be posed every step; their velocity
    // follows from the poses. Characters keep upright and ignore the rotation.
    void SetPose(ColliderId id, const PhysVec3& position, const PhysQuat& rotation);
    PhysPose GetPose(ColliderId id) const;
    // GetPose(id).position, without working out the rotation.
    PhysVec3 GetPosition(ColliderId id) const;

    // --- Collision matrix -----------------------------------------------------------------
    // Every pair of layers collides until told otherwise. The matrix is symmetric.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // --- Bodies ---------------------------------------------------------------------------
    // Velocity is set on dynamic bodies only. For kinematic bodies and characters it reads
    // back as the last step's displacement divided by that step's time.
    void SetVelocity(ColliderId id, const PhysVec3& velocity);
    PhysVec3 GetVelocity(ColliderId id) const;
    // Forces last for the next Step; impulses change the velocity at once. Dynamic only.
    void AddForce(ColliderId id, const PhysVec3& force);
    void AddImpulse(ColliderId id, const PhysVec3& impulse);
    void SetUseGravity(ColliderId id, bool useGravity);

    // --- Simulation -----------------------------------------------------------------------
    // Advances the bodies by one fixed step, then refreshes trigger overlaps.
    void Step(float dt);
    const std::vector<TriggerEvent>& Events() const;

    // --- Queries --------------------------------------------------------------------------
    // Every collider on the ray whose layer is in layerMask, each once at its closest point,
    // nearest first. `out` is replaced; returns the number of hits. The direction need not be
    // unit length; a zero direction or a non-positive distance finds nothing.
    int RaycastAll(const PhysVec3& origin, const PhysVec3& direction, float maxDistance, uint32_t layerMask,
                   std::vector<RayHit>& out, bool hitTriggers = false) const;
    bool Raycast(const PhysVec3& origin, const PhysVec3& direction, float maxDistance, uint32_t layerMask,
                 RayHit& out, bool hitTriggers = false) const;
    // Sweeps a sphere; `point` is where it first touches, `distance` how far its centre went.
    // Colliders the sphere starts inside are skipped, as for rays.
    bool SphereCast(const PhysVec3& origin, float radius, const PhysVec3& direction, float maxDistance,
                    uint32_t layerMask, RayHit& out, bool hitTriggers = false) const;

    // --- Characters -----------------------------------------------------------------------
    // A character is a collider too (kinematic, upright capsule): triggers, rays and bodies
    // see it. Moves happen at once; triggers notice the new pose on the next Step.
    ColliderId AddCharacter(const CharacterDesc& desc);
    // Collide-and-slide against every enabled non-trigger collider whose layer collides with
    // the character's. Gravity is the caller's: add it to the displacement.
    MoveResult MoveCharacter(ColliderId id, const PhysVec3& displacement);
    // On by default: a move with nothing but flat floor in reach is worked out on the floor's
    // plane, not swept through the backend. Off, every move is swept (to compare the two).
    void SetFlatGroundShortcut(bool on);
    bool IsGrounded(ColliderId id) const;
    void SetCharacterPosition(ColliderId id, const PhysVec3& position);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
