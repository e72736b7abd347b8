/*
 * Builds the GLSL ES 3.00 text for each stage of a frame and the preambles that switch its
 * features on and off. Depth shaders fill the shadow map that LIT_FS samples. Surfaces, sky,
 * particles and lines then write the scene colour, which BRIGHT_FS thins out, BLUR_FS spreads and
 * COMPOSITE_FS brings to the screen. LIT_VS, LIT_FS, DEPTH_SKINNED_VS and COMPOSITE_FS have no
 * version line and compile only behind a preamble; the other sources are complete. Attribute
 * locations, uniform names and varyings are the contract with the drawing code, so a change to one
 * has to be made on both sides.
 */
#include "platform/sdl/SceneShaders.h"

namespace platform::shaders {

// Unpacks `variant` into one define per feature. The fog bits go out as their raw value, because
// LIT_FS compares FOG with 1 and 2; the light counts are four bits each, so 15 is the most they
// can hold, and they must also stay within maxLights, the size of the uniform arrays. With 2 in
// the fog bits and 3 at DIR_SHIFT the text has "FOG 2" and "DIR_COUNT 3". Switches that are off
// are still defined, as 0, since GLSL ES rejects an undefined name in #if. Both stages need the
// same variant or their varyings will not match.
std::string SurfaceDefines(int variant, int maxLights) {
    auto flag = [&](int bit) { return (variant & bit) ? "1" : "0"; };
    return "#version 300 es\n#define MAX_LIGHTS " + std::to_string(maxLights) + "\n#define MAX_JOINTS " + std::to_string(MAX_JOINTS) +
           "\n#define FOG " + std::to_string(variant & FOG_BITS) + "\n#define SHADOWS " + flag(SHADOWED) + "\n#define TEXTURED " +
           flag(TEXTURED) + "\n#define LIT " + flag(LIT) + "\n#define DIR_COUNT " + std::to_string((variant >> DIR_SHIFT) & 15) +
           "\n#define LOCAL_COUNT " + std::to_string((variant >> LOCAL_SHIFT) & 15) + "\n#define SKINNED " + flag(SKINNED) +
           "\n#define NORMAL_MAP " + flag(NORMAL_MAPPED) + "\n#define EMISSION_MAP " + flag(EMISSION_MAPPED) + "\n#define METAL_ROUGH " +
           flag(METAL_ROUGH_MAPPED) + "\n#define ALPHA_TEST " + flag(ALPHA_TESTED) + "\n#define SCIFI_BASE " + flag(SCIFI_BASE) +
           "\n#define SCIFI_STRIPES " + flag(SCIFI_STRIPES) + "\n#define SKY_REFLECTION " + flag(SKY_REFLECTION) + "\n#define PROBED " + flag(PROBED) + "\n#define RIGID " + flag(RIGID) +
           "\n#define INSTANCED " + flag(INSTANCED) + "\n";
}

// The preamble for COMPOSITE_FS; the version directive has to come first in the text, so nothing
// may be put before it. `post` also decides the vertex shader: with POST 1 the fragment shader
// reads vVignette, which VIGNETTE_VS writes and FULLSCREEN_VS does not, so pairing it with the
// latter fails to link. `scaled` may be false only when the scene target has the size of the
// screen, because texelFetch then takes the pixel's own coordinates as the texel's. The brackets
// round each choice are needed, as + binds tighter than ?:.
std::string CompositeDefines(bool hdr, bool post, bool scaled) {
    return std::string("#version 300 es\n#define HDR ") + (hdr ? "1" : "0") + "\n#define POST " + (post ? "1" : "0") + "\n#define SCALED " +
           (scaled ? "1" : "0") + "\n";
}

// Joint matrices as three rows each: a mat4 each would take the whole 256 vectors a GLES 3
// device may have for 64 joints.
// A rigid mesh (one joint a vertex, as our characters are) reads one joint's rows: on a software
// rasteriser each indexed uniform read is a gather, and the vertices are shaded on one thread.
#define SKIN_GLSL \
    "uniform vec4 uJoints[MAX_JOINTS * 3];\n" \
    "void Skin(vec4 joints, vec4 weights, out vec4 r0, out vec4 r1, out vec4 r2) {\n" \
    "#if RIGID\n" \
    "    int k = int(joints.x) * 3;\n" \
    "    r0 = uJoints[k]; r1 = uJoints[k + 1]; r2 = uJoints[k + 2];\n" \
    "#else\n" \
    "    ivec4 j = ivec4(joints) * 3;\n" \
    "    r0 = uJoints[j.x] * weights.x + uJoints[j.y] * weights.y + uJoints[j.z] * weights.z + uJoints[j.w] * weights.w;\n" \
    "    r1 = uJoints[j.x + 1] * weights.x + uJoints[j.y + 1] * weights.y + uJoints[j.z + 1] * weights.z + uJoints[j.w + 1] * weights.w;\n" \
    "    r2 = uJoints[j.x + 2] * weights.x + uJoints[j.y + 2] * weights.y + uJoints[j.z + 2] * weights.z + uJoints[j.w + 2] * weights.w;\n" \
    "#endif\n" \
    "}\n"

// Takes a vertex to the world by one of three routes, skinning winning over instancing. Joint rows
// already lead to the world: with r0 = (1, 0, 0, 5) a point at x = 2 lands at 7. Blended weights
// must add up to 1, or the joints' translations shrink or grow with the sum; RIGID ignores
// weights. toWorld is filled column by column, hence r0.x, r1.x, r2.x first. Normals have their
// own matrix because uneven scale would tilt them, while tangents follow the surface and take the
// model's. vShadow is not divided by w, so uShadowMatrix must be free of perspective.
const char* const LIT_VS = R"(
#define USES_UV (TEXTURED || NORMAL_MAP || EMISSION_MAP || METAL_ROUGH || SCIFI_BASE || SCIFI_STRIPES)
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#if NORMAL_MAP
layout(location = 3) in vec4 aTangent;
#endif
#if SKINNED
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
)" SKIN_GLSL R"(
#endif
#if INSTANCED
layout(location = 6) in vec4 aModel0;
layout(location = 7) in vec4 aModel1;
layout(location = 8) in vec4 aModel2;
layout(location = 9) in vec4 aModel3;
layout(location = 10) in vec3 aNormalMat0;
layout(location = 11) in vec3 aNormalMat1;
layout(location = 12) in vec3 aNormalMat2;
#endif
uniform mat4 uModel;  // unused by skinned and instanced draws
uniform mat4 uViewProj;
#if LIT
uniform mat3 uNormalMat;
out vec3 vNormal;
#if NORMAL_MAP
out vec4 vTangent;
#endif
#endif
#if LIT || FOG
out vec3 vWorld;
#endif
#if USES_UV
out vec2 vUv;
#endif
#if SHADOWS
uniform mat4 uShadowMatrix;  // world to shadow-map texture space, depth bias included
out vec3 vShadow;
#endif
void main() {
#if SKINNED
    vec4 r0, r1, r2;
    Skin(aJoints, aWeights, r0, r1, r2);
    vec4 p = vec4(aPos, 1.0);
    vec4 w = vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
    mat3 toWorld = mat3(r0.x, r1.x, r2.x, r0.y, r1.y, r2.y, r0.z, r1.z, r2.z);
    mat3 normalToWorld = toWorld;  // joints scale evenly
#elif INSTANCED
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 w = model * vec4(aPos, 1.0);
    mat3 toWorld = mat3(model);
#if LIT
    mat3 normalToWorld = mat3(aNormalMat0, aNormalMat1, aNormalMat2);
#endif
#else
    vec4 w = uModel * vec4(aPos, 1.0);
    mat3 toWorld = mat3(uModel);
#if LIT
    mat3 normalToWorld = uNormalMat;
#endif
#endif
#if LIT
    vNormal = normalToWorld * aNormal;
#if NORMAL_MAP
    vTangent = vec4(toWorld * aTangent.xyz, aTangent.w);
#endif
#endif
#if LIT || FOG
    vWorld = w.xyz;
#endif
#if USES_UV
    vUv = aUv;
#endif
#if SHADOWS
    vShadow = (uShadowMatrix * w).xyz;
#endif
    gl_Position = uViewProj * w;
}
)";

