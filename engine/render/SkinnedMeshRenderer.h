#pragma once
// A mesh renderer whose vertices follow joints: each vertex is moved by up to four joint
// matrices (joint's world transform times its inverse bind matrix), on the GPU.
//
// Made by Model for a skinned node; the renderer ignores the object's own transform, as model
// files ask, and bounds the mesh for culling by each joint's box of the vertices it moves,
// posed with the joint, so the box follows a character that runs or falls over.
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/math/Matrix4.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class SceneObject;

class SkinnedMeshRenderer : public MeshRenderer {
public:
    // The joints' objects, in the mesh's joint order; their inverse bind matrices; the box of
    // the vertices each moves in its bind space (hasBounds false: it moves none).
    std::vector<Ref<SceneObject>> bones;
    std::vector<Matrix4> bindposes;
    std::vector<Vector3> boundsMin, boundsMax;
    std::vector<bool> hasBounds;

    size_t JointCount() const { return bones.size(); }
    // Appends three rows (12 floats, row-major 3 x 4) per joint to `palette` and gives the
    // world box of the posed mesh. A joint whose object is gone stays where this object is.
    void ComputeSkin(std::vector<float>& palette, Vector3& worldMin, Vector3& worldMax) const;
};

}  // namespace engine
