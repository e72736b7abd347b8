/*
 * Keeps GL buffers for engine meshes, keyed by mesh address. Get returns the stored entry while
 * version and counts match; otherwise it interleaves the attributes into one vertex buffer,
 * records their layout in a vertex array and derives flags from the geometry, IsClosed among them.
 * Get also stamps the frame on each call, and Evict drops the entries that have gone too long
 * without one.
 */
#include "platform/sdl/GpuMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/Mesh.h"

namespace platform {

using engine::Vector3;

// Tells whether the surface is watertight: vertices at the same spot are welded, since seams in
// normals or uvs split them, and then each edge must be walked equally often in both directions.
bool GpuMeshCache::IsClosed(const engine::Mesh& mesh) {
    const auto& pos = mesh.Positions();
    const auto& idx = mesh.Indices();
    // Twelve indices make four triangles, a tetrahedron, the least that can enclose a volume.
    if (idx.size() < 12 || idx.size() % 3 != 0) return false;
    const Vector3 size = mesh.BoundsMax() - mesh.BoundsMin();
    // One step is a hundred-thousandth of the largest side, so coordinates reach about 100000 and
    // fit the 21 bits each gets in the key. The 1e-6 floor avoids dividing by zero when all points
    // coincide.
    const float quantum = std::max({size.x, size.y, size.z, 1e-6f}) * 1e-5f;
    std::unordered_map<uint64_t, uint32_t> ids;
    std::vector<uint32_t> weld(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        const Vector3 local = pos[i] - mesh.BoundsMin();
        auto q = [&](float v) { return static_cast<uint64_t>(std::clamp(std::lround(v / quantum), 0L, 0x1FFFFFL)); };
        const uint64_t key = q(local.x) | (q(local.y) << 21) | (q(local.z) << 42);
        // emplace keeps an existing id, so a repeated position gets the id of its first vertex.
        weld[i] = ids.emplace(key, static_cast<uint32_t>(ids.size())).first->second;
    }
    std::unordered_map<uint64_t, int> balance;  // +1 for a -> b, -1 for b -> a, keyed by the lower id first
    for (size_t t = 0; t < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            if (idx[t + k] >= pos.size() || idx[t + (k + 1) % 3] >= pos.size()) return false;
            const uint32_t a = weld[idx[t + k]], b = weld[idx[t + (k + 1) % 3]];
            // Welding can collapse an edge to a point, which borders nothing.
            if (a == b) continue;
            const uint64_t key = a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
            // An edge 3 to 7 adds 1 and its neighbour's 7 to 3 takes it away again. An open edge
            // stays at 1 or -1, and two triangles wound the same way along it leave 2 or -2.
            balance[key] += a < b ? 1 : -1;
        }
    }
    return std::all_of(balance.begin(), balance.end(), [](const auto& e) { return e.second == 0; });
}

GpuMesh& GpuMeshCache::Get(const engine::Mesh& mesh, uint64_t frame) {
    GpuMesh& g = _meshes[&mesh];
    g.lastFrame = frame;
    if (g.vao && g.version == mesh.Version() && g.vertexCount == mesh.Positions().size() &&
        g.indexCount == static_cast<GLsizei>(mesh.Indices().size())) {
        return g;
    }
    const auto& pos = mesh.Positions();
    const auto& nrm = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    const bool tangents = mesh.HasTangents(), skinned = mesh.IsSkinned();
    // Floats a vertex: position, normal, uv, then tangent, then four joint bytes (one float's
    // room) and four weights.
    const size_t stride = 8 + (tangents ? 4 : 0) + (skinned ? 5 : 0);
    std::vector<float> data(pos.size() * stride);
    for (size_t i = 0; i < pos.size(); ++i) {
        float* v = data.data() + i * stride;
        const Vector3 n = i < nrm.size() ? nrm[i] : Vector3{0, 1, 0};
        const engine::Vector2 uv = i < uvs.size() ? uvs[i] : engine::Vector2{0, 0};
        v[0] = pos[i].x, v[1] = pos[i].y, v[2] = pos[i].z, v[3] = n.x, v[4] = n.y, v[5] = n.z, v[6] = uv.x, v[7] = uv.y;
        size_t k = 8;
        if (tangents) {
            const engine::Vector4& t = mesh.Tangents()[i];
            v[k] = t.x, v[k + 1] = t.y, v[k + 2] = t.z, v[k + 3] = t.w;
            k += 4;
        }
        if (skinned) {
            // The four joint bytes are copied raw into one float's room; attribute 4 below reads
            // them as unsigned bytes, unnormalised, so the shader gets whole indices.
            std::memcpy(v + k, mesh.Joints()[i].data(), 4);
            const engine::Vector4& w = mesh.Weights()[i];
            v[k + 1] = w.x, v[k + 2] = w.y, v[k + 3] = w.z, v[k + 4] = w.w;
        }
    }
    if (!g.vao) {
        g.vao = GlVertexArray::Create();
        g.vbo = GlBuffer::Create();
        g.ibo = GlBuffer::Create();
    }
    glBindVertexArray(g.vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the bound vertex array, so the array has to be bound
    // first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(), GL_STATIC_DRAW);
    const auto bytes = static_cast<GLsizei>(stride * sizeof(float));
    auto at = [](size_t floats) { return reinterpret_cast<void*>(floats * sizeof(float)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, at(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes, at(3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, bytes, at(6));
    size_t k = 8;
    if (tangents) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, bytes, at(k));
        k += 4;
    } else {
        // A rebuild reuses the vertex array, which may still have this attribute enabled from an
        // earlier layout.
        glDisableVertexAttribArray(3);
    }
    if (skinned) {
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, bytes, at(k));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, bytes, at(k + 1));
    } else {
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
    }
    glBindVertexArray(0);
    g.tangents = tangents;
    g.skinned = skinned;
    // Rigid means each vertex follows its first joint alone, within a thousandth.
    g.rigid = skinned && std::all_of(mesh.Weights().begin(), mesh.Weights().end(), [](const engine::Vector4& w) { return w.x >= 0.999f; });
    g.version = mesh.Version();
    g.vertexCount = pos.size();
    g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    g.closed = IsClosed(mesh);
    return g;
}

void GpuMeshCache::Evict(uint64_t frame) {
    // The subtraction is unsigned, so `frame` must not be lower than a stamp given to Get. An
    // entry exactly EVICT_FRAMES old stays.
    std::erase_if(_meshes, [frame](const auto& entry) { return frame - entry.second.lastFrame > EVICT_FRAMES; });
}

}  // namespace platform
