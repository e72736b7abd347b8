/*
 * Keeps a scene component and its counterpart in the physics world in step. Register stores the id
 * that Create returns; derived classes supply the Shape or replace Create outright. An _id of
 * INVALID_COLLIDER means the world holds nothing for this component, whether not yet made, refused
 * or removed. Disabling only switches the counterpart off, while Unregister removes it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

std::string Show(const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "[%g, %g, %g]", v.x, v.y, v.z);
    return text;
}

}  // namespace

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("layer", &Collider::layer).Field("center", &Collider::center);
    // A collider the world refuses would quietly take part in nothing: a designer's mistake
    // that is found at start-up instead of in play.
    t.Check([](const Collider& c) -> std::optional<ContentProblem> {
        // Checked before Refusal, because Describe clamps the layer and would hide a bad one.
        if (c.layer < 0 || c.layer >= LAYER_COUNT) return ContentProblem{"layer", "layer must be from 0 to 31"};
        const std::optional<ColliderRefusal> refusal = c.Refusal();
        if (!refusal) return std::nullopt;
        switch (refusal->cause) {
            case ColliderRefusal::Cause::Scale:
                return ContentProblem{{}, "the object's scale " + Show(c.GetTransform().LossyScale()) + " leaves it without volume"};
            case ColliderRefusal::Cause::Shape: return ContentProblem{c.ShapeField(), refusal->reason};
            default: return ContentProblem{{}, refusal->reason};
        }
    });
}

// Does nothing more after OnDestroyed, which has already cleared _id.
Collider::~Collider() { Unregister(); }

Rigidbody* Collider::AttachedBody() const { return Object().GetComponent<Rigidbody>(); }

ColliderDesc Collider::Describe() const {
    ColliderDesc d;
    d.shape = Shape();
    d.position = ToPhys(GetTransform().Position());
    d.rotation = ToPhys(GetTransform().Rotation());
    d.scale = ToPhys(GetTransform().LossyScale());
    d.isTrigger = isTrigger;
    d.layer = std::clamp(layer, 0, LAYER_COUNT - 1);
    d.userData = const_cast<Collider*>(this);
    // Without a Rigidbody the description keeps its default body type and mass.
    if (Rigidbody* body = AttachedBody()) {
        d.bodyType = body->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
        d.mass = body->mass;
    }
    // A triangle soup has no inside to give a body mass: a mesh under a body moves kinematically.
    if (d.shape.kind == ShapeKind::Mesh && d.bodyType == BodyType::Dynamic) d.bodyType = BodyType::Kinematic;
    return d;
}

std::optional<ColliderRefusal> Collider::Refusal() const { return PhysicsWorld::CheckCollider(Describe()); }

ColliderId Collider::Create(PhysicsWorld& world) {
    const ColliderDesc d = Describe();
    const ColliderId id = world.AddCollider(d);
    // Describe has already turned meshes kinematic, so they do not get here even under a dynamic
    // body.
    if (id != INVALID_COLLIDER && d.bodyType == BodyType::Dynamic) world.SetUseGravity(id, AttachedBody()->useGravity);
    return id;
}

void Collider::Register(PhysicsSystem& system) {
    _id = Create(system.WorldRef());
    if (_id != INVALID_COLLIDER) system.Add(this);
}

void Collider::Unregister() {
    if (_id == INVALID_COLLIDER) return;
    PhysicsSystem& system = PhysicsSystem::Get();
    system.Remove(this);
    system.WorldRef().RemoveCollider(_id);
    // Cleared last, since the calls above need the id; a second Unregister then returns at once.
    _id = INVALID_COLLIDER;
}

// Also tries again for a collider the world refused earlier, since its id is still invalid.
void Collider::OnEnabled() {
    PhysicsSystem& system = PhysicsSystem::Get();
    if (_id == INVALID_COLLIDER) {
        Register(system);
    } else {
        system.WorldRef().SetPose(_id, ToPhys(GetTransform().Position()), ToPhys(GetTransform().Rotation()));
        system.WorldRef().SetEnabled(_id, true);
    }
}

void Collider::OnDisabled() {
    if (_id != INVALID_COLLIDER) PhysicsSystem::Get().WorldRef().SetEnabled(_id, false);
}

void Collider::OnDestroyed() { Unregister(); }

void Collider::SetIsTrigger(bool trigger) {
    isTrigger = trigger;
    if (_id != INVALID_COLLIDER) PhysicsSystem::Get().WorldRef().SetTrigger(_id, trigger);
}

void Collider::SetLayer(int newLayer) {
    // The field takes the clamped value too: 40 is stored as 31, -1 as 0.
    layer = std::clamp(newLayer, 0, LAYER_COUNT - 1);
    if (_id != INVALID_COLLIDER) PhysicsSystem::Get().WorldRef().SetLayer(_id, layer);
}

// Rebuilds the counterpart from the current fields, for edits such as a new size or center that
// have no setter here. The id comes from a fresh Create, so a copy of the old one must not be
// kept.
void Collider::Refresh() {
    PhysicsSystem& system = PhysicsSystem::Get();
    bool enabled = true;
    if (_id != INVALID_COLLIDER) {
        // Must be read before Unregister clears the id. It is restored at the end, so refreshing a
        // disabled collider does not switch it on.
        enabled = system.WorldRef().IsEnabled(_id);
        Unregister();
    } else if (!IsActiveAndEnabled()) {
        return;  // made when it is enabled
    }
    // A shape refused before may be fine now; one that was fine may be refused now.
    Register(system);
    if (_id != INVALID_COLLIDER && !enabled) system.WorldRef().SetEnabled(_id, false);
}

}  // namespace engine
