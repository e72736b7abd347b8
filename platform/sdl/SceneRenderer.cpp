#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Textures.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace platform {
namespace {

using engine::Matrix4;
using engine::Vector3;

const char* LIT_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMat;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormalMat) * aNormal;
    vUv = aUv;
    vShadow = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

const char* LIT_FS = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform bool uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz, w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[8];    // xyz, w: cos of the cone's half angle
uniform vec4 uLightColor[8];  // radiance, w: range
uniform vec3 uEye;
uniform int uFogMode;         // 0 none, 1 linear, 2 exp, 3 exp squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;      // density, start, end
uniform bool uShadows;
uniform int uShadowLight;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
out vec4 oColor;

// Four filtered taps half a texel apart: each compares 2 x 2 texels, together a 3 x 3 tent.
float Lit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    p.z -= 0.002;
    float h = 0.5 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.x - h, p.y - h, p.z)) + texture(uShadowMap, vec3(p.x + h, p.y - h, p.z)) +
                texture(uShadowMap, vec3(p.x - h, p.y + h, p.z)) + texture(uShadowMap, vec3(p.x + h, p.y + h, p.z));
    bool outside = p.z >= 0.998 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0;
    return outside ? 1.0 : sum * 0.25;
}

void main() {
    vec4 base = uColor * texture(uTex, vUv);
    vec3 c = base.rgb;
    if (uLit) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uEye - vWorld);
        vec3 light = uAmbient;
        for (int i = 0; i < 8; ++i) {
            if (i >= uLightCount) break;
            int type = int(uLightPos[i].w + 0.5);
            vec3 l;
            float att = 1.0;
            if (type == 0) {
                l = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float x = clamp(dist / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
                att = (1.0 - x * x) * (1.0 - x * x);
                if (type == 2) {
                    float cosAngle = dot(-l, uLightDir[i].xyz);
                    att *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.25), cosAngle);
                }
            }
            float ndl = max(dot(n, l), 0.0);
            float shade = (uShadows && i == uShadowLight) ? Lit() : 1.0;
            vec3 h = normalize(l + v);
            float spec = ndl > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * 0.25 : 0.0;
            light += uLightColor[i].rgb * att * shade * (ndl + spec);
        }
        c = base.rgb * light;
    }
    c += uEmission;
    if (uFogMode > 0) {
        float d = length(uEye - vWorld);
        float f;
        if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.x * d);
        else { float k = uFogParams.x * d; f = exp(-k * k); }
        c = mix(uFogColor, c, f);
    }
    oColor = vec4(c, base.a);
}
)";

const char* DEPTH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// The shadow map has no colour: the depth test does all the work.
const char* DEPTH_FS = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* LINE_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

const char* LINE_FS = R"(#version 300 es
precision mediump float;
uniform float uGlow;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor.rgb * vColor.a * uGlow, 1.0); }
)";

const char* FULLSCREEN_VS = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Down to the bloom target in one go: four filtered taps cover the 4 x 4 texels under each
// bloom texel, each tap thresholded on its own so that a thin bright line still glows.
const char* BRIGHT_FS = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one scene texel
uniform float uThreshold;
in vec2 vUv;
out vec4 oColor;
vec3 Bright(vec2 uv) {
    vec3 c = texture(uScene, uv).rgb;
    return c * smoothstep(uThreshold, uThreshold + 0.5, max(c.r, max(c.g, c.b)));
}
void main() {
    vec3 c = Bright(vUv + vec2(-uTexel.x, -uTexel.y)) + Bright(vUv + vec2(uTexel.x, -uTexel.y)) +
             Bright(vUv + vec2(-uTexel.x, uTexel.y)) + Bright(vUv + vec2(uTexel.x, uTexel.y));
    oColor = vec4(c * 0.25, 1.0);
}
)";

// Nine-tap Gaussian from five filtered fetches.
const char* BLUR_FS = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
uniform vec2 uStep;
in vec2 vUv;
out vec4 oColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227;
    c += (texture(uSource, vUv + uStep * 1.38).rgb + texture(uSource, vUv - uStep * 1.38).rgb) * 0.316;
    c += (texture(uSource, vUv + uStep * 3.23).rgb + texture(uSource, vUv - uStep * 3.23).rgb) * 0.070;
    oColor = vec4(c, 1.0);
}
)";

