#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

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

// Variant bits of the surface shader. The light counts are built in too: a loop over a
// uniform count indexes the light arrays per pixel, where a fixed count unrolls into plain
// reads (on a software rasteriser that is several times faster).
constexpr int FOG_BITS = 3;  // 0 none, 1 linear, 2 exponential, 3 squared exponential
constexpr int SHADOWED = 4;
constexpr int TEXTURED = 8;
constexpr int LIT = 16;
constexpr int DIR_SHIFT = 5;     // 4 bits: directional lights
constexpr int LOCAL_SHIFT = 9;   // 4 bits: point and spot lights reaching the mesh

const char* LIT_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
#if LIT
uniform mat3 uNormalMat;
out vec3 vNormal;
#endif
#if LIT || FOG
out vec3 vWorld;
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if SHADOWS
uniform mat4 uShadowMatrix;  // world to shadow-map texture space, depth bias included
out vec3 vShadow;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
#if LIT
    vNormal = uNormalMat * aNormal;
#endif
#if LIT || FOG
    vWorld = w.xyz;
#endif
#if TEXTURED
    vUv = aUv;
#endif
#if SHADOWS
    vShadow = (uShadowMatrix * w).xyz;
#endif
    gl_Position = uViewProj * w;
}
)";

const char* LIT_FS = R"(
precision highp float;
precision highp sampler2DShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
#if TEXTURED
uniform sampler2D uTex;
in vec2 vUv;
#endif
#if LIT || FOG
uniform vec3 uEye;
in vec3 vWorld;
#endif
#if LIT
uniform vec3 uAmbient;
uniform vec3 uDirToLight[MAX_LIGHTS];
uniform vec3 uDirColor[MAX_LIGHTS];
// Only the lights whose range reaches this mesh.
uniform vec4 uLocalPos[MAX_LIGHTS];     // xyz, w: 1 / range
uniform vec4 uLocalDir[MAX_LIGHTS];     // spot axis, w: cos where the cone ends (below -1 for a point light)
uniform vec4 uLocalColor[MAX_LIGHTS];   // radiance, w: cos where the cone is at full strength
in vec3 vNormal;
#endif
#if SHADOWS
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
in vec3 vShadow;
#endif
#if FOG
uniform vec3 uFogColor;
uniform vec2 uFogParams;  // linear: end, 1 / (end - start); exponential: density
#endif
out vec4 oColor;

#if SHADOWS
// Four filtered taps half a texel apart: each compares 2 x 2 texels, together a 3 x 3 tent.
float Sunlit() {
    vec3 p = vShadow;
    float h = 0.5 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.x - h, p.y - h, p.z)) + texture(uShadowMap, vec3(p.x + h, p.y - h, p.z)) +
                texture(uShadowMap, vec3(p.x - h, p.y + h, p.z)) + texture(uShadowMap, vec3(p.x + h, p.y + h, p.z));
    bool outside = p.z >= 0.998 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0;
    return outside ? 1.0 : sum * 0.25;
}
#endif

