#pragma once
// The sky behind a camera's view: the render settings' gradient with the main directional
// light's sun, drawn at the far plane into the pixels the opaque meshes left.
#include <GLES3/gl3.h>

#include <string>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"
#include "platform/sdl/GlHandle.h"
#include "platform/sdl/GlProgram.h"

namespace engine {
class Light;
}

namespace platform {

class SkyPass {
public:
    bool Init(std::string& error);
    // `sun` may be nullptr (no disc). Leaves depth writes off and the depth test on.
    void Draw(const engine::Matrix4& viewProj, const engine::Vector3& eye, const engine::Light* sun);

private:
    GlProgram _program;
    GLint _invViewProj = -1, _eye = -1, _top = -1, _horizon = -1, _ground = -1, _sunDir = -1, _sunColor = -1;
    GlVertexArray _vao;
};

}  // namespace platform
