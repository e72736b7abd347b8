/*
 * Turns collider and character descriptions into Bullet shapes and bodies. The two checks return a
 * reason for refusal, or nothing when the description can be built. BuildShape depends on that
 * check having passed and fills the record's shape list, whose last entry is the root a body is
 * made from. Checking and building use the same scaling helpers, so the size that was checked is
 * the size that gets built.
 */
#include "engine/physics/ColliderRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine::physicsdetail {
namespace {

PhysVec3 Abs(const PhysVec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
PhysVec3 Scaled(const PhysVec3& v, const PhysVec3& scale) { return {v.x * scale.x, v.y * scale.y, v.z * scale.z}; }
// NaN and infinity fail as well, so a size that overflows once it is scaled is refused along with
// zero and negative ones.
bool Positive(const PhysVec3& v) { return IsFinite(v) && v.x > 0 && v.y > 0 && v.z > 0; }
bool Positive(float f) { return std::isfinite(f) && f > 0; }

ColliderRefusal Refuse(ColliderRefusal::Cause cause, std::string reason) { return ColliderRefusal{cause, std::move(reason)}; }

// A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
// gives 1.5. The scale must already be absolute.
float SphereRadius(const ShapeDesc& shape, const PhysVec3& scale) { return shape.radius * std::max({scale.x, scale.y, scale.z}); }
// The capsule stands along y, so only x and z widen it; the y scale goes to the height instead.
float CapsuleRadius(const ShapeDesc& shape, const PhysVec3& scale) { return shape.radius * std::max(scale.x, scale.z); }

}  // namespace

// The tests run in a fixed order and the first failure is the one reported, so a bad layer hides a
// bad shape.
std::optional<ColliderRefusal> CheckColliderDesc(const ColliderDesc& desc) {
    using Cause = ColliderRefusal::Cause;
    if (!ValidLayer(desc.layer)) return Refuse(Cause::Layer, "layer " + std::to_string(desc.layer) + " is outside 0..31");
    if (!IsFinite(desc.position) || !IsFinite(desc.rotation)) return Refuse(Cause::Pose, "the pose is not finite");
    const ShapeDesc& shape = desc.shape;
    // Only the size of a scale counts: -2 is treated as 2, and zero is refused just below.
    const PhysVec3 scale = Abs(desc.scale);
    if (!Positive(scale)) return Refuse(Cause::Scale, "the scale must be non-zero and finite on every axis");
    if (!IsFinite(Scaled(shape.center, scale))) return Refuse(Cause::Shape, "the shape's centre is not finite");

    switch (shape.kind) {
        case ShapeKind::Box:
            if (!Positive(Scaled(shape.halfExtents, scale))) return Refuse(Cause::Shape, "a box needs a size above zero on every axis");
            break;
        case ShapeKind::Sphere:
            if (!Positive(SphereRadius(shape, scale))) return Refuse(Cause::Shape, "a sphere needs a radius above zero");
            break;
        case ShapeKind::Capsule:
            // A height that is too short, or even negative, passes here, because BuildShape raises
            // it to the length of the two caps.
            if (!Positive(CapsuleRadius(shape, scale)) || !std::isfinite(shape.height * scale.y))
                return Refuse(Cause::Shape, "a capsule needs a radius above zero and a finite height");
            break;
        case ShapeKind::Mesh: {
            if (desc.bodyType == BodyType::Dynamic)
                return Refuse(Cause::Body, "a triangle mesh cannot be a dynamic body; use a static or kinematic one");
            if (shape.indices.empty() || shape.indices.size() % 3 != 0)
                return Refuse(Cause::Shape, "a mesh needs at least one triangle, three indices each (got " +
                                                std::to_string(shape.indices.size()) + " indices)");
            // BuildShape casts both counts to int for the backend. With this limit and the index
            // test below, each index fits an int too.
            if (shape.vertices.size() > static_cast<size_t>(INT32_MAX) || shape.indices.size() > static_cast<size_t>(INT32_MAX))
                return Refuse(Cause::Shape, "the mesh is too large");
            // Tests the same sum BuildShape stores, so an overflow caused by adding the centre or
            // by the scale is caught too.
            for (const PhysVec3& v : shape.vertices)
                if (!IsFinite(Scaled(v + shape.center, scale))) return Refuse(Cause::Shape, "the mesh has a vertex that is not finite");
            // The backend finds vertices through these indices, so one past the end would read
            // outside the array. With 4 vertices, 3 is the last index accepted; with none, the
            // first index is refused.
            for (uint32_t index : shape.indices)
                if (index >= shape.vertices.size())
                    return Refuse(Cause::Shape, "mesh index " + std::to_string(index) + " is past its " +
                                                    std::to_string(shape.vertices.size()) + " vertices");
            break;
        }
    }
    return std::nullopt;
}

std::optional<ColliderRefusal> CheckCharacterDesc(const CharacterDesc& desc) {
    using Cause = ColliderRefusal::Cause;
    if (!ValidLayer(desc.layer)) return Refuse(Cause::Layer, "layer " + std::to_string(desc.layer) + " is outside 0..31");
    // Characters have no scale to apply, so the radius is tested as given. As with capsules, the
    // height only has to be finite.
    if (!Positive(desc.radius) || !std::isfinite(desc.height))
        return Refuse(Cause::Shape, "a character needs a radius above zero and a finite height");
    if (!IsFinite(desc.position)) return Refuse(Cause::Pose, "the position is not finite");
    return std::nullopt;
}

void BuildShape(const ColliderDesc& desc, ColliderRecord& c) {
    const ShapeDesc& shape = desc.shape;
    const PhysVec3 scale = Abs(desc.scale);
    switch (shape.kind) {
        case ShapeKind::Box:
            c.shapes.push_back(std::make_unique<btBoxShape>(ToBt(Scaled(shape.halfExtents, scale))));
            break;
        case ShapeKind::Sphere:
            c.shapes.push_back(std::make_unique<btSphereShape>(SphereRadius(shape, scale)));
            break;
        case ShapeKind::Capsule: {
            const float radius = CapsuleRadius(shape, scale);
            float height = shape.height * scale.y;
            // The height includes both caps. Radius 0.5 and height 2 leave a straight part of 1;
            // height 0.6 is raised to 1, which leaves 0. Without this the straight part would be
            // negative.
            if (height < 2 * radius) {
                Log::Warning("capsule shorter than its caps; made a sphere of its radius", LOG_CONTEXT);
                height = 2 * radius;
            }
            c.shapes.push_back(std::make_unique<btCapsuleShape>(radius, height - 2 * radius));
            break;
        }
        case ShapeKind::Mesh: {
            // The backend keeps pointers into these two arrays instead of copying them. They live
            // in the record for that reason, and must not be resized once the shape exists.
            c.meshVertices.reserve(shape.vertices.size());
            for (const PhysVec3& v : shape.vertices) c.meshVertices.push_back(Scaled(v + shape.center, scale));
            c.meshIndices.assign(shape.indices.begin(), shape.indices.end());
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
            // Strides are in bytes: one triangle is three ints, one vertex is one PhysVec3.
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(c.meshVertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
            part.m_vertexStride = sizeof(PhysVec3);
            part.m_vertexType = PHY_FLOAT;
            c.meshData = std::make_unique<btTriangleIndexVertexArray>();
            c.meshData->addIndexedMesh(part, PHY_INTEGER);
            // The constructor builds its tree from the vertices at once, so the arrays and the
            // part must be complete before this line. The flag asks for quantized bounds in the
            // tree.
            c.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true));
            return;  // the centre is already in the vertices
        }
    }

