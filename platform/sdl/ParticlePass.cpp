/*
 * Expands live particles into quads of four vertices each and draws them in at most two calls,
 * blended emitters first and additive ones second. Draw sets the shared state and calls Batch for
 * each kind; Batch counts its particles, has Ensure make room, then fills and uploads the
 * vertices. Both batches reuse the same buffers from the start, and _drawn sums their particles.
 */
#include "platform/sdl/ParticlePass.h"

#include <algorithm>

#include "engine/render/ParticleEmitter.h"
#include "platform/sdl/SceneShaders.h"

namespace platform {

bool ParticlePass::Init(std::string& error) {
    if (!_program.Build("particles", shaders::PARTICLE_VS, shaders::PARTICLE_FS, error)) return false;
    _viewProj = _program.Uniform("uViewProj");
    _right = _program.Uniform("uCamRight");
    _up = _program.Uniform("uCamUp");
    _vao = GlVertexArray::Create();
    _vbo = GlBuffer::Create();
    _ibo = GlBuffer::Create();
    glBindVertexArray(_vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    // The attributes take 4, 4, 2 and 1 floats, which must add up to FLOATS and match the order in
    // which Batch writes them.
    const auto stride = static_cast<GLsizei>(FLOATS * sizeof(float));
    auto at = [](size_t floats) { return reinterpret_cast<void*>(floats * sizeof(float)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, at(4));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(8));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(10));
    // The index buffer binding is part of the vertex array, so it is made while the array is bound
    // and left in place.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo.Get());
    glBindVertexArray(0);
    return true;
}

void ParticlePass::Ensure(size_t quads) {
    if (quads <= _capacity) return;
    // At least doubles, so that a slowly rising count does not reallocate each frame: from 100
    // quads, asking for 120 gives 200 and asking for 500 gives 500.
    _capacity = std::max(quads, _capacity * 2);
    _indices.resize(_capacity * 6);
    for (size_t q = 0; q < _capacity; ++q) {
        // Quad 2 starts at vertex 8 and gets 8 9 10 and 8 10 11. Sixteen-bit indices would run out
        // after 16384 quads.
        const auto b = static_cast<uint32_t>(q * 4);
        const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy_n(quad, 6, _indices.data() + q * 6);
    }
    glBindVertexArray(_vao.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)), _indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    // Storage only; Batch fills the part it needs. This size must cover the largest upload Batch
    // can make for the capacity.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * 4 * FLOATS * sizeof(float)), nullptr, GL_STREAM_DRAW);
    glBindVertexArray(0);
    _vertices.resize(_capacity * 4 * FLOATS);
}

void ParticlePass::Batch(const std::vector<engine::ParticleEmitter*>& emitters, bool additive, const engine::Matrix4&) {
    size_t quads = 0;
    for (const engine::ParticleEmitter* e : emitters)
        if (e->Additive() == additive) quads += e->AliveCount();
    if (quads == 0) return;
    Ensure(quads);
    // Ensure leaves no vertex array bound when it grows, so it is bound again here.
    glBindVertexArray(_vao.Get());
    static constexpr float CORNERS[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The loops below must write exactly the quads counted above: 3 particles make 12 vertices, or
    // 132 floats.
    float* v = _vertices.data();
    for (const engine::ParticleEmitter* e : emitters) {
        if (e->Additive() != additive) continue;
        const engine::ParticleEmitter::Particle* p = e->Particles();
        for (size_t i = 0; i < e->AliveCount(); ++i) {
            const float half = e->SizeOf(p[i]) * 0.5f;
            const engine::Color c = e->ColorOf(p[i]);
            for (const auto& corner : CORNERS) {
                // The four vertices of a quad carry the same centre and differ only in their
                // corner, which leaves spreading them to the vertex shader.
                v[0] = p[i].position.x, v[1] = p[i].position.y, v[2] = p[i].position.z, v[3] = half;
                v[4] = c.r, v[5] = c.g, v[6] = c.b, v[7] = c.a;
                v[8] = corner[0], v[9] = corner[1], v[10] = p[i].spin;
                v += FLOATS;
            }
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vbo.Get());
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads * 4 * FLOATS * sizeof(float)), _vertices.data());
    // Both modes weigh the colour by its alpha; they differ in whether what lies behind is kept
    // whole or dimmed.
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    _drawn += static_cast<int>(quads);
}

int ParticlePass::Draw(const std::vector<engine::ParticleEmitter*>& emitters, const engine::Matrix4& viewProj, const engine::Vector3& right,
                       const engine::Vector3& up) {
    _drawn = 0;
    if (emitters.empty()) return 0;
    _program.Use();
    glUniformMatrix4fv(_viewProj, 1, GL_FALSE, viewProj.Data());
    glUniform3f(_right, right.x, right.y, right.z);
    glUniform3f(_up, up.x, up.y, up.z);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(_vao.Get());
    Batch(emitters, false, viewProj);
    // Additive light comes last, so that blended particles do not cover it. Within a batch the
    // particles keep the order of their emitters, unsorted.
    Batch(emitters, true, viewProj);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    return _drawn;
}

}  // namespace platform