#if LIT
vec3 Shade(vec3 n, vec3 v, vec3 l, vec3 radiance) {
    float ndl = max(dot(n, l), 0.0);
    float s = max(dot(n, normalize(l + v)), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;  // to the 32nd
    return radiance * (ndl + (ndl > 0.0 ? s * 0.25 : 0.0));
}
#endif

void main() {
    vec4 base = uColor;
#if TEXTURED
    base *= texture(uTex, vUv);
#endif
    vec3 c = base.rgb;
#if LIT
    vec3 n = normalize(vNormal);
    n = gl_FrontFacing ? n : -n;
    vec3 v = normalize(uEye - vWorld);
    vec3 light = uAmbient;
#if SHADOWS
    light += Shade(n, v, uDirToLight[0], uDirColor[0]) * Sunlit();
#endif
    for (int i = SHADOWS; i < DIR_COUNT; ++i) light += Shade(n, v, uDirToLight[i], uDirColor[i]);
    for (int i = 0; i < LOCAL_COUNT; ++i) {
        vec3 d = uLocalPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float x = min(dist * uLocalPos[i].w, 1.0);
        float att = (1.0 - x * x) * (1.0 - x * x);
        att *= smoothstep(uLocalDir[i].w, uLocalColor[i].w, dot(-l, uLocalDir[i].xyz));
        light += Shade(n, v, l, uLocalColor[i].rgb * att);
    }
    c *= light;
#endif
    c += uEmission;
#if FOG
    float dist = length(uEye - vWorld);
#if FOG == 1
    float f = clamp((uFogParams.x - dist) * uFogParams.y, 0.0, 1.0);
#elif FOG == 2
    float f = exp(-uFogParams.x * dist);
#else
    float k = uFogParams.x * dist;
    float f = exp(-k * k);
#endif
    c = mix(uFogColor, c, f);
#endif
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

// The six planes (a, b, c, d with a*x + b*y + c*z + d >= 0 inside) of a view-projection.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Matrix4& m) {
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 4; ++k) {
                planes[i * 2][k] = m(3, k) + m(i, k);
                planes[i * 2 + 1][k] = m(3, k) - m(i, k);
            }
        }
    }
    bool Overlaps(const Vector3& lo, const Vector3& hi) const {
        for (const auto& p : planes) {
            const float x = p[0] >= 0 ? hi.x : lo.x, y = p[1] >= 0 ? hi.y : lo.y, z = p[2] >= 0 ? hi.z : lo.z;
            if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
        }
        return true;
    }
};

void WorldBounds(const Matrix4& m, const Vector3& lo, const Vector3& hi, Vector3& outLo, Vector3& outHi) {
    const Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    const Vector3 wc = m.MultiplyPoint(c);
    const Vector3 we{std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                     std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                     std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
    outLo = wc - we;
    outHi = wc + we;
}

bool SphereTouchesBox(const Vector3& centre, float radius, const Vector3& lo, const Vector3& hi) {
    const float dx = std::max({lo.x - centre.x, 0.0f, centre.x - hi.x});
    const float dy = std::max({lo.y - centre.y, 0.0f, centre.y - hi.y});
    const float dz = std::max({lo.z - centre.z, 0.0f, centre.z - hi.z});
    return dx * dx + dy * dy + dz * dz <= radius * radius;
}

// Watertight when, with corners that share a position taken as one, every edge is walked once
// each way. Seams of a uv sphere or the split corners of a box still count as closed.
bool IsClosed(const engine::Mesh& mesh) {
    const auto& pos = mesh.Positions();
    const auto& idx = mesh.Indices();
    if (idx.size() < 12 || idx.size() % 3 != 0) return false;
    const Vector3 size = mesh.BoundsMax() - mesh.BoundsMin();
    const float quantum = std::max({size.x, size.y, size.z, 1e-6f}) * 1e-5f;
    std::unordered_map<uint64_t, uint32_t> ids;
    std::vector<uint32_t> weld(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        const Vector3 local = pos[i] - mesh.BoundsMin();
        auto q = [&](float v) { return static_cast<uint64_t>(std::clamp(std::lround(v / quantum), 0L, 0x1FFFFFL)); };
        const uint64_t key = q(local.x) | (q(local.y) << 21) | (q(local.z) << 42);
        weld[i] = ids.emplace(key, static_cast<uint32_t>(ids.size())).first->second;
    }
    std::unordered_map<uint64_t, int> balance;  // +1 for a -> b, -1 for b -> a, keyed by the lower id first
    for (size_t t = 0; t < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            if (idx[t + k] >= pos.size() || idx[t + (k + 1) % 3] >= pos.size()) return false;
            const uint32_t a = weld[idx[t + k]], b = weld[idx[t + (k + 1) % 3]];
            if (a == b) continue;
            const uint64_t key = a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
            balance[key] += a < b ? 1 : -1;
        }
    }
    return std::all_of(balance.begin(), balance.end(), [](const auto& e) { return e.second == 0; });
}

void SetMatrix(GLint location, const Matrix4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.Data()); }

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
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_lineVao) glDeleteVertexArrays(1, &_lineVao);
    if (_lineVbo) glDeleteBuffers(1, &_lineVbo);
}

