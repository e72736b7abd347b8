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
//
// Surfaces are lit by their materials (MaterialCache.h: colour and texture, metal and smoothness,
// normal and emission maps, alpha test and blend, the themed scifi shaders), the scene's lights,
// and the ambient of the surroundings: the render settings' flat or sky ambient plus the bounce
// of the scene's own colours, gathered when a scene starts and again whenever
// EnvironmentLighting::UpdateRequests() or a reflection probe's RenderRequests() moves on
// (a probe set to capture every frame asks each frame). Skinned meshes are posed on the GPU.
// With the sky background on, cameras that clear to a colour show the sky instead.
//
// The passes live beside it: ShadowMap, SkyPass, ParticlePass, LinePass, PostProcess; the
// shader sources in SceneShaders; mesh uploads in GpuMeshCache, material reads in MaterialCache.
// Once the scene's lists have grown to its size, a frame allocates nothing.
#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector.h"
#include "engine/render/RenderScene.h"
#include "platform/sdl/DrawBatcher.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/GpuMeshCache.h"
#include "platform/sdl/LinePass.h"
#include "platform/sdl/MaterialCache.h"
#include "platform/sdl/ParticlePass.h"
#include "platform/sdl/ProbeCubes.h"
#include "platform/sdl/SkyPass.h"
#include "platform/sdl/PostProcess.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/SceneDraw.h"
#include "platform/sdl/ShadowMap.h"

namespace engine {
class Camera;
class ReflectionProbe;
}  // namespace engine

namespace platform {

struct SceneFrameInfo {
    int cameras = 0;
    int meshes = 0;
    int drawCalls = 0;  // of the meshes' draws: repeats of one piece go out as one instanced draw
    int skinned = 0;    // of the meshes, those posed by joints
    int probeCaptures = 0;
    int particles = 0;
    int lines = 0;
    bool hdr = false;
    bool shadows = false;
    bool post = false;
    bool sky = false;
    int targetWidth = 0, targetHeight = 0;
};

// The ambient the surface shader gets: light from overhead, the horizon and below, made each
// frame from the render settings and the bounce of the scene's colours, which is gathered only
// when asked (it walks every surface).
struct SceneEnvironment {
    engine::Vector3 top, horizon, ground;
    engine::Vector3 bounce;  // the surfaces' average colour, as last gathered
    bool hasBounce = false;
    uint64_t gathers = 0;    // how many times it was gathered
};

class SceneRenderer {
public:
    static constexpr int MAX_LIGHTS = 8;

    explicit SceneRenderer(GlTextureCache& textures) : _textures(textures) {}

    bool Init(std::string& error);
    // Draws into the default framebuffer at `width` x `height`. False when there is no camera
    // (nothing drawn: the caller clears).
    bool Render(int width, int height);
    const SceneFrameInfo& LastFrame() const { return _info; }
    const SceneEnvironment& Environment() const { return _env; }

    // Run at the end of each camera's 3D pass, with its target bound and the scene's depth in
    // it, before post-processing: for what draws into the world after the meshes (3D texts).
    using WorldPass = std::function<void(const engine::Matrix4& viewProj, int targetHeight)>;
    void SetWorldPass(WorldPass pass) { _worldPass = std::move(pass); }

private:
    // The surface shader, built with only what a draw needs (fog mode, shadows, texture,
    // lighting, how many lights): every instruction runs per pixel. Each is built when first
    // needed.
    struct LitProgram {
        GlProgram program;
        uint64_t pass = 0;  // the DrawMeshes call that last set the per-pass uniforms
        GLint model = -1, normalMat = -1, viewProj = -1, shadowMatrix = -1, color = -1, emission = -1, surface = -1, highlight = -1, joints = -1;
        GLint skyTop = -1, skyHorizon = -1, skyGround = -1, eye = -1, dirToLight = -1, dirColor = -1;
        GLint overlay = -1, dirt = -1, detail = -1, scifi0 = -1, scifi1 = -1, probeIntensity = -1;
        GLint localPos = -1, localDir = -1, localColor = -1;
        GLint fogColor = -1, fogParams = -1, shadowTexel = -1;
        std::vector<int> uploadedLocals;  // the light set last uploaded, so repeats are skipped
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

    // Built when first needed; nullptr when the driver refuses it (logged once).
    LitProgram* Lit(int variant);
    void Gather();
    // The surroundings' ambient, when asked (the header comment).
    void GatherEnvironment();
    void ComposeEnvironment();
    // Draws the probes that want it into their cubes.
    void CaptureProbes();
    bool EnvironmentRequested();
    void DrawCamera(engine::Camera& camera, float aspect, bool shadows);
    // `sun`: the shadow map's light when the map was drawn for this camera, else nullptr.
    void GatherLights(const engine::Vector3& eye, engine::Light* sun);
    // `sky`: draw the sky after the opaque meshes (with `skySun`'s disc).
    void DrawMeshes(const engine::Matrix4& viewProj, const engine::Vector3& eye, engine::Light* sun, const engine::Matrix4& lightViewProj,
                    const engine::Light* skySun, bool sky);
    void DrawSky(const engine::Matrix4& viewProj, const engine::Vector3& eye, const engine::Light* sun);
    void DrawOne(const DrawBatch& batch, const engine::Matrix4& viewProj, const engine::Vector3& eye, const engine::Matrix4& shadowMatrix);

    GlTextureCache& _textures;
    std::unordered_map<int, std::unique_ptr<LitProgram>> _litPrograms;
    std::string _litError;
    ShadowMap _shadows;
    SkyPass _sky;
    ParticlePass _particles;
    LinePass _linePass;
    PostProcess _post;
    RenderTarget _scene;
    bool _floatTargets = true;
    GpuMeshCache _meshes;
    MaterialCache _materials;
    engine::RenderLists _lists;
    std::vector<SceneDraw> _draws;
    DrawBatcher _batcher;
    std::vector<float> _palette;  // the frame's joint rows, three vec4 a joint
    SceneEnvironment _env;
    ProbeCubes _probeCubes;
    bool _capturing = false;  // drawing into a probe: no probe reflects in another
    uint64_t _envServed = 0;
    std::vector<std::pair<const engine::ReflectionProbe*, uint64_t>> _probesServed;
    std::vector<const SceneDraw*> _order;  // what one camera sees, in drawing order
    std::vector<engine::Light*> _passLightOrder;
    PassLights _passLights;
    std::vector<int> _drawLocals;
    uint64_t _frame = 0, _pass = 0;
    SceneFrameInfo _info;
    WorldPass _worldPass;
};

}  // namespace platform
