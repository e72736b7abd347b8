#pragma once
// The line renderers of a camera's view (lasers): each segment a strip facing the camera,
// widths and colours running from start to end, drawn additively over the scene without
// writing depth, so that they glow and bloom.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"
#include "platform/sdl/GlHandle.h"
#include "platform/sdl/GlProgram.h"

namespace engine {
class LineRenderer;
}

namespace platform {

class LinePass {
public:
    // Lasers are light: drawn this much brighter than their colour so that they bloom.
    static constexpr float GLOW = 2.0f;

    bool Init(std::string& error);
    // Into the bound target, depth-tested against the scene there. Returns the lines drawn.
    int Draw(const std::vector<engine::LineRenderer*>& lines, const engine::Matrix4& viewProj, const engine::Vector3& eye);

private:
    void AddLine(const engine::LineRenderer& line, const engine::Vector3& eye);

    GlProgram _program;
    GLint _viewProj = -1, _glow = -1;
    GlVertexArray _vao;
    GlBuffer _vbo;
    std::vector<float> _vertices;  // x, y, z, r, g, b, a
    std::vector<engine::Vector3> _points;
};

}  // namespace platform
