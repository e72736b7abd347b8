/*
 * Turns matrices into frustum planes and world boxes, and tests boxes against planes and spheres
 * for culling and light selection.
 */
#include "platform/sdl/SceneGeometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

using engine::Matrix4;
using engine::Vector3;

// Clip space keeps -w <= x <= w, so row 3 plus or minus row i gives a pair of planes. They are not
// normalised, as the sign alone is tested.
Frustum::Frustum(const Matrix4& m) {
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            planes[i * 2][k] = m(3, k) + m(i, k);
            planes[i * 2 + 1][k] = m(3, k) - m(i, k);
        }
    }
}

bool Frustum::Overlaps(const Vector3& lo, const Vector3& hi) const {
    for (const auto& p : planes) {
        // The box's corner furthest along the plane's normal.
        const float x = p[0] >= 0 ? hi.x : lo.x, y = p[1] >= 0 ? hi.y : lo.y, z = p[2] >= 0 ? hi.z : lo.z;
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
    }
    return true;
}

void WorldBounds(const Matrix4& m, const Vector3& lo, const Vector3& hi, Vector3& outLo, Vector3& outHi) {
    // Absolute matrix entries turn the half extents: (2, 1, 0) rotated 90 degrees about z becomes
    // (1, 2, 0).
    const Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    const Vector3 wc = m.MultiplyPoint(c);
    const Vector3 we{std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                     std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                     std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
    outLo = wc - we;
    outHi = wc + we;
}

bool SphereTouchesBox(const Vector3& centre, float radius, const Vector3& lo, const Vector3& hi) {
    // Zero when the centre lies between both sides; from x = 3 to a box over 0..1 it is 2.
    const float dx = std::max({lo.x - centre.x, 0.0f, centre.x - hi.x});
    const float dy = std::max({lo.y - centre.y, 0.0f, centre.y - hi.y});
    const float dz = std::max({lo.z - centre.z, 0.0f, centre.z - hi.z});
    return dx * dx + dy * dy + dz * dz <= radius * radius;
}

}  // namespace platform
