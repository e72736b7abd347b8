#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {
PhysVec3 P(const Vector3& v) { return PhysVec3{v.x, v.y, v.z}; }
Vector3 V(const PhysVec3& v) { return Vector3(v.x, v.y, v.z); }
PhysQuat P(const Quaternion& q) { return PhysQuat{q.x, q.y, q.z, q.w}; }
Quaternion Q(const PhysQuat& q) { return Quaternion(q.x, q.y, q.z, q.w); }

void WithCenter(ShapeDesc& shape, const Vector3& center) { shape.center = P(center); }
}  // namespace

// ---- Collider ----

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("layer", &Collider::layer).Field("center", &Collider::center);
}

Rigidbody* Collider::AttachedBody() const { return Object().GetComponent<Rigidbody>(); }

ColliderId Collider::Create(PhysicsWorld& world) {
    ColliderDesc d;
    d.shape = Shape();
    d.position = P(GetTransform().Position());
    d.rotation = P(GetTransform().Rotation());
    d.scale = P(GetTransform().LossyScale());
    d.isTrigger = isTrigger;
    d.layer = std::clamp(layer, 0, LAYER_COUNT - 1);
    d.userData = this;
    if (Rigidbody* body = AttachedBody()) {
        d.bodyType = body->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
        d.mass = body->mass;
    }
    if (d.shape.kind == ShapeKind::Mesh && d.bodyType == BodyType::Dynamic) d.bodyType = BodyType::Kinematic;
    ColliderId id = world.AddCollider(d);
    if (d.bodyType == BodyType::Dynamic) world.SetUseGravity(id, AttachedBody()->useGravity);
    return id;
}

void Collider::OnEnabled() {
    PhysicsSystem& system = PhysicsSystem::Get();
    if (_id == INVALID_COLLIDER) {
        _id = Create(system.WorldRef());
        system.Add(this);
    } else {
        system.WorldRef().SetPose(_id, P(GetTransform().Position()), P(GetTransform().Rotation()));
        system.WorldRef().SetEnabled(_id, true);
    }
}

void Collider::OnDisabled() {
    if (_id != INVALID_COLLIDER) PhysicsSystem::Get().WorldRef().SetEnabled(_id, false);
}

void Collider::OnDestroyed() {
    if (_id != INVALID_COLLIDER) {
        PhysicsSystem::Get().Remove(this);
        PhysicsSystem::Get().WorldRef().RemoveCollider(_id);
        _id = INVALID_COLLIDER;
    }
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger = trigger;
    if (_id != INVALID_COLLIDER) PhysicsSystem::Get().WorldRef().SetTrigger(_id, trigger);
}

void Collider::SetLayer(int newLayer) {
    layer = std::clamp(newLayer, 0, LAYER_COUNT - 1);
    if (_id != INVALID_COLLIDER) PhysicsSystem::Get().WorldRef().SetLayer(_id, layer);
}

void Collider::Refresh() {
    if (_id == INVALID_COLLIDER) return;
    PhysicsSystem& system = PhysicsSystem::Get();
    bool enabled = system.WorldRef().IsEnabled(_id);
    system.Remove(this);
    system.WorldRef().RemoveCollider(_id);
    _id = Create(system.WorldRef());
    system.Add(this);
    system.WorldRef().SetEnabled(_id, enabled);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Inherit<Collider>().Field("size", &BoxCollider::size); }
ShapeDesc BoxCollider::Shape() const {
    ShapeDesc s = ShapeDesc::Box(PhysVec3{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f});
    WithCenter(s, center);
    return s;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) { t.Inherit<Collider>().Field("radius", &SphereCollider::radius); }
ShapeDesc SphereCollider::Shape() const {
    ShapeDesc s = ShapeDesc::Sphere(radius);
    WithCenter(s, center);
    return s;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}
ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc s = ShapeDesc::Capsule(radius, std::max(height, 2.0f * radius));
    WithCenter(s, center);
    return s;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Inherit<Collider>().Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}
