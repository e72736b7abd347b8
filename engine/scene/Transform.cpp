/*
 * Turns local values into world ones and back without caching: each world read walks up the parent
 * chain, so its cost grows with depth. WorldPose does the walk. Position, rotation and scale reads
 * call it on the parent and add this transform's own step; the point conversions and the matrix
 * call it on this transform. World setters convert into the parent's space and write the local
 * fields, so what they store depends on the ancestors' pose at the time of the call.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
// A zero divisor gives 0 on that axis instead of infinity or NaN: (6, 5, 4) by (2, 0, 4) is (3, 0,
// 1).
Vector3 Div(const Vector3& a, const Vector3& b) {
    auto safe = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return Vector3(safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z));
}
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* p = _owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

// The world pose from the root down, in one pass: the definitions below (a child's position is
// its parent's TransformPoint of its local position, and so on) would climb the chain again for
// every level and every value. The same products in the same order: the same floats.
void Transform::WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    constexpr int MAX_CHAIN = 32;
    const Transform* chain[MAX_CHAIN];
    int count = 0;
    const Transform* above = this;
    while (above && count < MAX_CHAIN) {
        chain[count++] = above;
        above = above->Parent();
    }
    // With 40 levels, the nearest 32 fill the chain and the recursive call covers the other 8.
    if (above) {
        above->WorldPose(position, rotation, scale);  // deeper than the chain holds: the rest first
    } else {
        const Transform* root = chain[--count];
        position = root->_localPosition;
        rotation = root->_localRotation;
        scale = root->_localScale;
    }
    for (int i = count - 1; i >= 0; --i) {
        const Transform& t = *chain[i];
        // Position comes first: it needs the rotation and scale of the levels above, which the
        // next two lines overwrite. Parent at x = 10 with scale 2 and no rotation, local x = 3: 2
        // * 3 + 10 = 16.
        position = rotation * Mul(scale, t._localPosition) + position;
        rotation = (rotation * t._localRotation).Normalized();
        scale = Mul(scale, t._localScale);
    }
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    if (!parent) return _localPosition;
    Vector3 position, scale;
    Quaternion rotation;
    parent->WorldPose(position, rotation, scale);
    return rotation * Mul(scale, _localPosition) + position;
}

void Transform::SetPosition(const Vector3& p) {
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    if (!parent) return _localRotation;
    Vector3 position, scale;
    Quaternion rotation;
    parent->WorldPose(position, rotation, scale);
    return (rotation * _localRotation).Normalized();
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse has to stand on the left to cancel
    // it.
    _localRotation = parent ? (parent->Rotation().Inverse() * q).Normalized() : q.Normalized();
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    if (!parent) return _localScale;
    Vector3 position, scale;
    Quaternion rotation;
    parent->WorldPose(position, rotation, scale);
    return Mul(scale, _localScale);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3::Forward(); }
Vector3 Transform::Right() const { return Rotation() * Vector3::Right(); }
Vector3 Transform::Up() const { return Rotation() * Vector3::Up(); }

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self) {
        // The delta is turned but not scaled, so it counts in world units: under a parent of scale
        // 2, a delta of length 1 changes the local position by 0.5.
        SetPosition(Position() + Rotation() * delta);
    } else {
        SetPosition(Position() + delta);
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // On the right, the new turn is about the object's own axes; the world case puts it on the
        // left, about the world's.
        SetLocalRotation(_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 forward = worldTarget - Position();
    // Compares the squared distance: a target closer than 1e-6 gives no usable direction, and the
    // rotation stays as it was.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 position, scale;
    Quaternion rotation;
    WorldPose(position, rotation, scale);
    return rotation * Mul(scale, local) + position;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 position, scale;
    Quaternion rotation;
    WorldPose(position, rotation, scale);
    // Undoes TransformPoint's steps in reverse order: position, then rotation, then scale.
    return Div(rotation.Inverse() * (world - position), scale);
}

Matrix4 Transform::LocalToWorld() const {
    Vector3 position, scale;
    Quaternion rotation;
    WorldPose(position, rotation, scale);
    return Matrix4::TRS(position, rotation, scale);
}

}  // namespace engine
