#pragma once
// The 3D view: every enabled camera draws the scene's meshes (lit by its lights, fogged by the
// render settings, shadowed by the main directional light) and its line renderers into an
// offscreen target, which is then brought to the screen through post-processing.
//
// The switches, each visible on screen:
//   pipeline HDR           a half-float target and filmic tone mapping on the way out
//   pipeline render scale  the target is that fraction of the screen, upscaled when shown
//   pipeline shadow dist.  above 0 (and the camera's shadow flag on): a shadow map for the main
//                          directional light, covering that distance in front of the camera
//   camera post flag       bloom around what is brighter than white, and a vignette
//   render settings fog    linear, exponential or squared exponential with distance
//   texture limit          textures uploaded that many mip levels down
#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"
#include "engine/render/RenderScene.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlTextureCache.h"

namespace engine {
class Camera;
class Mesh;
}  // namespace engine

namespace platform {

struct SceneFrameInfo {
    int cameras = 0;
    int meshes = 0;
    int lines = 0;
    bool hdr = false;
    bool shadows = false;
    bool post = false;
    int targetWidth = 0, targetHeight = 0;
};

class SceneRenderer {
public:
    static constexpr int MAX_LIGHTS = 8;
    // 16-bit depth: over the few tens of metres the map covers that is still a millimetre a
    // step, for half the bytes to clear, write and compare.
    static constexpr int SHADOW_MAP_SIZE = 2048;
    // Bloom is blurred this many times smaller than the target: the glow is soft anyway, and
    // each bloom pass then costs a sixteenth of a full-size one.
    static constexpr int BLOOM_DIVISOR = 4;
    // The blur's step in bloom texels. Wider steps leave gaps between the taps that show as
    // stripes in the glow.
    static constexpr float BLOOM_SPREAD = 1.0f;
    // Lasers are light: drawn this much brighter than their colour so that they bloom.
    static constexpr float LINE_GLOW = 2.0f;

    explicit SceneRenderer(GlTextureCache& textures) : _textures(textures) {}
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // Draws into the bound default framebuffer at `width` x `height`. False when there is no
    // camera (nothing drawn: the caller clears).
    bool Render(int width, int height);
    const SceneFrameInfo& LastFrame() const { return _info; }

    // Run at the end of each camera's 3D pass, with its target bound and the scene's depth in
    // it, before post-processing: for what draws into the world after the meshes (3D texts).
    using WorldPass = std::function<void(const engine::Matrix4& viewProj, int targetWidth, int targetHeight)>;
    void SetWorldPass(WorldPass pass) { _worldPass = std::move(pass); }

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        GLenum format = 0;
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
        size_t vertexCount = 0;
        uint64_t lastFrame = 0;
        bool closed = false;  // watertight: only the faces towards a viewer can be nearest
    };
    // The surface shader, built with only what a draw needs (fog mode, shadows, texture,
    // lighting, how many lights): every instruction runs per pixel. Each is built when first
    // needed.
    struct LitProgram {
        GlProgram program;
        uint64_t pass = 0;  // the DrawMeshes call that last set the per-pass uniforms
        GLint model = -1, normalMat = -1, viewProj = -1, shadowMatrix = -1, color = -1, emission = -1;
        GLint ambient = -1, eye = -1, dirToLight = -1, dirColor = -1;
        GLint localPos = -1, localDir = -1, localColor = -1;
        GLint fogColor = -1, fogParams = -1, shadowTexel = -1;
        std::vector<int> uploadedLocals;  // the light set last uploaded, so repeats are skipped
    };
    struct CompositeProgram {
        GlProgram program;
        bool tried = false;
        GLint scene = -1, bloom = -1;
    };
    // One renderer's draw this frame, gathered once for every camera and the shadow map.
    struct Draw {
        engine::MeshRenderer* renderer = nullptr;
        GpuMesh* mesh = nullptr;
        engine::Matrix4 model;
        engine::Vector3 boundsMin, boundsMax;  // world space
        engine::Color color, emission;
        GLuint texture = 0;
        int variant = 0;  // without the shadow bit and the light counts, which depend on the camera
        bool lit = true, blended = false, additive = false;
        float distance = 0;  // squared, from the camera being drawn
    };
    // The lights of one camera's pass: directional ones light everything, the others only
    // what their range reaches.
    struct PassLights {
        int dirCount = 0;
        float dirToLight[3 * MAX_LIGHTS] = {}, dirColor[3 * MAX_LIGHTS] = {};
        int localCount = 0;
        float localPos[4 * MAX_LIGHTS] = {}, localDir[4 * MAX_LIGHTS] = {}, localColor[4 * MAX_LIGHTS] = {};
        engine::Vector3 centre[MAX_LIGHTS];
        float range[MAX_LIGHTS] = {};
        bool sunFirst = false;  // directional light 0 is the shadow map's
    };

    bool EnsureTarget(Target& t, int w, int h, GLenum format, bool depth);
    void FreeTarget(Target& t);
    GpuMesh* Upload(const engine::Mesh& mesh);
    // Built when first needed; nullptr when the driver refuses it (logged once).
    LitProgram* Lit(int variant);
    CompositeProgram* Composite(bool hdr, bool post, bool scaled);
    engine::Light* ShadowLight() const;
    void Gather();
    void DrawCamera(engine::Camera& camera, float aspect, bool shadows);
    bool DrawShadowMap(engine::Camera& camera, engine::Matrix4& lightViewProj);
    void GatherLights(const engine::Vector3& eye, bool shadows);
    void DrawMeshes(const engine::Matrix4& viewProj, const engine::Vector3& eye, bool shadows, const engine::Matrix4& lightViewProj);
    void DrawOne(const Draw& d, int variant, const engine::Matrix4& viewProj, const engine::Vector3& eye, const engine::Matrix4& shadowMatrix);
    void DrawLines(const engine::Matrix4& viewProj, const engine::Vector3& eye);
    void PostProcess(int width, int height, bool hdr, bool post);
    void Fullscreen();

    GlTextureCache& _textures;
    std::unordered_map<int, std::unique_ptr<LitProgram>> _litPrograms;
    CompositeProgram _compositePrograms[8];
    std::string _compositeError;
    GlProgram _depth, _line, _bright, _blur;
    GLint _depthModel = -1, _depthViewProj = -1, _lineViewProj = -1, _lineGlow = -1;
    GLint _brightScene = -1, _brightTexel = -1, _brightThreshold = -1, _blurSource = -1, _blurStep = -1;
    GLuint _emptyVao = 0, _lineVao = 0, _lineVbo = 0;
    GLuint _shadowFbo = 0, _shadowTex = 0;
    Target _scene, _bloomA, _bloomB;
    bool _floatTargets = true;
    std::unordered_map<const engine::Mesh*, GpuMesh> _meshes;
    engine::RenderLists _lists;
    std::vector<Draw> _draws;
    std::vector<const Draw*> _order;  // what one camera sees, in drawing order
    PassLights _passLights;
    std::vector<int> _drawLocals;
    std::vector<float> _lineVertices;
    std::vector<engine::Vector3> _linePoints;
    uint64_t _frame = 0, _pass = 0;
    SceneFrameInfo _info;
    WorldPass _worldPass;
};

}  // namespace platform
