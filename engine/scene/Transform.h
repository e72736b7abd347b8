/*
 * Keeps a scene object's pose as three local values and works out world values from them and the
 * ancestors' on demand. Since no world value is stored, a setter has nothing to invalidate: a
 * change to a parent shows in its descendants at their next read. The parent link is not kept here
 * but asked of the owning object, so the two cannot disagree about the hierarchy.
 */
#pragma once
// Position, rotation and scale of a scene object, local to its parent.
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *_owner; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    // Brought to unit length here because WorldPose and Rotation() hand out a root's value as it
    // is stored.
    void SetLocalRotation(const Quaternion& q) { _localRotation = q.Normalized(); }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s) { _localScale = s; }

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    // Product of the scales up the chain (exact without rotated, non-uniform parents).
    Vector3 LossyScale() const;

    // Euler angles in degrees, each read back in [0, 360).
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up()) { LookAt(target.Position(), worldUp); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Applies rotation only: position and scale play no part, so a direction keeps its length,
    // unlike an offset taken through TransformPoint.
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Rotation().Inverse() * world; }

    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const { return LocalToWorld().Inverse(); }

private:
    // Position(), Rotation() and LossyScale() of this transform at once.
    void WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;

    // Not owned, and never null: it is set from a reference and not changed afterwards.
    SceneObject* _owner;
    Vector3 _localPosition{};
    Quaternion _localRotation{};
    // Starts at 1 rather than 0: scales multiply down the chain, and a zero would collapse all
    // descendants onto this position.
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
