#include "platform/sdl/GpuMeshCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

namespace platform {

using engine::Vector3;

bool GpuMeshCache::IsClosed(const engine::Mesh& mesh) {
    const auto& pos = mesh.Positions();
    const auto& idx = mesh.Indices();
    if (idx.size() < 12 || idx.size() % 3 != 0) return false;
    const Vector3 size = mesh.BoundsMax() - mesh.BoundsMin();
    const float quantum = std::max({size.x, size.y, size.z, 1e-6f}) * 1e-5f;
    std::unordered_map<uint64_t, uint32_t> ids;
    std::vector<uint32_t> weld(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        const Vector3 local = pos[i] - mesh.BoundsMin();
        auto q = [&](float v) { return static_cast<uint64_t>(std::clamp(std::lround(v / quantum), 0L, 0x1FFFFFL)); };
        const uint64_t key = q(local.x) | (q(local.y) << 21) | (q(local.z) << 42);
        weld[i] = ids.emplace(key, static_cast<uint32_t>(ids.size())).first->second;
    }
    std::unordered_map<uint64_t, int> balance;  // +1 for a -> b, -1 for b -> a, keyed by the lower id first
    for (size_t t = 0; t < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            if (idx[t + k] >= pos.size() || idx[t + (k + 1) % 3] >= pos.size()) return false;
            const uint32_t a = weld[idx[t + k]], b = weld[idx[t + (k + 1) % 3]];
            if (a == b) continue;
            const uint64_t key = a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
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
    std::vector<float> data;
    data.reserve(pos.size() * 8);
    for (size_t i = 0; i < pos.size(); ++i) {
        const Vector3 n = i < nrm.size() ? nrm[i] : Vector3{0, 1, 0};
        const engine::Vector2 uv = i < uvs.size() ? uvs[i] : engine::Vector2{0, 0};
        data.insert(data.end(), {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    if (!g.vao) {
        g.vao = GlVertexArray::Create();
        g.vbo = GlBuffer::Create();
        g.ibo = GlBuffer::Create();
    }
    glBindVertexArray(g.vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.version = mesh.Version();
    g.vertexCount = pos.size();
    g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    g.closed = IsClosed(mesh);
    return g;
}

void GpuMeshCache::Evict(uint64_t frame) {
    std::erase_if(_meshes, [frame](const auto& entry) { return frame - entry.second.lastFrame > EVICT_FRAMES; });
}

}  // namespace platform
