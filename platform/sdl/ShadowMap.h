#pragma once
// The main directional light's shadow map: depth only, drawn from the light over a square that
// follows the camera, as far ahead as the pipeline's shadow distance. The surface shader then
// compares against it with filtered taps.
//
// Most casters are scenery that never moves, and redrawing them into four million texels every
// frame is most of the pass on a software rasteriser. So the map is made of two layers: the
// still casters, drawn into a map of their own only when that set, its poses or the light's box
// change, and the moving ones (skinned, or moved in the last STILL_FRAMES frames), drawn each
// frame over the still map's texels under them. With nothing moving, the still map is the map
// and nothing is drawn.
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4.h"
#include "platform/sdl/DrawBatcher.h"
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
    // The map of the last Draw.
    GLuint Texture() const { return _shown; }
    // A mesh renderer that has not moved for this many frames counts as still scenery.
    static constexpr uint64_t STILL_FRAMES = 30;
    // How many times the still casters were drawn, and the moving ones (for tests and benches).
    uint64_t StillDraws() const { return _stillDraws; }
    uint64_t MovingDraws() const { return _movingDraws; }

    // The light that casts: the first directional light with shadows on, else the first
    // directional one; nullptr when there is none.
    static engine::Light* SunOf(const std::vector<engine::Light*>& lights);

    // Draws the casters among `draws` as `sun` sees them around `camera`'s view, and gives the
    // light's view-projection the surface shader samples with.
    // `palette` holds the skinned draws' joint rows.
    void Draw(const engine::Camera& camera, const engine::Light& sun, const std::vector<SceneDraw>& draws, const std::vector<float>& palette,
              engine::Matrix4& lightViewProj);

private:
    struct Pose {
        engine::Matrix4 model;
        uint64_t moved = 0, seen = 0;  // frames
    };
    // Texels [x0, x1) x [y0, y1) of the map.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    bool Still(const SceneDraw& d);
    // The texels the draws' boxes cover, as the light sees them.
    static TexelRect Covered(const std::vector<const SceneDraw*>& draws, const engine::Matrix4& lightViewProj);
    // Appends what decides a draw's depth to `signature`.
    static void Sign(const SceneDraw& d, const std::vector<float>& palette, std::vector<uint32_t>& signature);
    void DrawCasters(const std::vector<const SceneDraw*>& casters, const std::vector<float>& palette, const engine::Matrix4& lightViewProj,
                     bool clear = true);
    static bool MakeTarget(GlTexture& texture, GlFramebuffer& fbo);

    GlProgram _depth, _skinned[2];  // blended, rigid
    GlProgram _depthInstanced;
    GLint _instancedViewProj = -1;
    DrawBatcher _batcher;
    GLint _model = -1, _viewProj = -1, _skinnedViewProj[2] = {-1, -1}, _joints[2] = {-1, -1};
    GlTexture _texture, _stillTexture;
    GlFramebuffer _fbo, _stillFbo;
    GLuint _shown = 0;
    uint64_t _frame = 0, _stillDraws = 0, _movingDraws = 0;
    std::unordered_map<const void*, Pose> _poses;
    std::vector<const SceneDraw*> _still, _moving;
    std::vector<uint32_t> _stillSignature, _stillDrawn, _movingSignature, _movingDrawn;  // bit patterns: NaN-proof
    bool _movingValid = false;  // _texture holds the still map with _movingDrawn over it, within _movingRect
    TexelRect _movingRect;
};

}  // namespace platform