    const PhysVec3 center = Scaled(shape.center, scale);
    // The backend centres its shapes on the body's origin, so an offset needs a compound around
    // the shape. The compound does not own its child, which stays in the list, and being pushed
    // last it becomes the root. A zero centre skips this extra layer.
    if (!(center == PhysVec3{})) {
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        btTransform local;
        local.setIdentity();
        local.setOrigin(ToBt(center));
        compound->addChildShape(local, c.shapes.back().get());
        c.shapes.push_back(std::move(compound));
    }
}

// Needs the body to exist already. The type and trigger bits are cleared and set afresh, so this
// can run again after either changes; the character bit is only added.
void SetBodyFlags(ColliderRecord& c) {
    btRigidBody& body = *c.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (c.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (c.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.isCharacter) flags |= btCollisionObject::CF_CHARACTER_OBJECT;
    body.setCollisionFlags(flags);
    // Kinematic bodies are posed from outside; they must never fall asleep under the solver.
    if (c.type == BodyType::Kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
}

// The body keeps a plain pointer to the shape, so the shape must outlive it. No motion state is
// given, which is why the pose goes in through the construction info.
std::unique_ptr<btRigidBody> MakeBody(btCollisionShape* shape, float mass, const btTransform& pose, float friction, float restitution) {
    btVector3 inertia(0, 0, 0);
    // Mass 0 is how the backend marks a body that forces do not move; its inertia stays zero and
    // the shape is not asked for one.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = friction;
    info.m_restitution = restitution;
    auto body = std::make_unique<btRigidBody>(info);
    // Spinning props do not need gyroscopic precession, and it costs every awake body.
    body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    return body;
}

}  // namespace engine::physicsdetail