// Alpha test comes first, sparing cut-out pixels the lighting. SHADOWS doubles as the loop's first
// index: light 0 is added through Sunlit(), then the loop starts at 1, so the shadow map's light
// must be first. Local light falls as (1 - x²)², 0.5625 at half range and 0 at the end;
// uLocalDir.w must stay below uLocalColor.w, as smoothstep is undefined otherwise. Emission is
// added after lighting but before fog. Fog's f is the share of surface colour kept: linear from 20
// to 100 gives (100 - 60) / 80 = 0.5 at distance 60. Scifi patterns need vWorld, hence LIT or FOG.
const char* const LIT_FS = R"(
#define USES_UV (TEXTURED || NORMAL_MAP || EMISSION_MAP || METAL_ROUGH || SCIFI_BASE || SCIFI_STRIPES)
precision highp float;
precision highp sampler2DShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec4 uSurface;  // metallic, smoothness, normal-map strength, alpha cut-off
uniform vec2 uHighlight;  // the highlight's exponent and brightness for the material's smoothness
#if USES_UV
in vec2 vUv;
#endif
#if TEXTURED
uniform sampler2D uTex;
#endif
#if NORMAL_MAP
uniform sampler2D uNormalTex;
in vec4 vTangent;
#endif
#if METAL_ROUGH
uniform sampler2D uMetalRoughTex;  // G roughness, B metal
#endif
#if EMISSION_MAP
uniform sampler2D uEmissionTex;
#endif
#if PROBED
uniform samplerCube uProbe;
uniform float uProbeIntensity;
#endif
#if LIT || FOG
uniform vec3 uEye;
in vec3 vWorld;
#endif
#if LIT
// The light from the sky: overhead, at the horizon and from the ground (bounce), by direction.
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uDirToLight[MAX_LIGHTS];
uniform vec3 uDirColor[MAX_LIGHTS];
// Only the lights whose range reaches this mesh.
uniform vec4 uLocalPos[MAX_LIGHTS];     // xyz, w: 1 / range
uniform vec4 uLocalDir[MAX_LIGHTS];     // spot axis, w: cos where the cone ends (below -1 for a point light)
uniform vec4 uLocalColor[MAX_LIGHTS];   // radiance, w: cos where the cone is at full strength
in vec3 vNormal;
#endif
#if SCIFI_BASE || SCIFI_STRIPES
uniform vec3 uOverlay;
uniform vec3 uDirt;
uniform vec3 uDetail;
uniform vec4 uScifi0;
uniform vec4 uScifi1;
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