bool SceneRenderer::Init(std::string& error) {
    if (!_depth.Build("depth", DEPTH_VS, DEPTH_FS, error) || !_line.Build("line", LINE_VS, LINE_FS, error) ||
        !_bright.Build("bright", FULLSCREEN_VS, BRIGHT_FS, error) || !_blur.Build("blur", FULLSCREEN_VS, BLUR_FS, error)) {
        return false;
    }
    // The most common builds up front, so that a driver refusing them shows at once.
    if (!Lit(LIT | (1 << DIR_SHIFT)) || !Composite(false, false, false)) {
        error = "surface shaders: " + _compositeError;
        return false;
    }
    _depthModel = _depth.Uniform("uModel");
    _depthViewProj = _depth.Uniform("uViewProj");
    _lineViewProj = _line.Uniform("uViewProj");
    _lineGlow = _line.Uniform("uGlow");
    _brightScene = _bright.Uniform("uScene");
    _brightTexel = _bright.Uniform("uTexel");
    _brightThreshold = _bright.Uniform("uThreshold");
    _blurSource = _blur.Uniform("uSource");
    _blurStep = _blur.Uniform("uStep");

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

    glGenTextures(1, &_shadowTex);
    glBindTexture(GL_TEXTURE_2D, _shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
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

SceneRenderer::LitProgram* SceneRenderer::Lit(int variant) {
    std::unique_ptr<LitProgram>& slot = _litPrograms[variant];
    if (!slot) {
        slot = std::make_unique<LitProgram>();
        LitProgram& p = *slot;
        const int fog = variant & FOG_BITS;
        std::string defines = "#version 300 es\n#define MAX_LIGHTS " + std::to_string(MAX_LIGHTS) + "\n#define FOG " + std::to_string(fog) +
                              "\n#define SHADOWS " + ((variant & SHADOWED) ? "1" : "0") + "\n#define TEXTURED " +
                              ((variant & TEXTURED) ? "1" : "0") + "\n#define LIT " + ((variant & LIT) ? "1" : "0") +
                              "\n#define DIR_COUNT " + std::to_string((variant >> DIR_SHIFT) & 15) + "\n#define LOCAL_COUNT " +
                              std::to_string((variant >> LOCAL_SHIFT) & 15) + "\n";
        std::string error;
        if (!p.program.Build("lit", (defines + LIT_VS).c_str(), (defines + LIT_FS).c_str(), error)) {
            engine::Log::Error(error, "Renderer");
            _compositeError = error;
            return nullptr;
        }
        GlProgram& g = p.program;
        p.model = g.Uniform("uModel");
        p.normalMat = g.Uniform("uNormalMat");
        p.viewProj = g.Uniform("uViewProj");
        p.shadowMatrix = g.Uniform("uShadowMatrix");
        p.color = g.Uniform("uColor");
        p.emission = g.Uniform("uEmission");
        p.ambient = g.Uniform("uAmbient");
        p.eye = g.Uniform("uEye");
        p.dirToLight = g.Uniform("uDirToLight");
        p.dirColor = g.Uniform("uDirColor");
        p.localPos = g.Uniform("uLocalPos");
        p.localDir = g.Uniform("uLocalDir");
        p.localColor = g.Uniform("uLocalColor");
        p.fogColor = g.Uniform("uFogColor");
        p.fogParams = g.Uniform("uFogParams");
        p.shadowTexel = g.Uniform("uShadowTexel");
        g.Use();
        glUniform1i(g.Uniform("uTex"), 0);
        glUniform1i(g.Uniform("uShadowMap"), 1);
    }
    return slot->program.Ok() ? slot.get() : nullptr;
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
    g.closed = IsClosed(mesh);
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

    Gather();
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

void SceneRenderer::Gather() {
    int fog = 0;
    if (engine::RenderSettings::Fog()) {
        switch (engine::RenderSettings::GetFogMode()) {
            case engine::FogMode::Linear: fog = 1; break;
            case engine::FogMode::Exponential: fog = 2; break;
            case engine::FogMode::ExponentialSquared: fog = 3; break;
        }
    }
    _draws.clear();
    for (engine::MeshRenderer* r : _lists.renderers) {
        const engine::Mesh* mesh = r->DrawMesh();
        if (!mesh || mesh->Indices().empty()) continue;
        Draw d;
        d.renderer = r;
        d.mesh = Upload(*mesh);
        d.model = r->GetTransform().LocalToWorld();
        WorldBounds(d.model, mesh->BoundsMin(), mesh->BoundsMax(), d.boundsMin, d.boundsMax);
        const std::shared_ptr<engine::Material> material = r->SharedMaterial();
        d.color = material ? material->GetColor(engine::Material::MAIN_COLOR) : engine::Color::White();
        d.emission = engine::Color(0, 0, 0, 1);
        std::shared_ptr<engine::Texture> texture;
        if (material) {
            const std::string& shader = material->Shader();
            d.additive = shader.find("additive") != std::string::npos;
            d.lit = shader.find("unlit") == std::string::npos && !d.additive;
            d.blended = d.color.a < 0.999f || d.additive;
            if (material->HasProperty("_EmissionColor")) d.emission = material->GetColor("_EmissionColor");
            texture = material->GetTexture(engine::Material::MAIN_TEXTURE);
        }
        d.texture = texture ? _textures.Get(texture) : 0;
        d.variant = fog | (d.texture ? TEXTURED : 0) | (d.lit ? LIT : 0);
        _draws.push_back(d);
    }
}

engine::Light* SceneRenderer::ShadowLight() const {
    // The first directional light that casts, else the first directional one.
    engine::Light* sun = nullptr;
    for (engine::Light* light : _lists.lights) {
        if (light->type != engine::LightType::Directional) continue;
        if (!sun || (light->shadows && !sun->shadows)) sun = light;
    }
    return sun;
}

bool SceneRenderer::DrawShadowMap(engine::Camera& camera, Matrix4& lightViewProj) {
    engine::Light* sun = ShadowLight();
    if (!sun) return false;
    const float distance = std::min(engine::RenderPipeline::Active()->ShadowDistance(), camera.farClipPlane);
    const float radius = std::max(0.5f, distance * 0.5f);
    const engine::Transform& eye = camera.GetTransform();
    const Vector3 dir = sun->GetTransform().Forward().Normalized();
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    // The map moves over the world in whole texels, so that the edges of shadows hold still
    // while the camera moves.
    const Matrix4 axes = Matrix4::LookAt(Vector3{0, 0, 0}, dir, up);
    Vector3 centre = axes.MultiplyPoint(eye.Position() + eye.Forward() * radius);
    const float texel = 2.0f * radius / static_cast<float>(SHADOW_MAP_SIZE);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    centre = axes.Inverse().MultiplyPoint(centre);
    const Matrix4 view = Matrix4::LookAt(centre - dir * (radius * 2.0f), centre, up);
    lightViewProj = Matrix4::Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f) * view;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glCullFace(GL_BACK);
    _depth.Use();
    SetMatrix(_depthViewProj, lightViewProj);
    const Frustum frustum(lightViewProj);
    for (const Draw& d : _draws) {
        if (!d.renderer->castShadows || !frustum.Overlaps(d.boundsMin, d.boundsMax)) continue;
        // A closed mesh's nearest surface always faces the light; thin and open ones cast
        // from either side.
        if (d.mesh->closed) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        SetMatrix(_depthModel, d.model);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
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

void SceneRenderer::GatherLights(const Vector3& eye, bool shadows) {
    // Directional ones first (they light everything), then the nearest others.
    std::vector<engine::Light*> lights(_lists.lights.begin(), _lists.lights.end());
    std::stable_sort(lights.begin(), lights.end(), [&](engine::Light* a, engine::Light* b) {
        const bool da = a->type == engine::LightType::Directional, db = b->type == engine::LightType::Directional;
        if (da != db) return da;
        return (a->GetTransform().Position() - eye).SqrMagnitude() < (b->GetTransform().Position() - eye).SqrMagnitude();
    });
    if (lights.size() > MAX_LIGHTS) lights.resize(MAX_LIGHTS);
    // The shadow map's light goes first: the shader shadows directional light 0 only.
    engine::Light* sun = shadows ? ShadowLight() : nullptr;
    if (auto it = std::find(lights.begin(), lights.end(), sun); sun && it != lights.end()) std::rotate(lights.begin(), it, it + 1);

    PassLights& p = _passLights;
    p = PassLights{};
    p.sunFirst = sun && !lights.empty() && lights.front() == sun;
    for (const engine::Light* l : lights) {
        const Vector3 f = l->GetTransform().Forward().Normalized();
        const engine::Color rad = l->Radiance();
        if (l->type == engine::LightType::Directional) {
            float* d = p.dirToLight + p.dirCount * 3;
            float* c = p.dirColor + p.dirCount * 3;
            d[0] = -f.x, d[1] = -f.y, d[2] = -f.z;
            c[0] = rad.r, c[1] = rad.g, c[2] = rad.b;
            ++p.dirCount;
            continue;
        }
        const int i = p.localCount++;
        const Vector3 pos = l->GetTransform().Position();
        p.centre[i] = pos;
        p.range[i] = l->range;
        float edge = -2.0f, full = -1.5f;  // a point light: the whole sphere is inside its "cone"
        if (l->type == engine::LightType::Spot) {
            edge = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
            full = edge + (1.0f - edge) * 0.25f;
        }
        float* lp = p.localPos + i * 4;
        float* ld = p.localDir + i * 4;
        float* lc = p.localColor + i * 4;
        lp[0] = pos.x, lp[1] = pos.y, lp[2] = pos.z, lp[3] = 1.0f / std::max(l->range, 1e-4f);
        ld[0] = f.x, ld[1] = f.y, ld[2] = f.z, ld[3] = edge;
        lc[0] = rad.r, lc[1] = rad.g, lc[2] = rad.b, lc[3] = full;
    }
}

void SceneRenderer::DrawMeshes(const Matrix4& viewProj, const Vector3& eye, bool shadows, const Matrix4& lightViewProj) {
    ++_pass;
    GatherLights(eye, shadows);
    shadows = shadows && _passLights.sunFirst;
    // Into the shadow map's texture space, with its depth bias.
    Matrix4 bias = Matrix4::Translate({0.5f, 0.5f, 0.5f - 0.002f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f});
    const Matrix4 shadowMatrix = bias * lightViewProj;
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _shadowTex);
        glActiveTexture(GL_TEXTURE0);
    }

    // What this camera sees: opaque meshes grouped by shader and texture, nearest first within
    // a group so the depth test spares pixels; blended ones after, farthest first.
    const Frustum frustum(viewProj);
    _order.clear();
    for (Draw& d : _draws) {
        if (!frustum.Overlaps(d.boundsMin, d.boundsMax)) continue;
        d.distance = (d.renderer->GetTransform().Position() - eye).SqrMagnitude();
        _order.push_back(&d);
    }
    std::sort(_order.begin(), _order.end(), [](const Draw* a, const Draw* b) {
        if (a->blended != b->blended) return !a->blended;
        if (a->blended) return a->distance > b->distance;
        if (a->variant != b->variant) return a->variant < b->variant;
        if (a->texture != b->texture) return a->texture < b->texture;
        return a->distance < b->distance;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    bool blending = false;
    for (const Draw* d : _order) {
        if (d->blended && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        }
        if (d->blended) {
            if (d->additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        const bool shadowed = shadows && d->lit && d->renderer->receiveShadows;
        DrawOne(*d, d->variant | (shadowed ? SHADOWED : 0), viewProj, eye, shadowMatrix);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void SceneRenderer::DrawOne(const Draw& d, int variant, const Matrix4& viewProj, const Vector3& eye, const Matrix4& shadowMatrix) {
    const PassLights& lights = _passLights;
    _drawLocals.clear();
    if (variant & LIT) {
        // Only the lights whose range reaches the mesh; the others would add nothing there.
        for (int i = 0; i < lights.localCount; ++i) {
            if (SphereTouchesBox(lights.centre[i], lights.range[i], d.boundsMin, d.boundsMax)) _drawLocals.push_back(i);
        }
        variant |= (lights.dirCount << DIR_SHIFT) | (static_cast<int>(_drawLocals.size()) << LOCAL_SHIFT);
    }
    LitProgram* p = Lit(variant);
    if (!p) return;
    p->program.Use();
    if (p->pass != _pass) {
        p->pass = _pass;
        p->uploadedLocals.assign(1, -1);  // nothing yet
        SetMatrix(p->viewProj, viewProj);
        SetMatrix(p->shadowMatrix, shadowMatrix);
        glUniform3f(p->eye, eye.x, eye.y, eye.z);
        const engine::Color& ambient = engine::RenderSettings::AmbientLight();
        glUniform3f(p->ambient, ambient.r, ambient.g, ambient.b);
        if (lights.dirCount > 0) {
            glUniform3fv(p->dirToLight, lights.dirCount, lights.dirToLight);
            glUniform3fv(p->dirColor, lights.dirCount, lights.dirColor);
        }
        const engine::Color& fog = engine::RenderSettings::FogColor();
        glUniform3f(p->fogColor, fog.r, fog.g, fog.b);
        if ((variant & FOG_BITS) == 1) {
            const float start = engine::RenderSettings::FogStartDistance(), end = engine::RenderSettings::FogEndDistance();
            glUniform2f(p->fogParams, end, 1.0f / std::max(end - start, 1e-4f));
        } else {
            glUniform2f(p->fogParams, engine::RenderSettings::FogDensity(), 0.0f);
        }
        glUniform1f(p->shadowTexel, 1.0f / static_cast<float>(SHADOW_MAP_SIZE));
    }
    SetMatrix(p->model, d.model);
    glUniform4f(p->color, d.color.r, d.color.g, d.color.b, d.color.a);
    glUniform3f(p->emission, d.emission.r, d.emission.g, d.emission.b);
    if (variant & LIT) {
        const Matrix4 inv = d.model.Inverse();
        float normal[9];  // the inverse transpose of the model's 3 x 3, column-major
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) normal[c * 3 + r] = inv(c, r);
        glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, normal);
        if (!_drawLocals.empty() && _drawLocals != p->uploadedLocals) {
            p->uploadedLocals = _drawLocals;
            float pos[4 * MAX_LIGHTS], dir[4 * MAX_LIGHTS], col[4 * MAX_LIGHTS];
            for (size_t k = 0; k < _drawLocals.size(); ++k) {
                const int i = _drawLocals[k];
                std::memcpy(pos + k * 4, lights.localPos + i * 4, 4 * sizeof(float));
                std::memcpy(dir + k * 4, lights.localDir + i * 4, 4 * sizeof(float));
                std::memcpy(col + k * 4, lights.localColor + i * 4, 4 * sizeof(float));
            }
            const auto n = static_cast<GLsizei>(_drawLocals.size());
            glUniform4fv(p->localPos, n, pos);
            glUniform4fv(p->localDir, n, dir);
            glUniform4fv(p->localColor, n, col);
        }
    }
    if (variant & TEXTURED) glBindTexture(GL_TEXTURE_2D, d.texture);
    glBindVertexArray(d.mesh->vao);
    glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++_info.meshes;
}

void SceneRenderer::DrawLines(const Matrix4& viewProj, const Vector3& eye) {
    _lineVertices.clear();
    for (engine::LineRenderer* line : _lists.lines) {
        const size_t n = line->PositionCount();
        if (n < 2) continue;
        std::vector<Vector3>& pts = _linePoints;
        pts.clear();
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
    SetMatrix(_lineViewProj, viewProj);
    glUniform1f(_lineGlow, LINE_GLOW);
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
            glUniform1i(_brightScene, 0);
            glUniform2f(_brightTexel, 1.0f / static_cast<float>(_scene.width), 1.0f / static_cast<float>(_scene.height));
            glUniform1f(_brightThreshold, hdr ? 1.0f : 0.75f);
            glBindTexture(GL_TEXTURE_2D, _scene.color);
            Fullscreen();
            _blur.Use();
            glUniform1i(_blurSource, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, _bloomB.fbo);
            glUniform2f(_blurStep, BLOOM_SPREAD / static_cast<float>(bw), 0.0f);
            glBindTexture(GL_TEXTURE_2D, _bloomA.color);
            Fullscreen();
            glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.fbo);
            glUniform2f(_blurStep, 0.0f, BLOOM_SPREAD / static_cast<float>(bh));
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