ShapeDesc MeshCollider::Shape() const {
    std::vector<PhysVec3> v;
    v.reserve(vertices.size());
    for (const Vector3& p : vertices) v.push_back(P(p));
    std::vector<uint32_t> idx;
    for (int i : indices)
        if (i >= 0 && static_cast<size_t>(i) < vertices.size()) idx.push_back(static_cast<uint32_t>(i));
    idx.resize(idx.size() / 3 * 3);
    ShapeDesc s = ShapeDesc::Mesh(std::move(v), std::move(idx));
    WithCenter(s, center);
    return s;
}

// ---- Rigidbody ----

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic).Field("useGravity", &Rigidbody::useGravity).Field("mass", &Rigidbody::mass);
}

void Rigidbody::OnEnabled() {
    // Colliders made before the body learn that they move now.
    for (Collider* c : Object().GetComponents<Collider>()) c->Refresh();
}

namespace {
ColliderId BodyCollider(const Rigidbody& body) {
    for (Collider* c : body.Object().GetComponents<Collider>())
        if (c->Id() != INVALID_COLLIDER) return c->Id();
    return INVALID_COLLIDER;
}
}  // namespace

Vector3 Rigidbody::Velocity() const {
    ColliderId id = BodyCollider(*this);
    return id ? V(PhysicsSystem::Get().WorldRef().GetVelocity(id)) : Vector3{};
}
void Rigidbody::SetVelocity(const Vector3& v) {
    if (ColliderId id = BodyCollider(*this)) PhysicsSystem::Get().WorldRef().SetVelocity(id, P(v));
}
void Rigidbody::AddForce(const Vector3& force) {
    if (ColliderId id = BodyCollider(*this)) PhysicsSystem::Get().WorldRef().AddForce(id, P(force));
}
void Rigidbody::AddImpulse(const Vector3& impulse) {
    if (ColliderId id = BodyCollider(*this)) PhysicsSystem::Get().WorldRef().AddImpulse(id, P(impulse));
}

// ---- CharacterMover ----

void CharacterMover::Reflect(TypeBuilder<CharacterMover>& t) {
    t.Inherit<Collider>()
        .Field("radius", &CharacterMover::radius)
        .Field("height", &CharacterMover::height)
        .Field("stepOffset", &CharacterMover::stepOffset)
        .Field("slopeLimit", &CharacterMover::slopeLimit)
        .Field("skinWidth", &CharacterMover::skinWidth);
}

ShapeDesc CharacterMover::Shape() const { return ShapeDesc::Capsule(radius, height); }

ColliderId CharacterMover::Create(PhysicsWorld& world) {
    CharacterDesc d;
    d.radius = radius;
    d.height = std::max(height, 2.0f * radius);
    d.stepOffset = stepOffset;
    d.slopeLimit = slopeLimit;
    d.skinWidth = skinWidth;
    d.layer = std::clamp(layer, 0, LAYER_COUNT - 1);
    d.position = P(GetTransform().Position() + center);
    d.userData = this;
    return world.AddCharacter(d);
}

MoveResult CharacterMover::Move(const Vector3& displacement) {
    if (_id == INVALID_COLLIDER || !IsActiveAndEnabled()) return {};
    PhysicsWorld& world = PhysicsSystem::Get().WorldRef();
    // The object may have been moved by other code since the last move.
    PhysVec3 expected = P(GetTransform().Position() + center);
    if (world.GetPose(_id).position != expected) world.SetCharacterPosition(_id, expected);
    MoveResult r = world.MoveCharacter(_id, P(displacement));
    GetTransform().SetPosition(V(r.position) - center);
    float dt = Time::DeltaTime();
    _velocity = dt > 0.0f ? V(r.moved) / dt : Vector3{};
    return r;
}

bool CharacterMover::MovedExternally() const {
    if (_id == INVALID_COLLIDER) return false;
    return PhysicsSystem::Get().WorldRef().GetPose(_id).position != P(GetTransform().Position() + center);
}

bool CharacterMover::IsGrounded() const {
    return _id != INVALID_COLLIDER && PhysicsSystem::Get().WorldRef().IsGrounded(_id);
}

void CharacterMover::Teleport(const Vector3& position) {
    GetTransform().SetPosition(position);
    if (_id != INVALID_COLLIDER) PhysicsSystem::Get().WorldRef().SetCharacterPosition(_id, P(position + center));
}

// ---- Physics ----