// With post-processing the composite is drawn as a grid whose corners work out the vignette:
// it changes slowly enough that interpolating it across a cell cannot be told from the exact
// curve, and the pixels are spared a square root and a smoothstep each.
const char* VIGNETTE_VS = R"(#version 300 es
const int GRID_X = 32;
const int GRID_Y = 18;
out vec2 vUv;
out float vVignette;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
    int cx = (corner == 1 || corner == 4 || corner == 5) ? 1 : 0;
    int cy = (corner == 2 || corner == 3 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cell % GRID_X + cx) / float(GRID_X), float(cell / GRID_X + cy) / float(GRID_Y));
    vUv = p;
    vVignette = mix(1.0, 0.35, smoothstep(0.45, 1.0, length(p - 0.5) * 1.41421));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built per combination of HDR, post-processing and render scale, so no pixel pays for a
// switch that is off. At full scale the scene is read texel for texel, unfiltered. Nothing
// is clamped: the screen is 8-bit and clamps every write by itself.
const char* COMPOSITE_FS = R"(
precision mediump float;
uniform sampler2D uScene;
uniform sampler2D uBloom;
in vec2 vUv;
#if POST
in float vVignette;
#endif
out vec4 oColor;
vec3 Filmic(vec3 x) { return (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14); }
void main() {
#if SCALED
    vec3 c = texture(uScene, vUv).rgb;
#else
    vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
#endif
#if POST
    c += texture(uBloom, vUv).rgb * 0.8;
#endif
#if HDR
    c = Filmic(c);
#endif
#if POST
    c *= vVignette;
#endif
    oColor = vec4(c, 1.0);
}
)";

constexpr GLsizei VIGNETTE_GRID_VERTICES = 32 * 18 * 6;

void SetMatrix(GlProgram& p, const char* name, const Matrix4& m) { glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.Data()); }

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    FreeTarget(_scene);
    FreeTarget(_bloomA);
    FreeTarget(_bloomB);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTex) glDeleteTextures(1, &_shadowTex);
    if (_noShadowTex) glDeleteTextures(1, &_noShadowTex);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_lineVao) glDeleteVertexArrays(1, &_lineVao);
    if (_lineVbo) glDeleteBuffers(1, &_lineVbo);
}

bool SceneRenderer::Init(std::string& error) {
    if (!_lit.Build("lit", LIT_VS, LIT_FS, error) || !_depth.Build("depth", DEPTH_VS, DEPTH_FS, error) ||
        !_line.Build("line", LINE_VS, LINE_FS, error) || !_bright.Build("bright", FULLSCREEN_VS, BRIGHT_FS, error) ||
        !_blur.Build("blur", FULLSCREEN_VS, BLUR_FS, error) || !Composite(false, false, false)) {
        if (error.empty()) error = "composite: " + _compositeError;
        return false;
    }
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_lineVao);
    glGenBuffers(1, &_lineVbo);
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    auto depthTexture = [](GLuint& tex, int size) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    };
    depthTexture(_shadowTex, SHADOW_MAP_SIZE);
    depthTexture(_noShadowTex, 1);
    glGenFramebuffers(1, &_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::Log::Warning("no shadow map on this GPU: shadows are off", "Renderer");
        glDeleteFramebuffers(1, &_shadowFbo);
        _shadowFbo = 0;
    }
    return true;
}

void SceneRenderer::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

bool SceneRenderer::EnsureTarget(Target& t, int w, int h, GLenum format, bool depth) {
    if (t.fbo && t.width == w && t.height == h && t.format == format) return true;
    FreeTarget(t);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    if (format == GL_RGBA16F) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    t.width = w;
    t.height = h;
    t.format = format;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        FreeTarget(t);
        return false;
    }
    return true;
}

