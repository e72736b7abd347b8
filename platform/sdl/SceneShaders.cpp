#include "platform/sdl/SceneShaders.h"

namespace platform::shaders {

std::string SurfaceDefines(int variant, int maxLights) {
    auto flag = [&](int bit) { return (variant & bit) ? "1" : "0"; };
    return "#version 300 es\n#define MAX_LIGHTS " + std::to_string(maxLights) + "\n#define FOG " + std::to_string(variant & FOG_BITS) +
           "\n#define SHADOWS " + flag(SHADOWED) + "\n#define TEXTURED " + flag(TEXTURED) + "\n#define LIT " + flag(LIT) +
           "\n#define DIR_COUNT " + std::to_string((variant >> DIR_SHIFT) & 15) + "\n#define LOCAL_COUNT " +
           std::to_string((variant >> LOCAL_SHIFT) & 15) + "\n";
}

std::string CompositeDefines(bool hdr, bool post, bool scaled) {
    return std::string("#version 300 es\n#define HDR ") + (hdr ? "1" : "0") + "\n#define POST " + (post ? "1" : "0") + "\n#define SCALED " +
           (scaled ? "1" : "0") + "\n";
}

const char* const LIT_VS = R"(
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

const char* const LIT_FS = R"(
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

const char* const DEPTH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// The shadow map has no colour: the depth test does all the work.
const char* const DEPTH_FS = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const LINE_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

const char* const LINE_FS = R"(#version 300 es
precision mediump float;
uniform float uGlow;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor.rgb * vColor.a * uGlow, 1.0); }
)";

const char* const FULLSCREEN_VS = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Down to the bloom target in one go: four filtered taps cover the 4 x 4 texels under each
// bloom texel, each tap thresholded on its own so that a thin bright line still glows.
const char* const BRIGHT_FS = R"(#version 300 es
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
const char* const BLUR_FS = R"(#version 300 es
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
const char* const VIGNETTE_VS = R"(#version 300 es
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
const char* const COMPOSITE_FS = R"(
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

}  // namespace platform::shaders