#if SCIFI_BASE || SCIFI_STRIPES
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1) * 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
// 1 along the borders of each uv tile (a face of a box, a panel of a sheet), 0 inside.
float Edge() {
    vec2 t = fract(vUv);
    vec2 e = min(t, 1.0 - t);
    return 1.0 - smoothstep(0.0, 0.07, min(e.x, e.y));
}
#endif

#if LIT
vec3 Hemi(vec3 d) { return mix(uSkyHorizon, d.y > 0.0 ? uSkyTop : uSkyGround, abs(d.y)); }

// Schlick's stand-in for pow(ndh, shininess): one division where pow costs a log and an exp,
// per light and pixel, on a software rasteriser too.
vec3 Shade(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 diffuse, vec3 f0, float shininess, float norm) {
    float ndl = max(dot(n, l), 0.0);
    float ndh = max(dot(n, normalize(l + v)), 0.0);
    float highlight = ndh / (shininess - shininess * ndh + ndh + 1e-4);
    return radiance * ndl * (diffuse + f0 * (norm * highlight));
}
#endif

void main() {
    vec4 base = uColor;
#if TEXTURED
    base *= texture(uTex, vUv);
#endif
#if ALPHA_TEST
    if (base.a < uSurface.w) discard;
#endif
    vec3 albedo = base.rgb;
    float metal = uSurface.x;
    float smoothness = uSurface.y;
    float occlusion = 1.0;
#if METAL_ROUGH
    vec4 mr = texture(uMetalRoughTex, vUv);
    metal *= mr.b;
    smoothness = 1.0 - (1.0 - smoothness) * mr.g;
#endif
#if SCIFI_BASE
    // Large panels in the second tone, worn edges in the detail colour, grime in patches and
    // along the edges, a little relief from the same pattern.
    float grime = Noise(vWorld * 1.7) * 0.65 + Noise(vWorld * 5.3) * 0.35;
    float edge = Edge();
    albedo = mix(albedo, uOverlay, step(0.5, Hash(floor(vWorld * 0.5 + 0.013))) * 0.85);
    albedo = mix(albedo, uDetail, edge * uScifi0.y);
    smoothness = mix(smoothness, uScifi0.z, edge * uScifi0.y);
    float dirt = clamp(uScifi0.x * (0.3 + 1.4 * grime) + uScifi0.w * edge * grime * 2.0, 0.0, 1.0);
    albedo = mix(albedo, uDirt, dirt);
    smoothness *= 1.0 - dirt * 0.7;
    occlusion = 1.0 - uScifi1.x * edge * 0.5;
#elif SCIFI_STRIPES
    float grime = Noise(vWorld * 2.3);
    float edge = Edge();
    albedo = mix(albedo, uOverlay, step(0.5, fract((vUv.x + vUv.y) * 3.0)));
    float wear = smoothstep(1.0 - uScifi0.y * 1.5, 1.0, max(edge * 0.9, grime));
    albedo = mix(albedo, uDetail, wear);
    float scratch = step(1.0 - uScifi0.z * 0.4, Hash(floor(vec3(vUv * vec2(48.0, 5.0), 0.5))));
    albedo = mix(albedo, uDetail * 1.15, scratch * 0.7);
    albedo = mix(albedo, uDirt, clamp(uScifi0.x * (0.4 + 1.2 * grime), 0.0, 1.0));
    metal = max(metal, wear * 0.8);
#endif
    vec3 c = albedo;
#if LIT
    vec3 n = normalize(vNormal);
    n = gl_FrontFacing ? n : -n;
#if NORMAL_MAP
    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
    vec3 b = cross(n, t) * vTangent.w;
    vec3 m = texture(uNormalTex, vUv).xyz * 2.0 - 1.0;
    m.xy *= uSurface.z;
    n = normalize(t * m.x + b * m.y + n * m.z);
#endif
#if SCIFI_BASE
    n = normalize(n + (vec3(grime, 0.5, 1.0 - grime) - 0.5) * uScifi1.y * 0.3);
#endif
    vec3 v = normalize(uEye - vWorld);
    vec3 diffuse = albedo * (1.0 - metal);
    vec3 f0 = mix(vec3(0.04), albedo, metal);
#if METAL_ROUGH || SCIFI_BASE
    float shininess = exp2(smoothness * 10.0 + 1.0);
    float norm = (shininess + 8.0) * 0.0398;  // keeps a highlight's energy as it narrows
#else
    float shininess = uHighlight.x;
    float norm = uHighlight.y;
#endif
    vec3 light = Hemi(n) * diffuse * occlusion;
#if SKY_REFLECTION
    // The sky seen in the surface: stronger for smooth surfaces and at grazing angles.
    float edgeOn = 1.0 - max(dot(n, v), 0.0);
    float fresnel = edgeOn * edgeOn;
    fresnel *= fresnel * edgeOn;
#if PROBED
    vec3 seen = texture(uProbe, reflect(-v, n)).rgb * uProbeIntensity;
#else
    vec3 seen = Hemi(reflect(-v, n));
#endif
    light += seen * mix(f0, vec3(1.0), fresnel) * (smoothness * smoothness * occlusion);
#endif
#if SHADOWS
    light += Shade(n, v, uDirToLight[0], uDirColor[0], diffuse, f0, shininess, norm) * Sunlit();
#endif
    for (int i = SHADOWS; i < DIR_COUNT; ++i) light += Shade(n, v, uDirToLight[i], uDirColor[i], diffuse, f0, shininess, norm);
    for (int i = 0; i < LOCAL_COUNT; ++i) {
        vec3 d = uLocalPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float x = min(dist * uLocalPos[i].w, 1.0);
        float att = (1.0 - x * x) * (1.0 - x * x);
        att *= smoothstep(uLocalDir[i].w, uLocalColor[i].w, dot(-l, uLocalDir[i].xyz));
        light += Shade(n, v, l, uLocalColor[i].rgb * att, diffuse, f0, shininess, norm);
    }
    c = light;
#endif
    vec3 emission = uEmission;
#if EMISSION_MAP
    emission *= texture(uEmissionTex, vUv).rgb;
#endif
    c += emission;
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

// The depth pass for meshes placed by a single matrix. It reads nothing but the position, from the
// same location as in LIT_VS, so a mesh's vertex setup serves both passes. The placing must stay
// equivalent to the one in LIT_VS: the surface shader compares its own depth with what is stored
// here, and a mesh moved in only one of them would be shadowed in the wrong place. With no uv
// handed on and an empty fragment shader, whole triangles are written, whatever the material's
// texture cuts out.
const char* const DEPTH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Repeats of one caster, placed per instance (DrawBatcher.h).
const char* const DEPTH_INSTANCED_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 6) in vec4 aModel0;
layout(location = 7) in vec4 aModel1;
layout(location = 8) in vec4 aModel2;
layout(location = 9) in vec4 aModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0)); }
)";

