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

#include "engine/math/Matrix4.h"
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
    static constexpr int SHADOW_MAP_SIZE = 1024;
    // Bloom is blurred this many times smaller than the target: the glow is soft anyway, and
    // each bloom pass then costs a sixteenth of a full-size one.
    static constexpr int BLOOM_DIVISOR = 4;
    // The blur's step in bloom texels: about as wide a glow as the target's size allows.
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
    };
    bool EnsureTarget(Target& t, int w, int h, GLenum format, bool depth);
    void FreeTarget(Target& t);
    GpuMesh* Upload(const engine::Mesh& mesh);
    void DrawCamera(engine::Camera& camera, float aspect, bool shadows);
    bool DrawShadowMap(engine::Camera& camera, engine::Matrix4& lightViewProj);
    void DrawMeshes(const engine::Matrix4& viewProj, const engine::Vector3& eye, bool shadows, const engine::Matrix4& lightViewProj);
    void DrawLines(const engine::Matrix4& viewProj, const engine::Vector3& eye);
    struct CompositeProgram {
        GlProgram program;
        bool tried = false;
        GLint scene = -1, bloom = -1;
    };
    // Built when first needed; nullptr when the driver refuses it.
    CompositeProgram* Composite(bool hdr, bool post, bool scaled);
    void PostProcess(int width, int height, bool hdr, bool post);
    void Fullscreen();

    GlTextureCache& _textures;
    GlProgram _lit, _depth, _line, _bright, _blur;
    CompositeProgram _compositePrograms[8];
    std::string _compositeError;
    GLuint _emptyVao = 0, _lineVao = 0, _lineVbo = 0;
    GLuint _shadowFbo = 0, _shadowTex = 0, _noShadowTex = 0;
    Target _scene, _bloomA, _bloomB;
    bool _floatTargets = true;
    std::unordered_map<const engine::Mesh*, GpuMesh> _meshes;
    engine::RenderLists _lists;
    std::vector<float> _lineVertices;
    uint64_t _frame = 0;
    int _shadowLight = -1;
    SceneFrameInfo _info;
    WorldPass _worldPass;
};

}  // namespace platform