SceneRenderer::GpuMesh* SceneRenderer::Upload(const engine::Mesh& mesh) {
    GpuMesh& g = _meshes[&mesh];
    g.lastFrame = _frame;
    if (g.vao && g.version == mesh.Version() && g.vertexCount == mesh.Positions().size() &&
        g.indexCount == static_cast<GLsizei>(mesh.Indices().size())) {
        return &g;
    }
    const auto& pos = mesh.Positions();
    const auto& nrm = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    std::vector<float> data;
    data.reserve(pos.size() * 8);
    for (size_t i = 0; i < pos.size(); ++i) {
        const Vector3 n = i < nrm.size() ? nrm[i] : Vector3{0, 1, 0};
        const engine::Vector2 uv = i < uvs.size() ? uvs[i] : engine::Vector2{0, 0};
        data.insert(data.end(), {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.version = mesh.Version();
    g.vertexCount = pos.size();
    g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    return &g;
}

bool SceneRenderer::Render(int width, int height) {
    ++_frame;
    _info = {};
    engine::RenderScene::Collect(_lists);
    engine::RenderScene::SortByDepth(_lists.cameras);
    if (_lists.cameras.empty()) return false;
    _info.cameras = static_cast<int>(_lists.cameras.size());
    _textures.SetMipLimit(engine::Textures::GlobalMipmapLimit());

    const auto& pipeline = engine::RenderPipeline::Active();
    const float scale = std::clamp(pipeline->RenderScale(), engine::RenderPipelineSettings::MIN_RENDER_SCALE, engine::RenderPipelineSettings::MAX_RENDER_SCALE);
    const int tw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    bool hdr = pipeline->Hdr() && _floatTargets;
    if (hdr && !EnsureTarget(_scene, tw, th, GL_RGBA16F, true)) {
        engine::Log::Warning("no half-float render target on this GPU: HDR is off", "Renderer");
        _floatTargets = false;
        hdr = false;
    }
    if (!hdr && !EnsureTarget(_scene, tw, th, GL_RGBA8, true)) {
        engine::Log::Error("no offscreen render target", "Renderer");
        return false;
    }
    _info.hdr = hdr;
    _info.targetWidth = tw;
    _info.targetHeight = th;

    engine::Camera* main = engine::Camera::Main();
    if (!main) main = _lists.cameras.back();
    for (engine::Camera* camera : _lists.cameras) {
        const bool shadows = _shadowFbo && pipeline->ShadowDistance() > 0.0f && camera->renderShadows;
        DrawCamera(*camera, static_cast<float>(tw) / static_cast<float>(th), shadows);
        _info.shadows = _info.shadows || shadows;
    }
    _info.post = main->renderPostProcessing;
    PostProcess(width, height, hdr, _info.post);

    // Meshes no renderer drew for a while go; their memory may belong to a new mesh by now.
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (_frame - it->second.lastFrame > 300) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool SceneRenderer::DrawShadowMap(engine::Camera& camera, Matrix4& lightViewProj) {
    engine::Light* sun = nullptr;
    for (engine::Light* light : _lists.lights) {
        if (light->type != engine::LightType::Directional) continue;
        if (!sun || (light->shadows && !sun->shadows)) sun = light;
    }
    if (!sun) return false;
    const float distance = std::min(engine::RenderPipeline::Active()->ShadowDistance(), camera.farClipPlane);
    const float radius = std::max(0.5f, distance * 0.5f);
    const engine::Transform& eye = camera.GetTransform();
    const Vector3 center = eye.Position() + eye.Forward() * radius;
    const Vector3 dir = sun->GetTransform().Forward().Normalized();
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Matrix4 view = Matrix4::LookAt(center - dir * (radius * 2.0f), center, up);
    lightViewProj = Matrix4::Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin and open meshes cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    _depth.Use();
    SetMatrix(_depth, "uViewProj", lightViewProj);
    for (engine::MeshRenderer* r : _lists.renderers) {
        const engine::Mesh* mesh = r->DrawMesh();
        if (!mesh || !r->castShadows || mesh->Indices().empty()) continue;
        GpuMesh* g = Upload(*mesh);
        SetMatrix(_depth, "uModel", r->GetTransform().LocalToWorld());
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::DrawCamera(engine::Camera& camera, float aspect, bool shadows) {
    Matrix4 lightViewProj;
    if (shadows) shadows = DrawShadowMap(camera, lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, _scene.fbo);
    glViewport(0, 0, _scene.width, _scene.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera.clearMode == engine::CameraClear::Color) {
        const engine::Color& c = camera.clearColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearMode == engine::CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Matrix4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Vector3 eye = camera.GetTransform().Position();
    DrawMeshes(viewProj, eye, shadows, lightViewProj);
    DrawLines(viewProj, eye);
    if (_worldPass) _worldPass(viewProj, _scene.width, _scene.height);
}

void SceneRenderer::DrawMeshes(const Matrix4& viewProj, const Vector3& eye, bool shadows, const Matrix4& lightViewProj) {
    // Lights: directional ones first (they light everything), then the nearest others.
    std::vector<engine::Light*> lights(_lists.lights.begin(), _lists.lights.end());
    std::stable_sort(lights.begin(), lights.end(), [&](engine::Light* a, engine::Light* b) {
        const bool da = a->type == engine::LightType::Directional, db = b->type == engine::LightType::Directional;
        if (da != db) return da;
        return (a->GetTransform().Position() - eye).SqrMagnitude() < (b->GetTransform().Position() - eye).SqrMagnitude();
    });
    if (lights.size() > MAX_LIGHTS) lights.resize(MAX_LIGHTS);
    float pos[4 * MAX_LIGHTS] = {}, dir[4 * MAX_LIGHTS] = {}, col[4 * MAX_LIGHTS] = {};
    _shadowLight = -1;
    for (size_t i = 0; i < lights.size(); ++i) {
        const engine::Light& l = *lights[i];
        const Vector3 p = l.GetTransform().Position();
        const Vector3 f = l.GetTransform().Forward().Normalized();
        const engine::Color rad = l.Radiance();
        const float type = l.type == engine::LightType::Directional ? 0.0f : l.type == engine::LightType::Point ? 1.0f : 2.0f;
        pos[i * 4 + 0] = p.x, pos[i * 4 + 1] = p.y, pos[i * 4 + 2] = p.z, pos[i * 4 + 3] = type;
        dir[i * 4 + 0] = f.x, dir[i * 4 + 1] = f.y, dir[i * 4 + 2] = f.z;
        dir[i * 4 + 3] = std::cos(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
        col[i * 4 + 0] = rad.r, col[i * 4 + 1] = rad.g, col[i * 4 + 2] = rad.b, col[i * 4 + 3] = l.range;
        if (_shadowLight < 0 && l.type == engine::LightType::Directional) _shadowLight = static_cast<int>(i);
    }
    // The shadow map belongs to the light DrawShadowMap picked: the first directional one that
    // casts, else the first directional one; the sort above keeps directional lights in order.
    for (size_t i = 0; i < lights.size(); ++i) {
        if (lights[i]->type == engine::LightType::Directional && lights[i]->shadows) {
            _shadowLight = static_cast<int>(i);
            break;
        }
    }

    _lit.Use();
    SetMatrix(_lit, "uViewProj", viewProj);
    SetMatrix(_lit, "uLightViewProj", lightViewProj);
    glUniform1i(_lit.Uniform("uLightCount"), static_cast<GLint>(lights.size()));
    glUniform4fv(_lit.Uniform("uLightPos"), MAX_LIGHTS, pos);
    glUniform4fv(_lit.Uniform("uLightDir"), MAX_LIGHTS, dir);
    glUniform4fv(_lit.Uniform("uLightColor"), MAX_LIGHTS, col);
    const engine::Color& ambient = engine::RenderSettings::AmbientLight();
    glUniform3f(_lit.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform3f(_lit.Uniform("uEye"), eye.x, eye.y, eye.z);
    int fogMode = 0;
    if (engine::RenderSettings::Fog()) {
        switch (engine::RenderSettings::GetFogMode()) {
            case engine::FogMode::Linear: fogMode = 1; break;
            case engine::FogMode::Exponential: fogMode = 2; break;
            case engine::FogMode::ExponentialSquared: fogMode = 3; break;
        }
    }
    const engine::Color& fog = engine::RenderSettings::FogColor();
    glUniform1i(_lit.Uniform("uFogMode"), fogMode);
    glUniform3f(_lit.Uniform("uFogColor"), fog.r, fog.g, fog.b);
    glUniform3f(_lit.Uniform("uFogParams"), engine::RenderSettings::FogDensity(), engine::RenderSettings::FogStartDistance(),
                engine::RenderSettings::FogEndDistance());
    glUniform1i(_lit.Uniform("uShadows"), shadows ? 1 : 0);
    glUniform1i(_lit.Uniform("uShadowLight"), _shadowLight);
    glUniform1f(_lit.Uniform("uShadowTexel"), 1.0f / SHADOW_MAP_SIZE);
    glUniform1i(_lit.Uniform("uTex"), 0);
    glUniform1i(_lit.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? _shadowTex : _noShadowTex);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    struct Transparent {
        engine::MeshRenderer* renderer;
        float distance;
    };
    std::vector<Transparent> transparent;
    auto draw = [&](engine::MeshRenderer& r) {
        const engine::Mesh* mesh = r.DrawMesh();
        std::shared_ptr<engine::Material> material = r.SharedMaterial();
        const engine::Color color = material ? material->GetColor(engine::Material::MAIN_COLOR) : engine::Color::White();
        const std::string shader = material ? material->Shader() : std::string("standard");
        const bool lit = shader.find("unlit") == std::string::npos && shader.find("additive") == std::string::npos;
        engine::Color emission(0, 0, 0, 1);
        if (material && material->HasProperty("_EmissionColor")) emission = material->GetColor("_EmissionColor");
        const Matrix4 model = r.GetTransform().LocalToWorld();
        SetMatrix(_lit, "uModel", model);
        SetMatrix(_lit, "uNormalMat", model.Inverse().Transposed());
        glUniform4f(_lit.Uniform("uColor"), color.r, color.g, color.b, color.a);
        glUniform3f(_lit.Uniform("uEmission"), emission.r, emission.g, emission.b);
        glUniform1i(_lit.Uniform("uLit"), lit ? 1 : 0);
        glUniform1i(_lit.Uniform("uShadows"), shadows && r.receiveShadows ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, _textures.Get(material ? material->GetTexture(engine::Material::MAIN_TEXTURE) : nullptr));
        GpuMesh* g = Upload(*mesh);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++_info.meshes;
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (engine::MeshRenderer* r : _lists.renderers) {
        const engine::Mesh* mesh = r->DrawMesh();
        if (!mesh || mesh->Indices().empty()) continue;
        auto material = r->SharedMaterial();
        const bool blended = material && (material->GetColor(engine::Material::MAIN_COLOR).a < 0.999f || material->Shader().find("additive") != std::string::npos);
        if (blended) {
            transparent.push_back({r, (r->GetTransform().Position() - eye).SqrMagnitude()});
            continue;
        }
        draw(*r);
    }
    if (!transparent.empty()) {
        std::sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const Transparent& t : transparent) {
            const bool additive = t.renderer->SharedMaterial()->Shader().find("additive") != std::string::npos;
            if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            draw(*t.renderer);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void SceneRenderer::DrawLines(const Matrix4& viewProj, const Vector3& eye) {
    _lineVertices.clear();
    for (engine::LineRenderer* line : _lists.lines) {
        const size_t n = line->PositionCount();
        if (n < 2) continue;
        std::vector<Vector3> pts;
        pts.reserve(n + 1);
        for (size_t i = 0; i < n; ++i) pts.push_back(line->WorldPosition(i));
        if (line->loop) pts.push_back(pts.front());
        float total = 0;
        for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).Magnitude();
        float along = 0;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Vector3 a = pts[i], b = pts[i + 1];
            const Vector3 seg = b - a;
            const float len = seg.Magnitude();
            if (len <= 1e-6f) continue;
            const float t0 = total > 0 ? along / total : 0.0f;
            along += len;
            const float t1 = total > 0 ? along / total : 1.0f;
            // Facing the camera: the strip widens across the view direction.
            const Vector3 toEye = eye - (a + b) * 0.5f;
            Vector3 side = Vector3::Cross(seg, toEye);
            if (side.SqrMagnitude() < 1e-12f) side = Vector3::Cross(seg, Vector3{0, 1, 0});
            side = side.Normalized();
            const float w0 = (line->startWidth + (line->endWidth - line->startWidth) * t0) * 0.5f;
            const float w1 = (line->startWidth + (line->endWidth - line->startWidth) * t1) * 0.5f;
            const engine::Color c0 = engine::Color::LerpUnclamped(line->startColor, line->endColor, t0);
            const engine::Color c1 = engine::Color::LerpUnclamped(line->startColor, line->endColor, t1);
            const Vector3 p[4] = {a - side * w0, a + side * w0, b - side * w1, b + side * w1};
            const engine::Color* c[4] = {&c0, &c0, &c1, &c1};
            for (int k : {0, 1, 2, 2, 1, 3}) {
                _lineVertices.insert(_lineVertices.end(), {p[k].x, p[k].y, p[k].z, c[k]->r, c[k]->g, c[k]->b, c[k]->a});
            }
        }
        ++_info.lines;
    }
    if (_lineVertices.empty()) return;
    _line.Use();
    SetMatrix(_line, "uViewProj", viewProj);
    glUniform1f(_line.Uniform("uGlow"), LINE_GLOW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_lineVertices.size() * sizeof(float)), _lineVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_lineVertices.size() / 7));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::Fullscreen() {
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

SceneRenderer::CompositeProgram* SceneRenderer::Composite(bool hdr, bool post, bool scaled) {
    CompositeProgram& c = _compositePrograms[(hdr ? 1 : 0) | (post ? 2 : 0) | (scaled ? 4 : 0)];
    if (!c.tried) {
        c.tried = true;
        const std::string fs = std::string("#version 300 es\n#define HDR ") + (hdr ? "1" : "0") + "\n#define POST " + (post ? "1" : "0") +
                               "\n#define SCALED " + (scaled ? "1" : "0") + "\n" + COMPOSITE_FS;
        if (c.program.Build("composite", post ? VIGNETTE_VS : FULLSCREEN_VS, fs.c_str(), _compositeError)) {
            c.scene = c.program.Uniform("uScene");
            c.bloom = c.program.Uniform("uBloom");
        } else {
            engine::Log::Error(_compositeError, "Renderer");
        }
    }
    return c.program.Ok() ? &c : nullptr;
}

void SceneRenderer::PostProcess(int width, int height, bool hdr, bool post) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (post) {
        const int bw = std::max(1, _scene.width / BLOOM_DIVISOR), bh = std::max(1, _scene.height / BLOOM_DIVISOR);
        const GLenum format = hdr ? GL_RGBA16F : GL_RGBA8;
        if (EnsureTarget(_bloomA, bw, bh, format, false) && EnsureTarget(_bloomB, bw, bh, format, false)) {
            glViewport(0, 0, bw, bh);
            glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.fbo);
            _bright.Use();
            glUniform1i(_bright.Uniform("uScene"), 0);
            glUniform2f(_bright.Uniform("uTexel"), 1.0f / static_cast<float>(_scene.width), 1.0f / static_cast<float>(_scene.height));
            glUniform1f(_bright.Uniform("uThreshold"), hdr ? 1.0f : 0.75f);
            glBindTexture(GL_TEXTURE_2D, _scene.color);
            Fullscreen();
            _blur.Use();
            glUniform1i(_blur.Uniform("uSource"), 0);
            glBindFramebuffer(GL_FRAMEBUFFER, _bloomB.fbo);
            glUniform2f(_blur.Uniform("uStep"), BLOOM_SPREAD / static_cast<float>(bw), 0.0f);
            glBindTexture(GL_TEXTURE_2D, _bloomA.color);
            Fullscreen();
            glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.fbo);
            glUniform2f(_blur.Uniform("uStep"), 0.0f, BLOOM_SPREAD / static_cast<float>(bh));
            glBindTexture(GL_TEXTURE_2D, _bloomB.color);
            Fullscreen();
        } else {
            post = false;
        }
    }
    const bool scaled = _scene.width != width || _scene.height != height;
    CompositeProgram* composite = Composite(hdr, post, scaled);
    if (!composite) composite = Composite(false, false, scaled);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (composite) {
        composite->program.Use();
        glUniform1i(composite->scene, 0);
        glUniform1i(composite->bloom, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, post ? _bloomA.color : _textures.White());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _scene.color);
        if (post) {
            glBindVertexArray(_emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, VIGNETTE_GRID_VERTICES);
            glBindVertexArray(0);
        } else {
            Fullscreen();
        }
    }
    glDepthMask(GL_TRUE);
}

}  // namespace platform
