#pragma once
// The culling arithmetic of the 3D view, in world space: what a camera or the shadow map can
// see, and which lights reach a mesh. No GL here, so it is tried without a window.
#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"

namespace platform {

// The six planes (a, b, c, d with a*x + b*y + c*z + d >= 0 inside) of a view-projection.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const engine::Matrix4& viewProj);
    // False only when the box lies wholly outside one plane: a box near a corner may pass
    // though it is out of view, which costs a draw, never a missing mesh.
    bool Overlaps(const engine::Vector3& lo, const engine::Vector3& hi) const;
};

// The world-space box around local box [lo, hi] moved by `model`.
void WorldBounds(const engine::Matrix4& model, const engine::Vector3& lo, const engine::Vector3& hi, engine::Vector3& outLo,
                 engine::Vector3& outHi);

bool SphereTouchesBox(const engine::Vector3& centre, float radius, const engine::Vector3& lo, const engine::Vector3& hi);

}  // namespace platform