PhysicsWorld& Physics::World() { return PhysicsSystem::Get().WorldRef(); }

Collider* Physics::FromId(ColliderId id) { return PhysicsSystem::Get().Find(id); }

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::vector<RaycastHit>& out,
                        uint32_t layerMask, bool hitTriggers) {
    thread_local std::vector<RayHit> hits;
    World().RaycastAll(P(origin), P(direction), maxDistance, layerMask, hits, hitTriggers);
    out.clear();
    for (const RayHit& h : hits) {
        if (Collider* c = FromId(h.collider)) out.push_back(RaycastHit{c, V(h.point), V(h.normal), h.distance});
    }
    return static_cast<int>(out.size());
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& out, uint32_t layerMask,
                      bool hitTriggers) {
    RayHit h;
    if (!World().Raycast(P(origin), P(direction), maxDistance, layerMask, h, hitTriggers)) return false;
    Collider* c = FromId(h.collider);
    if (!c) return false;
    out = RaycastHit{c, V(h.point), V(h.normal), h.distance};
    return true;
}

// ---- PhysicsSystem ----

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem* system = [] {
        auto* s = new PhysicsSystem();
        World::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

PhysicsSystem::PhysicsSystem() : _world(std::make_unique<PhysicsWorld>()) {}

void PhysicsSystem::Add(Collider* c) {
    _colliders[c->Id()] = Ref<Collider>(c);
    _order.push_back(c);
}

void PhysicsSystem::Remove(Collider* c) {
    _colliders.erase(c->Id());
    std::erase(_order, c);
}

Collider* PhysicsSystem::Find(ColliderId id) const {
    auto it = _colliders.find(id);
    return it == _colliders.end() ? nullptr : it->second.Get();
}

void PhysicsSystem::OnFixedStep(float step) {
    PhysicsWorld& world = *_world;
    // Static and kinematic colliders follow their transforms.
    for (Collider* c : _order) {
        if (!c->IsActiveAndEnabled() || dynamic_cast<CharacterMover*>(c)) continue;
        if (world.GetBodyType(c->Id()) == BodyType::Dynamic) continue;
        PhysVec3 p = P(c->GetTransform().Position());
        PhysQuat q = P(c->GetTransform().Rotation());
        PhysPose now = world.GetPose(c->Id());
        if (now.position != p || now.rotation.x != q.x || now.rotation.y != q.y || now.rotation.z != q.z || now.rotation.w != q.w)
            world.SetPose(c->Id(), p, q);
    }
    world.Step(step);
    for (Collider* c : _order) {
        if (!c->IsActiveAndEnabled() || world.GetBodyType(c->Id()) != BodyType::Dynamic) continue;
        PhysPose pose = world.GetPose(c->Id());
        c->GetTransform().SetPosition(V(pose.position));
        c->GetTransform().SetRotation(Q(pose.rotation));
    }
    _events = world.Events();
    for (const TriggerEvent& e : _events) Deliver(e);
}

void PhysicsSystem::Deliver(const TriggerEvent& e) {
    Collider* trigger = Find(e.trigger);
    Collider* other = Find(e.other);
    if (!trigger || !other) return;
    Ref<Collider> triggerRef(trigger), otherRef(other);
    auto send = [&](SceneObject& to, Collider& with) {
        _receivers.clear();
        to.GetComponents(_receivers);
        for (Behaviour* b : _receivers) {
            if (!b->IsActiveAndEnabled()) continue;
            if (e.type == TriggerEvent::Enter) {
                World::Guard(*b, "OnBodyEnter", [&] { b->OnBodyEnter(with); });
            } else {
                World::Guard(*b, "OnBodyExit", [&] { b->OnBodyExit(with); });
            }
        }
    };
    send(trigger->Object(), *other);
    if (triggerRef && otherRef && &other->Object() != &trigger->Object()) send(other->Object(), *trigger);
}

void PhysicsSystem::OnWorldReset() {
    for (Collider* c : _order) c->_id = INVALID_COLLIDER;  // their handles belong to the old world
    _colliders.clear();
    _order.clear();
    _world = std::make_unique<PhysicsWorld>();
}

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<Rigidbody>("Rigidbody");
    r.Register<CharacterMover>("CharacterMover");
}

}  // namespace engine
