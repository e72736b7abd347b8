#pragma once
// Inside the physics world: what it keeps for each collider, and the conversions between our
// value types and the backend's. Included only by the physics module's own sources, so the
// backend's headers stay out of everything else.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/CollideAndSlide.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physicsdetail {

inline constexpr const char* LOG_CONTEXT = "PhysicsWorld";

inline btVector3 ToBt(const PhysVec3& v) { return {v.x, v.y, v.z}; }
inline PhysVec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const PhysQuat& q) { return {q.x, q.y, q.z, q.w}; }
inline PhysQuat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline btTransform MakeTransform(const PhysVec3& position, const PhysQuat& rotation) {
    return btTransform(ToBt(Normalize(rotation)), ToBt(position));
}

inline bool ValidLayer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

inline std::string IdText(ColliderId id) { return std::to_string(id); }

// One collider as the world holds it: its flags, its backend body and shapes, and the state the
// trigger pass and character moves keep between steps.
struct ColliderRecord {
    ColliderId id = INVALID_COLLIDER;
    BodyType type = BodyType::Static;
    bool enabled = true;
    bool isTrigger = false;
    bool isCharacter = false;
    bool useGravity = true;
    int layer = 0;
    void* userData = nullptr;

    // Declared in the order they depend on each other, so they are destroyed in reverse:
    // the body uses the shapes, a mesh shape uses the mesh data, which points into the arrays.
    std::vector<PhysVec3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    // The shape tree: the root (handed to the body) is the last entry.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btRigidBody> body;

    // Triggers: the colliders found inside on the last Step, sorted.
    std::vector<ColliderId> occupants;
    // The step at whose end this collider was last moved, enabled or re-layered. Pairs of
    // colliders that both stayed put keep last step's overlap without a new test.
    uint64_t changedAt = 0;
    uint64_t visitMark = 0;  // the trigger pass's "seen by this trigger's query" stamp
    btTransform lastPose = btTransform::getIdentity();  // dynamic bodies: where the last step left them

    // Characters.
    btConvexShape* capsule = nullptr;
    CharacterMotion motion;
    bool grounded = false;
    // Settled on the ground by its last move: where, and the change grid's count just after.
    bool resting = false;
    PhysVec3 restPosition{};
    uint64_t restStamp = 0;

    btCollisionShape* Shape() const { return shapes.empty() ? nullptr : shapes.back().get(); }
};

inline ColliderRecord* RecordOf(const btCollisionObject* object) {
    return object ? static_cast<ColliderRecord*>(object->getUserPointer()) : nullptr;
}

inline ColliderRecord* RecordOf(const btBroadphaseProxy* proxy) {
    return proxy ? RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

// What AddCollider and AddCharacter refuse, with the reason they log.
std::optional<ColliderRefusal> CheckColliderDesc(const ColliderDesc& desc);
std::optional<ColliderRefusal> CheckCharacterDesc(const CharacterDesc& desc);

// Builds the collision shape tree of a description that CheckColliderDesc accepted.
void BuildShape(const ColliderDesc& desc, ColliderRecord& c);
void SetBodyFlags(ColliderRecord& c);
std::unique_ptr<btRigidBody> MakeBody(btCollisionShape* shape, float mass, const btTransform& pose, float friction, float restitution);

}  // namespace engine::physicsdetail
