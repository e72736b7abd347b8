#pragma once
// The main directional light's shadow map: depth only, drawn from the light over a square that
// follows the camera, as far ahead as the pipeline's shadow distance. The surface shader then
// compares against it with filtered taps.
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "platform/sdl/GlHandle.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/SceneDraw.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace platform {

class ShadowMap {
public:
    // 16-bit depth: over the few tens of metres the map covers that is still a millimetre a
    // step, for half the bytes to clear, write and compare.
    static constexpr int SIZE = 2048;

    // False when the depth shader does not build. A GPU that cannot draw into a depth texture
    // passes, with the map unavailable (logged once): the game plays without shadows.
    bool Init(std::string& error);
    bool Available() const { return static_cast<bool>(_fbo); }
    GLuint Texture() const { return _texture.Get(); }

    // The light that casts: the first directional light with shadows on, else the first
    // directional one; nullptr when there is none.
    static engine::Light* SunOf(const std::vector<engine::Light*>& lights);

    // Draws the casters among `draws` as `sun` sees them around `camera`'s view, and gives the
    // light's view-projection the surface shader samples with.
    // `palette` holds the skinned draws' joint rows.
    void Draw(const engine::Camera& camera, const engine::Light& sun, const std::vector<SceneDraw>& draws, const std::vector<float>& palette,
              engine::Matrix4& lightViewProj);

private:
    GlProgram _depth, _skinned[2];  // blended, rigid
    GLint _model = -1, _viewProj = -1, _skinnedViewProj[2] = {-1, -1}, _joints[2] = {-1, -1};
    GlTexture _texture;
    GlFramebuffer _fbo;
};

}  // namespace platform
