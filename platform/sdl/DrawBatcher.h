#pragma once
// A kit-built level repeats a handful of pieces hundreds of times: the same floor tile, the same
// wall panel. Each draw of them costs the driver far more than its dozen triangles (on a software
// rasteriser, the frame's single thread binds, uploads and bins every one), so draws that differ
// only in where they stand, with the same submesh, material, shader and lights, go out as one
// instanced draw, their placements read per instance.
//
// The draws are added in the order they are to be drawn (opaque ones nearest first); a batch
// stands where its first draw stood and holds its draws in their order, so the depth test still
// turns away most hidden pixels before they are shaded. Blended and skinned draws are never
// merged. Once its lists have grown to the scene's size, a frame allocates nothing.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/GlHandle.h"
#include "platform/sdl/SceneDraw.h"

namespace platform {

struct DrawBatch {
    const SceneDraw* draw = nullptr;  // the first of its draws: mesh, material, textures, bounds for one
    int variant = 0;                  // the surface shader bits, shadows included, light counts not
    uint32_t lights = 0;              // bit i: the pass's local light i is used
    int firstInstance = -1;           // in the instance buffer; -1: a single draw, placed by its own matrix
    int instances = 1;
};

class DrawBatcher {
public:
    // Vertex attribute locations of the per-instance placement: the model matrix's four columns,
    // then the normal matrix's three (after the mesh's own 0-5, GpuMeshCache.h).
    static constexpr GLuint MODEL_ATTRIBUTE = 6;
    static constexpr GLuint NORMAL_ATTRIBUTE = 10;
    static constexpr int FLOATS = 16 + 9;

    void Begin();
    // `batchable`: false for what must be drawn on its own (blended, skinned).
    void Add(const SceneDraw& d, int variant, uint32_t lights, bool batchable);
    // Groups what was added and uploads the placements of the merged draws. The batches come in
    // the order of their first draws.
    const std::vector<DrawBatch>& Finish();

    // Draws the batch's submesh, once or once per instance, with the program in use.
    void Draw(const DrawBatch& batch);

private:
    // With the batch's mesh bound: points the instance attributes at its placements, and back.
    void BindInstances(const DrawBatch& batch);
    static void UnbindInstances();

    struct Entry {
        const SceneDraw* draw;
        int variant;
        uint32_t lights;
        bool batchable;
        bool merged;  // drawn as an instance of an earlier draw's batch
    };
    struct Run {
        int first, size;  // in _sorted
    };
    static bool SameBatch(const Entry& a, const Entry& b);
    static bool KeyLess(const Entry& a, const Entry& b);

    std::vector<Entry> _entries;
    std::vector<int> _sorted;     // entries by batch key, then by order
    std::vector<Run> _runs;      // the instanced batches' draws
    std::vector<int> _leadRun;   // per entry: the run it leads, or -1
    std::vector<DrawBatch> _batches;
    std::vector<float> _placements;
    GlBuffer _buffer;
    size_t _capacity = 0;  // floats the buffer holds
};

}  // namespace platform