// Poses the caster with the same Skin() as LIT_VS, so the shadow follows the pose seen on screen.
// There is no uModel, since the joint rows already end in world space; applying the model matrix
// too would move the caster twice. The text starts without a version line because Skin() needs
// MAX_JOINTS and RIGID, which SurfaceDefines supplies, and RIGID must agree with the mesh: set for
// a mesh with blended joints, it would follow the first joint alone. At 64 joints the rows take
// 192 uniform vectors, which leaves room for uViewProj within 256.
const char* const DEPTH_SKINNED_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
)" SKIN_GLSL R"(
uniform mat4 uViewProj;
void main() {
    vec4 r0, r1, r2;
    Skin(aJoints, aWeights, r0, r1, r2);
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
}
)";

// The shadow map has no colour: the depth test does all the work.
const char* const DEPTH_FS = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky behind everything: drawn at the far plane after the opaque meshes, so only the pixels
// they left are shaded. The view ray is worked out at the corners: on the far plane it changes
// linearly across the screen.
const char* const SKY_VS = R"(#version 300 es
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalised per pixel because interpolation does not keep its length. Both halves
// equal the horizon colour at d.y = 0, so they meet without a seam; the roots make the colour
// change fastest there, halfway to the top colour at d.y = 0.25 but halfway to the ground's at
// only -0.0625. Hemi() in LIT_FS mixes linearly instead, so its reflected sky is softer than this
// one. The sun is a wide glow, s to the 16th, plus a disc that is full within about 1.1 degrees
// and gone by 2, which needs a unit uSunDir. Clamping s at 0 matters: an even power would
// otherwise glow opposite the sun too.
const char* const SKY_FS = R"(#version 300 es
precision highp float;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;  // black without a sun
in vec3 vDir;
out vec4 oColor;
void main() {
    vec3 d = normalize(vDir);
    float up = max(d.y, 0.0), down = max(-d.y, 0.0);
    vec3 c = d.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(up)) : mix(uSkyHorizon, uSkyGround, sqrt(sqrt(down)));
    float s = max(dot(d, uSunDir), 0.0);
    float s2 = s * s, s8 = s2 * s2 * s2 * s2;
    c += uSunColor * (s8 * s8 * 0.15 + smoothstep(0.9994, 0.9998, s) * 3.0);
    oColor = vec4(c, 1.0);
}
)";

