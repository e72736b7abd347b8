#pragma once
// GL copies of the engine's meshes: uploaded when first drawn and again when the mesh changes.
// A copy no renderer drew for EVICT_FRAMES frames is freed: the level it belonged to is likely
// gone, and its mesh's address may belong to a new mesh by now.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/GlHandle.h"

namespace engine {
class Mesh;
}

namespace platform {

// Vertex attributes: 0 position, 1 normal, 2 uv, 3 tangent (meshes that have them), 4 joint
// indices and 5 joint weights (skinned meshes).
struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    GLsizei indexCount = 0;
    bool tangents = false, skinned = false;
    bool rigid = false;  // skinned with one joint a vertex: three joint rows a vertex to read, not twelve
    uint64_t version = 0;
    size_t vertexCount = 0;
    uint64_t lastFrame = 0;
    bool closed = false;  // watertight: only the faces towards a viewer can be nearest
};

class GpuMeshCache {
public:
    static constexpr uint64_t EVICT_FRAMES = 300;

    // The copy of `mesh` for frame `frame`, uploaded first when it is new or changed.
    GpuMesh& Get(const engine::Mesh& mesh, uint64_t frame);
    // Frees the copies last drawn more than EVICT_FRAMES before `frame`.
    void Evict(uint64_t frame);

    // Watertight when, with corners that share a position taken as one, every edge is walked
    // once each way. Seams of a uv sphere or the split corners of a box still count as closed.
    static bool IsClosed(const engine::Mesh& mesh);

private:
    std::unordered_map<const engine::Mesh*, GpuMesh> _meshes;
};

}  // namespace platform
