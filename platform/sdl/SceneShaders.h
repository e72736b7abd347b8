#pragma once
// The GLSL ES 3.00 sources of the 3D view: the surface shader and its variants, the shadow
// map's depth pass, laser lines, and the post-processing chain (bright pass, blur, composite).
// Sources without a "#version" line take one from the defines they are built with.
#include <string>

namespace platform::shaders {

// Variant bits of the surface shader. The light counts are built in too: a loop over a
// uniform count indexes the light arrays per pixel, where a fixed count unrolls into plain
// reads (on a software rasteriser that is several times faster).
inline constexpr int FOG_BITS = 3;  // 0 none, 1 linear, 2 exponential, 3 squared exponential
inline constexpr int SHADOWED = 4;
inline constexpr int TEXTURED = 8;
inline constexpr int LIT = 16;
inline constexpr int DIR_SHIFT = 5;     // 4 bits: directional lights
inline constexpr int LOCAL_SHIFT = 9;   // 4 bits: point and spot lights reaching the mesh
inline constexpr int SKINNED = 1 << 13;
inline constexpr int NORMAL_MAPPED = 1 << 14;
inline constexpr int EMISSION_MAPPED = 1 << 15;
inline constexpr int METAL_ROUGH_MAPPED = 1 << 16;
inline constexpr int ALPHA_TESTED = 1 << 17;
inline constexpr int SCIFI_BASE = 1 << 18;
inline constexpr int SCIFI_STRIPES = 1 << 19;
inline constexpr int SKY_REFLECTION = 1 << 20;  // smooth or metal surfaces: the sky seen in them
inline constexpr int PROBED = 1 << 21;          // ... or, inside a reflection probe's box, its cube
inline constexpr int RIGID = 1 << 22;           // skinned with one joint a vertex
inline constexpr int INSTANCED = 1 << 23;       // placed per instance, not by uModel

// Joint matrices a skinned draw may have; three vec4 rows each.
inline constexpr int MAX_JOINTS = 64;


// The defines that pick surface variant `variant` with arrays for `maxLights` lights, to stand
// before LIT_VS and LIT_FS.
std::string SurfaceDefines(int variant, int maxLights);
// The defines of a composite built for these switches, to stand before COMPOSITE_FS.
std::string CompositeDefines(bool hdr, bool post, bool scaled);

extern const char* const LIT_VS;
extern const char* const LIT_FS;
extern const char* const DEPTH_VS;
extern const char* const DEPTH_INSTANCED_VS;
// The depth pass for skinned casters: DEPTH_VS with the joints (needs a MAX_JOINTS define).
extern const char* const DEPTH_SKINNED_VS;
extern const char* const SKY_VS;
extern const char* const SKY_FS;
extern const char* const PARTICLE_VS;
extern const char* const PARTICLE_FS;
extern const char* const DEPTH_FS;
extern const char* const LINE_VS;
extern const char* const LINE_FS;
extern const char* const FULLSCREEN_VS;
extern const char* const BRIGHT_FS;
extern const char* const BLUR_FS;
extern const char* const VIGNETTE_VS;
extern const char* const COMPOSITE_FS;

// The vertices VIGNETTE_VS expects: two triangles for each cell of its 32 x 18 grid.
inline constexpr int VIGNETTE_GRID_VERTICES = 32 * 18 * 6;

}  // namespace platform::shaders
