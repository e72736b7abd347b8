/*
 * Runs a Bullet dynamics world behind plain integer handles. A description is checked, turned into
 * a record that owns its shapes and rigid body, and inserted into the shared WorldState, which
 * gives back the id; later calls look the record up by that id and fall back to a neutral result
 * when there is none. Setters change the record and its body between steps, then refresh bounds or
 * pairs or wake bodies so that Bullet's cached data follows. Step simulates first and works out
 * trigger events afterwards, from the new poses. Characters are kinematic capsules moved at once
 * by collide-and-slide, and a resting state lets a standing one skip that work until its
 * surroundings change.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/CollideAndSlide.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/WorldCharacterQueries.h"
#include "engine/physics/WorldState.h"

namespace engine {

using namespace physicsdetail;

namespace {

// Rays and sweeps longer than this lose all precision in their hit fractions.
constexpr float MAX_QUERY_DISTANCE = 100000.0f;
// A character pressed down that moves less than this has settled: it stands on something.
constexpr float REST_MOVE = 1e-5f;

// A character at rest sleeps in the simulation: it neither has its bounds refreshed nor its
// velocity measured each step (a kinematic body otherwise never sleeps), and without a velocity
// it pushes nothing. Moving again wakes it, and with it whatever it touches.
void SetResting(ColliderRecord& c, bool resting) {
    // Acts only on a change, so a character that settles again and again does not have its
    // activation state rewritten on each move.
    if (c.resting == resting) return;
    c.resting = resting;
    btRigidBody& body = *c.body;
    if (resting) {
        // The state has to be forced: Bullet's plain setActivationState leaves a body alone while
        // it is in DISABLE_DEACTIVATION, which is the state an awake character is put in below.
        body.forceActivationState(ISLAND_SLEEPING);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Normalizes a query's direction and length; false when the query can find nothing.
bool PrepareQuery(const PhysVec3& origin, const PhysVec3& direction, float& maxDistance, PhysVec3& dir) {
    // Written as !(x > 0) with a separate NaN test, so zero, negative and NaN lengths all end
    // here. An infinite length passes and is cut to MAX_QUERY_DISTANCE below.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
    const float length = Length(direction);
    if (!(length > 1e-12f)) return false;
    // Distances are in world units, not multiples of the given direction: a direction of (0, 0, 5)
    // with a length of 10 becomes (0, 0, 1) and still reaches 10 units.
    dir = direction / length;
    maxDistance = std::min(maxDistance, MAX_QUERY_DISTANCE);
    return true;
}

}  // namespace

// Deriving from WorldState keeps the Bullet types out of the public header, which only declares
// Impl.
struct PhysicsWorld::Impl : WorldState {};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;
// The source of a move is left without an Impl, so afterwards it may only be destroyed or assigned
// to.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// --- Colliders -------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    if (const std::optional<ColliderRefusal> refusal = CheckColliderDesc(desc)) {
        Log::Error("collider refused: " + refusal->reason, LOG_CONTEXT);
        return INVALID_COLLIDER;
    }
    auto c = std::make_unique<ColliderRecord>();
    c->type = desc.bodyType;
    c->isTrigger = desc.isTrigger;
    c->layer = desc.layer;
    c->userData = desc.userData;
    BuildShape(desc, *c);

    // Bullet takes a mass of zero to mean a body that forces cannot move, so static and kinematic
    // colliders keep 0 and the description's mass is ignored for them.
    float mass = 0;
    if (desc.bodyType == BodyType::Dynamic) {
        mass = desc.mass;
        // A bad mass is corrected, not refused: -3, 0, NaN and infinity all become 1, and the
        // collider is still created.
        if (!std::isfinite(mass) || !(mass > 0)) {
            Log::Warning("dynamic collider mass must be positive; using 1", LOG_CONTEXT);
            mass = 1;
        }
    }
    // The shape must be built before this, since the body is made around it. The record owns both,
    // and Insert then takes over the record.
    c->body = MakeBody(c->Shape(), mass, MakeTransform(desc.position, desc.rotation), desc.friction, desc.restitution);
    SetBodyFlags(*c);
    return _impl->Insert(std::move(c));
}

std::optional<ColliderRefusal> PhysicsWorld::CheckCollider(const ColliderDesc& desc) { return CheckColliderDesc(desc); }

std::optional<ColliderRefusal> PhysicsWorld::CheckCharacter(const CharacterDesc& desc) { return CheckCharacterDesc(desc); }

void PhysicsWorld::RemoveCollider(ColliderId id) {
    ColliderRecord* c = _impl->Get(id, "RemoveCollider");
    if (!c) return;
    // Bullet holds a raw pointer to the body, so the body has to leave the world before the slot's
    // record is destroyed below. A disabled collider has already been taken out.
    if (c->enabled) _impl->RemoveFromWorld(*c);
    // The bits above GENERATION_BITS hold the slot index plus one, so slot 0 is stored as 1 and no
    // live handle can come out as INVALID_COLLIDER.
    const uint32_t index = (id >> GENERATION_BITS) - 1;
    uint8_t& generation = _impl->generations[index];
    // Changing the generation is what kills the old handle when the slot is used again. At
    // GENERATION_MASK it wraps to 1, skipping 0.
    generation = generation == GENERATION_MASK ? 1 : static_cast<uint8_t>(generation + 1);
    _impl->slots[index].reset();
    _impl->freeSlots.push_back(index);
    --_impl->liveCount;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return _impl->Find(id) != nullptr; }

size_t PhysicsWorld::ColliderCount() const { return _impl->liveCount; }

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderRecord* c = _impl->Get(id, "SetEnabled");
    if (!c || c->enabled == enabled) return;
    if (enabled) {
        c->enabled = true;
        _impl->AddToWorld(*c);
    } else {
        _impl->RemoveFromWorld(*c);
        c->enabled = false;
        // Forgetting the occupants is what makes a trigger report everything inside it as Enter
        // once it is enabled again.
        c->occupants.clear();
        // Ground contact and rest are dropped as well, because the surroundings may differ by the
        // time the character is enabled; its next move then cannot take the resting shortcut. For
        // a collider that is not resting, the SetResting call does nothing.
        c->grounded = false;
        SetResting(*c, false);
    }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const ColliderRecord* c = _impl->Get(id, "IsEnabled");
    return c && c->enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord* c = _impl->Get(id, "SetTrigger");
    if (!c || c->isTrigger == isTrigger) return;
    if (c->isCharacter) {
        Log::Warning("SetTrigger: a character cannot be a trigger", LOG_CONTEXT);
        return;
    }
    // The new role, the emptied occupant list and the body flags are all in place before the pairs
    // are refreshed, so the pairs are judged by what the collider is now.
    c->isTrigger = isTrigger;
    c->occupants.clear();
    SetBodyFlags(*c);
    _impl->RefreshPairs(*c);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRecord* c = _impl->Get(id, "IsTrigger");
    return c && c->isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    ColliderRecord* c = _impl->Get(id, "SetLayer");
    if (!c || c->layer == layer) return;
    if (!ValidLayer(layer)) {
        Log::Warning("SetLayer: layer " + std::to_string(layer) + " is outside 0..31", LOG_CONTEXT);
        return;
    }
    c->layer = layer;
    // Pairs found under the old layer would otherwise stay in use, so they are judged again.
    _impl->RefreshPairs(*c);
}

int PhysicsWorld::Layer(ColliderId id) const {
    const ColliderRecord* c = _impl->Get(id, "Layer");
    // Layer 0 is also a real layer, so a caller that must tell a dead handle apart has to ask
    // IsValid.
    return c ? c->layer : 0;
}

BodyType PhysicsWorld::GetBodyType(ColliderId id) const {
    const ColliderRecord* c = _impl->Get(id, "GetBodyType");
    return c ? c->type : BodyType::Static;
}

void* PhysicsWorld::UserData(ColliderId id) const {
    const ColliderRecord* c = _impl->Find(id);
    return c ? c->userData : nullptr;
}

void PhysicsWorld::SetPose(ColliderId id, const PhysVec3& position, const PhysQuat& rotation) {
    ColliderRecord* c = _impl->Get(id, "SetPose");
    if (!c) return;
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Log::Warning("SetPose: pose is not finite", LOG_CONTEXT);
        return;
    }
    // Characters take the teleport path, which drops the rotation to keep the capsule upright and
    // works out ground contact again.
    if (c->isCharacter) {
        SetCharacterPosition(id, position);
        return;
    }
    btRigidBody& body = *c->body;
    const btTransform pose = MakeTransform(position, rotation);
    switch (c->type) {
        // A body posed from x = 1.0 to x = 1.1 before a step of 0.02 gets a velocity of 5 along x.
        // Setting the interpolation transform here too would make that motion read as zero.
        case BodyType::Kinematic:
            // Only the current pose: the step measures the motion from the last one.
            body.setWorldTransform(pose);
            _impl->UpdateBounds(*c);
            break;
        case BodyType::Dynamic:
            body.setWorldTransform(pose);
            // Both transforms are set so the jump is not taken for motion to be smoothed, and the
            // body is woken because a sleeping one would hang at its new place. Its velocity is
            // kept.
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            _impl->UpdateBounds(*c);
            break;
        case BodyType::Static: {
            btVector3 lo, hi;
            // The old bounds must be read before the pose changes. Sleeping bodies do not notice a
            // static collider moving, so those around the old place, which may have lost their
            // support, and those around the new place are both woken.
            body.getAabb(lo, hi);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            _impl->UpdateBounds(*c);
            if (c->enabled) {
                _impl->WakeAround(lo, hi);
                body.getAabb(lo, hi);
                _impl->WakeAround(lo, hi);
            }
            break;
        }
    }
}

PhysPose PhysicsWorld::GetPose(ColliderId id) const {
    const ColliderRecord* c = _impl->Get(id, "GetPose");
    if (!c) return {};
    const btTransform& t = c->body->getWorldTransform();
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

// --- Collision matrix ------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Warning("SetLayerCollision: layers must be in 0..31 (got " + std::to_string(layerA) + ", " +
                         std::to_string(layerB) + ")",
                     LOG_CONTEXT);
        return;
    }
    uint32_t* masks = _impl->layerMasks;
    // Comparing one row is enough, because both rows change together. Separating layers 2 and 5
    // clears bit 5 in row 2 and bit 2 in row 5; a layer paired with itself just changes the same
    // bit twice.
    const uint32_t before = masks[layerA];
    if (collide) {
        masks[layerA] |= 1u << layerB;
        masks[layerB] |= 1u << layerA;
    } else {
        masks[layerA] &= ~(1u << layerB);
        masks[layerB] &= ~(1u << layerA);
    }
    if (masks[layerA] != before) {
        // The pairs are rebuilt once at the start of the next Step, however many entries change
        // before it. Marking the change everywhere also stops resting characters from relying on
        // their old surroundings.
        _impl->matrixChanged = true;
        _impl->changes.MarkEverywhere();  // what blocks whom, all over
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return _impl->LayersCollide(layerA, layerB); }

// --- Bodies ----------------------------------------------------------------------------------

void PhysicsWorld::SetVelocity(ColliderId id, const PhysVec3& velocity) {
    ColliderRecord* c = _impl->Get(id, "SetVelocity");
    if (!c) return;
    if (c->type != BodyType::Dynamic) {
        Log::Warning("SetVelocity: only dynamic bodies take a velocity; pose kinematic ones instead", LOG_CONTEXT);
        return;
    }
    if (!IsFinite(velocity)) {
        Log::Warning("SetVelocity: velocity is not finite", LOG_CONTEXT);
        return;
    }
    c->body->setLinearVelocity(ToBt(velocity));
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    c->body->activate(true);
}

PhysVec3 PhysicsWorld::GetVelocity(ColliderId id) const {
    const ColliderRecord* c = _impl->Get(id, "GetVelocity");
    if (!c || c->type == BodyType::Static) return {};
    return FromBt(c->body->getLinearVelocity());
}

void PhysicsWorld::AddForce(ColliderId id, const PhysVec3& force) {
    ColliderRecord* c = _impl->Get(id, "AddForce");
    // Unlike SetVelocity, this method ignores a body that is not dynamic, or a force that is not
    // finite, without a warning of its own. A force of 10 on a mass of 2 adds 0.1 to the velocity
    // over a step of 0.02.
    if (!c || c->type != BodyType::Dynamic || !IsFinite(force)) return;
    c->body->applyCentralForce(ToBt(force));
    c->body->activate(true);
}

void PhysicsWorld::AddImpulse(ColliderId id, const PhysVec3& impulse) {
    ColliderRecord* c = _impl->Get(id, "AddImpulse");
    if (!c || c->type != BodyType::Dynamic || !IsFinite(impulse)) return;
    // Mass counts here, but the step length does not: an impulse of 10 on a mass of 2 changes the
    // velocity by 5.
    c->body->applyCentralImpulse(ToBt(impulse));
    c->body->activate(true);
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
    ColliderRecord* c = _impl->Get(id, "SetUseGravity");
    if (!c || c->useGravity == useGravity) return;
    c->useGravity = useGravity;
    btRigidBody& body = *c->body;
    const int flags = body.getFlags();
    // Bullet reads this flag when a body is added to a world or the world's gravity is set, so the
    // choice outlasts both. The setGravity call below applies it to the body right away.
    body.setFlags(useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    if (c->type == BodyType::Dynamic) {
        body.setGravity(useGravity ? ToBt(_impl->gravity) : btVector3(0, 0, 0));
        if (c->enabled) body.activate(true);
    }
}

// --- Simulation ------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Cleared before the time step is checked, so a refused step leaves no events from an earlier
    // one to be delivered twice.
    _impl->events.clear();
    if (!std::isfinite(dt) || !(dt > 0)) {
        Log::Warning("Step: the time step must be positive and finite (got " + std::to_string(dt) + ")", LOG_CONTEXT);
        return;
    }
    if (_impl->matrixChanged) {
        // Existing pairs were judged by the old matrix; rebuild them all.
        for (const auto& slot : _impl->slots)
            if (slot) _impl->RefreshPairs(*slot);
        _impl->matrixChanged = false;
    }
    ++_impl->stepIndex;
    // Zero substeps switches off Bullet's own time accumulator: the world advances exactly once by
    // dt, and no time is carried over to the next call.
    _impl->world.stepSimulation(dt, 0, dt);
    // The bodies have moved since the simulation last looked: refresh their bounds so the
    // trigger pass sees where they are now.
    _impl->world.updateAabbs();
    _impl->NoteSimulatedMotion();
    _impl->UpdateTriggers();
}

const std::vector<TriggerEvent>& PhysicsWorld::Events() const { return _impl->events; }

// --- Queries ---------------------------------------------------------------------------------


int PhysicsWorld::RaycastAll(const PhysVec3& origin, const PhysVec3& direction, float maxDistance, uint32_t layerMask,
                             std::vector<RayHit>& out, bool hitTriggers) const {
    // Cleared before the query is checked, so a query that can find nothing also leaves the list
    // empty.
    out.clear();
    PhysVec3 dir;
    if (!PrepareQuery(origin, direction, maxDistance, dir)) return 0;
    // The record buffer belongs to the world and is reused to save allocations, even though this
    // method is const. Two RaycastAll calls on one world must therefore not run at the same time.
    auto& records = _impl->rayRecords;
    records.clear();
    const Impl& impl = *_impl;
    auto accept = [&](const ColliderRecord* c) { return impl.PassesQuery(c, layerMask, hitTriggers); };
    AllHitsCallback<decltype(accept)> result(accept, records);
    _impl->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), result);
    for (const RayRecord& record : records) {
        RayHit hit;
        hit.collider = RecordOf(record.object)->id;
        // Fractions are relative to the shortened ray: 0.2 of a 50 unit ray is a distance of 10.
        hit.distance = record.fraction * maxDistance;
        hit.point = origin + dir * hit.distance;
        hit.normal = FromBt(record.normal);
        out.push_back(hit);
    }
    // Equal distances are ordered by id, so the result does not depend on the order in which
    // Bullet visits the colliders.
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
    });
    return static_cast<int>(out.size());
}

bool PhysicsWorld::Raycast(const PhysVec3& origin, const PhysVec3& direction, float maxDistance, uint32_t layerMask,
                           RayHit& out, bool hitTriggers) const {
    PhysVec3 dir;
    if (!PrepareQuery(origin, direction, maxDistance, dir)) return false;
    const Impl& impl = *_impl;
    auto accept = [&](const ColliderRecord* c) { return impl.PassesQuery(c, layerMask, hitTriggers); };
    ClosestRayCallback<decltype(accept)> result(accept);
    _impl->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), result);
    // On a miss `out` is left as the caller passed it, so it may be read only when this returns
    // true.
    if (!result.hasHit()) return false;
    out.collider = RecordOf(result.m_collisionObject)->id;
    out.distance = result.m_closestHitFraction * maxDistance;
    out.point = origin + dir * out.distance;
    out.normal = FromBt(result.normal);
    return true;
}

bool PhysicsWorld::SphereCast(const PhysVec3& origin, float radius, const PhysVec3& direction, float maxDistance,
                              uint32_t layerMask, RayHit& out, bool hitTriggers) const {
    PhysVec3 dir;
    if (!std::isfinite(radius) || !(radius > 0) || !PrepareQuery(origin, direction, maxDistance, dir)) return false;
    const Impl& impl = *_impl;
    const btSphereShape sphere(radius);
    const btQuaternion identity = btQuaternion::getIdentity();
    const btTransform start(identity, ToBt(origin));
    // Like a ray, the sphere ignores what it starts inside of.
    auto accept = [&](const ColliderRecord* c) {
        // The layer and trigger filter comes first, so the costlier overlap test runs only on
        // colliders that could count as hits.
        return impl.PassesQuery(c, layerMask, hitTriggers) &&
               ShapeOverlap(&sphere, start, c->Shape(), c->body->getWorldTransform()) != Overlap::Yes;
    };
    ClosestSweepCallback<decltype(accept)> result(accept, ToBt(dir));
    _impl->world.convexSweepTest(&sphere, start, btTransform(identity, ToBt(origin + dir * maxDistance)), result);
    if (!result.object) return false;
    out.collider = RecordOf(result.object)->id;
    // This is the travel of the centre, while the point lies on the surface that was touched: a
    // sphere of radius 1 sent straight at a wall 10 units away travels about 9, and the point is
    // about 10 away.
    out.distance = result.m_closestHitFraction * maxDistance;
    out.point = FromBt(result.point);
    out.normal = FromBt(result.normal);
    return true;
}

// --- Characters ------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddCharacter(const CharacterDesc& desc) {
    if (const std::optional<ColliderRefusal> refusal = CheckCharacterDesc(desc)) {
        Log::Error("character refused: " + refusal->reason, LOG_CONTEXT);
        return INVALID_COLLIDER;
    }
    float height = desc.height;
    // A radius of 0.5 with a height of 0.8 becomes a height of 1.0, which leaves no cylinder
    // between the caps. The corrected height is used for everything below.
    if (height < 2 * desc.radius) {
        Log::Warning("character shorter than its capsule caps; using a height of twice its radius", LOG_CONTEXT);
        height = 2 * desc.radius;
    }

    auto c = std::make_unique<ColliderRecord>();
    c->type = BodyType::Kinematic;
    c->isCharacter = true;
    c->layer = desc.layer;
    c->userData = desc.userData;
    c->motion.halfHeight = 0.5f * height;
    c->motion.stepOffset = std::isfinite(desc.stepOffset) ? std::clamp(desc.stepOffset, 0.0f, height) : 0.0f;
    const float slope = std::isfinite(desc.slopeLimit) ? std::clamp(desc.slopeLimit, 0.0f, 90.0f) : 45.0f;
    // The slope limit is stored as the upward part of a unit ground normal, so slopes can be
    // compared without trigonometry: 45 degrees gives about 0.707, 0 gives 1 and 90 gives about 0.
    c->motion.minGroundNormalY = std::cos(slope * 3.14159265f / 180.0f);
    // The gap is kept between a millimetre and half the radius, so a radius of 0.4 allows at most
    // 0.2. A value that is not finite falls back to 0.02.
    c->motion.skinWidth = std::isfinite(desc.skinWidth) ? std::clamp(desc.skinWidth, 0.001f, 0.5f * desc.radius) : 0.02f;

    // Bullet measures a capsule between the centres of its caps, so a full height of 1.8 with a
    // radius of 0.4 is passed as 1.0.
    auto capsule = std::make_unique<btCapsuleShape>(desc.radius, height - 2 * desc.radius);
    // A plain pointer for typed access; the shape list becomes the owner on the next line, so the
    // pointer is good for as long as that list keeps the shape.
    c->capsule = capsule.get();
    c->shapes.push_back(std::move(capsule));
    c->body = MakeBody(c->Shape(), 0, MakeTransform(desc.position, {}), 0, 0);
    SetBodyFlags(*c);
    const ColliderId id = _impl->Insert(std::move(c));
    // The record was moved into the world, so it is looked up again by id. Probing for ground now
    // gives the first MoveCharacter a true starting state instead of assuming the character is in
    // the air.
    if (ColliderRecord* added = _impl->Find(id)) {
        WorldCharacterQueries queries(*_impl, *added);
        added->grounded = CollideAndSlide(queries, added->motion).IsOnGround(desc.position);
    }
    return id;
}

MoveResult PhysicsWorld::MoveCharacter(ColliderId id, const PhysVec3& displacement) {
    MoveResult result;
    ColliderRecord* c = _impl->Get(id, "MoveCharacter");
    if (!c) return result;
    btRigidBody& body = *c->body;
    // Filled in before the remaining checks, so each early return below still reports where the
    // collider is, with no displacement.
    result.position = FromBt(body.getWorldTransform().getOrigin());
    if (!c->isCharacter) {
        Log::Warning("MoveCharacter: collider " + IdText(id) + " is not a character", LOG_CONTEXT);
        return result;
    }
    if (!IsFinite(displacement)) {
        Log::Warning("MoveCharacter: displacement is not finite", LOG_CONTEXT);
        return result;
    }
    if (!c->enabled) return result;

    // Pressed straight down where it settled, a character whose surroundings have not changed
    // since would be found where it is: no need to ask the world again. This is every frame of
    // every robot standing at its post.
    const bool pressedDown = displacement.x == 0 && displacement.z == 0 && displacement.y <= 0;
    if (pressedDown && c->resting && result.position == c->restPosition && !_impl->ChangedAround(*c, c->restStamp)) {
        result.grounded = true;
        result.collidedBelow = true;
        return result;
    }

    WorldCharacterQueries queries(*_impl, *c);
    result = CollideAndSlide(queries, c->motion).Move(result.position, displacement, c->grounded);
    // Only the current transform is set, so the next step measures this move as the character's
    // velocity. SetCharacterPosition sets both transforms to prevent exactly that.
    body.getWorldTransform().setOrigin(ToBt(result.position));
    _impl->UpdateBounds(*c);
    c->grounded = result.grounded;
    // The lengths are compared squared, 1e-10 here, which saves a square root. Contact at the
    // sides or above rules out settling, even when the character did not move.
    const bool settled = pressedDown && result.grounded && !result.collidedSides && !result.collidedAbove &&
                         LengthSquared(result.moved) < REST_MOVE * REST_MOVE;
    SetResting(*c, settled);
    if (settled) {
        c->restPosition = result.position;
        // Stamped at the end, so the shortcut above asks only about changes made after this move.
        c->restStamp = _impl->changes.Now();
    }
    return result;
}

bool PhysicsWorld::IsGrounded(ColliderId id) const {
    const ColliderRecord* c = _impl->Get(id, "IsGrounded");
    // This is what the last move or placement found, not a fresh probe, so it does not notice a
    // floor that has since been taken away.
    return c && c->isCharacter && c->grounded;
}

void PhysicsWorld::SetCharacterPosition(ColliderId id, const PhysVec3& position) {
    ColliderRecord* c = _impl->Get(id, "SetCharacterPosition");
    if (!c) return;
    if (!c->isCharacter) {
        Log::Warning("SetCharacterPosition: collider " + IdText(id) + " is not a character", LOG_CONTEXT);
        return;
    }
    if (!IsFinite(position)) {
        Log::Warning("SetCharacterPosition: position is not finite", LOG_CONTEXT);
        return;
    }
    // A teleport, not motion: the next step should not read it as a huge velocity.
    const btTransform pose(btQuaternion::getIdentity(), ToBt(position));
    c->body->setWorldTransform(pose);
    c->body->setInterpolationWorldTransform(pose);
    _impl->UpdateBounds(*c);
    // What was known about the old place no longer holds. An enabled character probes for ground
    // at the new one straight away; a disabled one is left as not grounded.
    c->grounded = false;
    SetResting(*c, false);
    if (c->enabled) {
        WorldCharacterQueries queries(*_impl, *c);
        c->grounded = CollideAndSlide(queries, c->motion).IsOnGround(position);
    }
}

}  // namespace engine
