/*
 * Turns the current pose of the joints into the matrices that move the vertices, and into a world
 * box around the result. One pass over the joints does both, so the box and the palette come from
 * the same pose.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void SkinnedMeshRenderer::ComputeSkin(std::vector<float>& palette, Vector3& worldMin, Vector3& worldMax) const {
    const Matrix4 self = GetTransform().LocalToWorld();
    bool any = false;
    for (size_t j = 0; j < bones.size(); ++j) {
        const SceneObject* bone = bones[j].Get();
        const Matrix4 world = bone ? bone->GetTransform().LocalToWorld() : self;
        // The bind pose acts first, taking a vertex into joint space; a joint without one uses its
        // world matrix alone.
        const Matrix4 m = j < bindposes.size() ? world * bindposes[j] : world;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) palette.push_back(m(r, c));
        // Skipped only after the rows are pushed, so that joint j's rows keep their place in the
        // palette.
        if (j >= hasBounds.size() || !hasBounds[j]) continue;
        // The joint's box moved by its world matrix: centre moved, extents by |rotation*scale|.
        const Vector3 centre = (boundsMin[j] + boundsMax[j]) * 0.5f, half = (boundsMax[j] - boundsMin[j]) * 0.5f;
        const Vector3 wc = world.MultiplyPoint(centre);
        // Absolute values keep the extents positive: a quarter turn about z makes half (2, 1, 0)
        // into (1, 2, 0).
        const Vector3 we{std::fabs(world(0, 0)) * half.x + std::fabs(world(0, 1)) * half.y + std::fabs(world(0, 2)) * half.z,
                         std::fabs(world(1, 0)) * half.x + std::fabs(world(1, 1)) * half.y + std::fabs(world(1, 2)) * half.z,
                         std::fabs(world(2, 0)) * half.x + std::fabs(world(2, 1)) * half.y + std::fabs(world(2, 2)) * half.z};
        if (!any) {
            worldMin = wc - we;
            worldMax = wc + we;
            any = true;
        } else {
            worldMin = Vector3::Min(worldMin, wc - we);
            worldMax = Vector3::Max(worldMax, wc + we);
        }
    }
    // With no boxes at all, the bounds shrink to this object's position.
    if (!any) worldMin = worldMax = self.GetPosition();
}

}  // namespace engine
