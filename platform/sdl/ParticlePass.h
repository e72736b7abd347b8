#pragma once
// Draws every enabled particle emitter's live particles as camera-facing quads, after the
// opaque meshes and the sky, without writing depth: additive emitters add light (and glow
// through the bloom), the others blend over what is behind them.
//
// One streamed vertex buffer for all emitters, refilled each frame from a vertex list that
// grows to the largest count seen and is reused; indices are made once per capacity.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"
#include "platform/sdl/GlHandle.h"
#include "platform/sdl/GlProgram.h"

namespace engine {
class ParticleEmitter;
}

namespace platform {

class ParticlePass {
public:
    bool Init(std::string& error);
    // Returns how many particles were drawn.
    int Draw(const std::vector<engine::ParticleEmitter*>& emitters, const engine::Matrix4& viewProj, const engine::Vector3& right,
             const engine::Vector3& up);

private:
    static constexpr int FLOATS = 11;  // a vertex: centre and half size, colour, corner, spin
    void Ensure(size_t quads);
    void Batch(const std::vector<engine::ParticleEmitter*>& emitters, bool additive, const engine::Matrix4& viewProj);

    GlProgram _program;
    GLint _viewProj = -1, _right = -1, _up = -1;
    GlVertexArray _vao;
    GlBuffer _vbo, _ibo;
    size_t _capacity = 0;  // quads the buffers hold
    std::vector<float> _vertices;
    std::vector<uint32_t> _indices;
    int _drawn = 0;
};

}  // namespace platform
