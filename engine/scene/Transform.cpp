#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
Vector3 Mul(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
Vector3 Div(const Vector3& a, const Vector3& b) {
    auto safe = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return Vector3(safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z));
}
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* p = _owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? (parent->Rotation() * _localRotation).Normalized() : _localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* parent = Parent();
    _localRotation = parent ? (parent->Rotation().Inverse() * q).Normalized() : q.Normalized();
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Mul(parent->LossyScale(), _localScale) : _localScale;
}

Vector3 Transform::Forward() const { return Rotation() * Vector3::Forward(); }
Vector3 Transform::Right() const { return Rotation() * Vector3::Right(); }
Vector3 Transform::Up() const { return Rotation() * Vector3::Up(); }

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self) {
        SetPosition(Position() + Rotation() * delta);
    } else {
        SetPosition(Position() + delta);
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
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
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = Rotation() * Mul(LossyScale(), local) + Position();
    return p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Div(Rotation().Inverse() * (world - Position()), LossyScale());
}

Matrix4 Transform::LocalToWorld() const { return Matrix4::TRS(Position(), Rotation(), LossyScale()); }

}  // namespace engine