// Particles: camera-facing quads, four vertices each made from one particle's centre, size,
// spin and colour; additive ones glow through the bloom.
const char* const PARTICLE_VS = R"(#version 300 es
layout(location = 0) in vec4 aCentre;  // xyz, w: half size
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;  // -1..1
layout(location = 3) in float aSpin;   // radians
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
    float c = cos(aSpin), s = sin(aSpin);
    vec2 k = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
    vec3 p = aCentre.xyz + (uCamRight * k.x + uCamUp * k.y) * aCentre.w;
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Makes a soft round spot out of the square. r is the squared distance from the centre, and
// opacity falls as (1 - r)²: halfway out r is 0.25 and 0.5625 is left, at the rim nothing. The
// clamp must come before the squaring, because at the quad's corners r is 2 and (1 - 2)² would
// make them fully opaque. r is worked out per pixel since it is 2 at all four corners and would
// interpolate to a constant. The colour is not multiplied by the opacity here, so the blend has to
// use the source alpha.
const char* const PARTICLE_FS = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vCorner;
out vec4 oColor;
void main() {
    float r = dot(vCorner, vCorner);
    float a = clamp(1.0 - r, 0.0, 1.0);
    oColor = vec4(vColor.rgb, vColor.a * a * a);
}
)";

// Vertices arrive in world space, as the view-projection is the one transform applied; unlike
// PARTICLE_VS, nothing here turns them to the camera or gives them a width. The colour is set per
// vertex and interpolated, so a line can change tint or fade along its length. Location 1 is the
// colour here but the normal in LIT_VS, so the two cannot share a vertex setup.
const char* const LINE_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// Alpha is multiplied into the colour and 1 is written in its place, so a faded line comes out
// darker rather than more transparent, and at alpha 0 it is black, which adds nothing when blended
// by addition. uGlow can lift the result above 1: a full channel at alpha 0.5 with a glow of 3
// gives 1.5. A half-float target keeps that value for BRIGHT_FS to pick up, while an 8-bit one
// cuts it to 1.
const char* const LINE_FS = R"(#version 300 es
precision mediump float;
uniform float uGlow;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor.rgb * vColor.a * uGlow, 1.0); }
)";

// Covers the screen with one triangle made from gl_VertexID alone, so it is drawn as three
// vertices with no attributes. Ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which are the
// corners (-1, -1), (3, -1) and (-1, 3); what sticks out is clipped, and vUv runs from 0 to 1 over
// the visible part. A single triangle has no diagonal along which pixels would be shaded twice.
// Depth is 0 in clip space, the middle of the range and not the far plane SKY_VS uses, so a depth
// test left on could reject pixels.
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
