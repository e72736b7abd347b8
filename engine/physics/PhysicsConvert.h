#pragma once
// Between the engine's math types and the physics world's, which share their layout.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsMath.h"

namespace engine {

inline PhysVec3 ToPhys(const Vector3& v) { return PhysVec3{v.x, v.y, v.z}; }
inline PhysQuat ToPhys(const Quaternion& q) { return PhysQuat{q.x, q.y, q.z, q.w}; }
inline Vector3 ToVector3(const PhysVec3& v) { return Vector3(v.x, v.y, v.z); }
inline Quaternion ToQuaternion(const PhysQuat& q) { return Quaternion(q.x, q.y, q.z, q.w); }

}  // namespace engine
