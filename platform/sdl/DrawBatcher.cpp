/*
 * Collects the draws of a pass, finds those that share a key and sends each such group as one
 * instanced draw. Begin empties the lists, Add records the draws, Finish sorts, groups and
 * uploads, and Draw issues one batch at a time. An instanced batch reads the buffer the latest
 * Finish filled, so Finish must come before Draw. Entries and batches hold pointers to the
 * SceneDraw objects, which must stay alive and unmoved until the last Draw.
 */
#include "platform/sdl/DrawBatcher.h"

#include <algorithm>
#include <tuple>

#include "platform/sdl/GpuMeshCache.h"

namespace platform {

void DrawBatcher::Begin() {
    _entries.clear();
    _batches.clear();
}

void DrawBatcher::Add(const SceneDraw& d, int variant, uint32_t lights, bool batchable) {
    _entries.push_back(Entry{&d, variant, lights, batchable, false});
}

// Compares whatever draws must share to be merged; the model matrix is left out because it goes
// per instance. The order itself has no meaning, it only brings equal keys together.
bool DrawBatcher::KeyLess(const Entry& a, const Entry& b) {
    const SceneDraw& x = *a.draw;
    const SceneDraw& y = *b.draw;
    return std::tie(x.mesh, x.firstIndex, x.indexCount, x.material, a.variant, a.lights, x.doubleSided, x.probe) <
           std::tie(y.mesh, y.firstIndex, y.indexCount, y.material, b.variant, b.lights, y.doubleSided, y.probe);
}

bool DrawBatcher::SameBatch(const Entry& a, const Entry& b) { return !KeyLess(a, b) && !KeyLess(b, a); }

const std::vector<DrawBatch>& DrawBatcher::Finish() {
    const int count = static_cast<int>(_entries.size());
    _sorted.clear();
    for (int i = 0; i < count; ++i) {
        if (_entries[static_cast<size_t>(i)].batchable) _sorted.push_back(i);
    }
    // Equal keys fall back to the order of adding. std::sort is not stable, and without this the
    // first index of a run might not be its earliest draw.
    std::sort(_sorted.begin(), _sorted.end(), [&](int a, int b) {
        const Entry& x = _entries[static_cast<size_t>(a)];
        const Entry& y = _entries[static_cast<size_t>(b)];
        if (KeyLess(x, y)) return true;
        if (KeyLess(y, x)) return false;
        return a < b;
    });

    // Runs of equal keys of two or more become instanced batches, led by their first draw.
    _leadRun.assign(static_cast<size_t>(count), -1);
    _runs.clear();
    // Say draws 0, 2 and 3 share key A, draw 1 has key B, and A sorts first: _sorted is 0, 2, 3,
    // 1. The run is {0, 3}, draw 0 leads it, 2 and 3 are marked merged, and 1 stays a single draw.
    for (size_t at = 0; at < _sorted.size();) {
        size_t end = at + 1;
        while (end < _sorted.size() && SameBatch(_entries[static_cast<size_t>(_sorted[at])], _entries[static_cast<size_t>(_sorted[end])])) ++end;
        if (end - at >= 2) {
            _leadRun[static_cast<size_t>(_sorted[at])] = static_cast<int>(_runs.size());
            _runs.push_back(Run{static_cast<int>(at), static_cast<int>(end - at)});
            for (size_t k = at + 1; k < end; ++k) _entries[static_cast<size_t>(_sorted[k])].merged = true;
        }
        at = end;
    }

    // Counted first so the placements are sized once; the counter then starts again as the next
    // free instance slot.
    int written = 0;
    for (const Run& run : _runs) written += run.size;
    _placements.resize(static_cast<size_t>(written) * FLOATS);
    written = 0;
    // Walking the entries, not the sorted list, gives the batches in the order of adding.
    for (int i = 0; i < count; ++i) {
        const Entry& e = _entries[static_cast<size_t>(i)];
        if (e.merged) continue;
        DrawBatch b;
        b.draw = e.draw;
        b.variant = e.variant;
        b.lights = e.lights;
        if (const int r = _leadRun[static_cast<size_t>(i)]; r >= 0) {
            const Run& run = _runs[static_cast<size_t>(r)];
            b.firstInstance = written;
            b.instances = run.size;
            for (int k = run.first; k < run.first + run.size; ++k) {
                const engine::Matrix4& model = _entries[static_cast<size_t>(_sorted[static_cast<size_t>(k)])].draw->model;
                float* out = _placements.data() + static_cast<size_t>(written++) * FLOATS;
                std::copy(model.Data(), model.Data() + 16, out);
                const engine::Matrix4 inv = model.Inverse();
                // Row c of the inverse becomes column c of the normal matrix, which keeps normals
                // at right angles to surfaces under uneven scale. Column 1, for example, fills
                // floats 19 to 21.
                for (int c = 0; c < 3; ++c)
                    for (int row = 0; row < 3; ++row) out[16 + c * 3 + row] = inv(c, row);  // the inverse transpose's columns
            }
        }
        _batches.push_back(b);
    }

    if (written > 0) {
        if (!_buffer.Get()) _buffer = GlBuffer::Create();
        glBindBuffer(GL_ARRAY_BUFFER, _buffer.Get());
        const size_t floats = static_cast<size_t>(written) * FLOATS;
        // A fresh store each frame: no draw of the last frame still reads the one replaced.
        _capacity = std::max(_capacity, floats);
        // The store never shrinks: after a frame of 100 instances, one of 40 still gets 2500
        // floats but writes only 1000.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(float)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * sizeof(float)), _placements.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return _batches;
}

void DrawBatcher::Draw(const DrawBatch& batch) {
    const SceneDraw& d = *batch.draw;
    glBindVertexArray(d.mesh->vao.Get());
    const auto indices = static_cast<GLsizei>(d.indexCount);
    // With an element buffer bound, this pointer is a byte offset: first index 36 becomes 144.
    const void* first = reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t));
    if (batch.firstInstance < 0) {
        glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, first);
        return;
    }
    BindInstances(batch);
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, first, batch.instances);
    UnbindInstances();
}

void DrawBatcher::BindInstances(const DrawBatch& batch) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Get());
    const GLsizei stride = FLOATS * sizeof(float);
    // GLES 3.0 draws have no base instance, so the pointers themselves start at the batch:
    // instance 3 begins at byte 300.
    const uintptr_t base = static_cast<uintptr_t>(batch.firstInstance) * stride;
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(MODEL_ATTRIBUTE + c);
        glVertexAttribPointer(MODEL_ATTRIBUTE + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
        // Divisor 1 steps the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(MODEL_ATTRIBUTE + c, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(NORMAL_ATTRIBUTE + c);
        glVertexAttribPointer(NORMAL_ATTRIBUTE + c, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
        glVertexAttribDivisor(NORMAL_ATTRIBUTE + c, 1);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void DrawBatcher::UnbindInstances() {
    // The mesh's vertex array goes back as the mesh cache made it: other passes draw it plainly.
    for (GLuint c = 0; c < 4; ++c) glDisableVertexAttribArray(MODEL_ATTRIBUTE + c);
    for (GLuint c = 0; c < 3; ++c) glDisableVertexAttribArray(NORMAL_ATTRIBUTE + c);
}

}  // namespace platform
