/*
 * Keeps a cube map with its own framebuffer for each reflection probe and supplies what is needed
 * to render into its faces. For finds or makes a probe's cube, Wants tells whether it is due, and
 * BindFace with FaceViewProj sets up one face at a time. Containing then finds a captured cube for
 * a point. Purge drops the cubes of probes that are gone.
 */
#include "platform/sdl/ProbeCubes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/scene/Transform.h"

namespace platform {
namespace {

// GL's cube map axes: for each face, the world axis (and sign) of the texel's s, of its t, and
// of the face's own direction.
struct FaceAxes {
    // Axes are numbered 0 for x, 1 for y and 2 for z, and the signs are 1 or -1. For +X, s runs
    // along -z and t along -y.
    int s, t, major;
    float ss, ts, ms;
};
constexpr FaceAxes FACES[6] = {
    {2, 1, 0, -1, -1, 1},  // +X
    {2, 1, 0, 1, -1, -1},  // -X
    {0, 2, 1, 1, 1, 1},    // +Y
    {0, 2, 1, 1, -1, -1},  // -Y
    {0, 1, 2, 1, -1, 1},   // +Z
    {0, 1, 2, -1, -1, -1}, // -Z
};

}  // namespace

ProbeCubes::Cube* ProbeCubes::For(engine::ReflectionProbe& probe) {
    for (Cube& c : _cubes)
        if (c.probe.Get() == &probe) return c.texture ? &c : nullptr;
    Cube& c = _cubes.emplace_back();
    c.probe.Reset(&probe);
    // Read only when the cube is made; a later change of the probe's resolution does not resize
    // it.
    c.size = std::clamp(probe.resolution, 8, MAX_SIZE);
    c.texture = GlTexture::Create();
    glBindTexture(GL_TEXTURE_CUBE_MAP, c.texture.Get());
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, c.size, c.size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and the default filter expects mipmaps, without which the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    c.depth = GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, c.depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, c.size, c.size);
    c.fbo = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, c.fbo.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c.depth.Get());
    // Any face will do for the completeness check, since all six have the same size and format;
    // BindFace attaches the one to draw.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X, c.texture.Get(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::Log::Warning("no cube map target on this GPU: reflection probes show the sky", "Renderer");
        c.texture.Reset();
        return nullptr;
    }
    return &c;
}

// A request is pending while the probe's count differs from the one served, for example 3 against
// 2. These methods only read served and captured; the code that renders the faces has to update
// them.
bool ProbeCubes::Wants(const engine::ReflectionProbe& probe, const Cube& cube) {
    if (probe.refreshMode == engine::ProbeRefresh::EveryFrame) return true;
    if (probe.RenderRequests() != cube.served) return true;
    return !cube.captured && probe.refreshMode == engine::ProbeRefresh::OnEnable;
}

// All faces share one depth buffer, so depth must be cleared before each face or the previous one
// would hide parts of it.
void ProbeCubes::BindFace(const Cube& cube, int face) {
    glBindFramebuffer(GL_FRAMEBUFFER, cube.fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), cube.texture.Get(), 0);
    glViewport(0, 0, cube.size, cube.size);
}

// A 90 degree view: w is the distance along the face's axis, and s and t divided by it run from -1
// to 1. With n = 1 and f = 3 the depth scale is 2 and the offset -3, so distance 1 gives -1 / 1 =
// -1 and distance 3 gives 3 / 3 = 1. Needs 0 < n < f.
engine::Matrix4 ProbeCubes::FaceViewProj(int face, const engine::Vector3& position, float n, float f) {
    const FaceAxes& a = FACES[face];
    const float depthScale = (f + n) / (f - n), depthOffset = -2.0f * f * n / (f - n);
    engine::Matrix4 m = engine::Matrix4::Zero();
    m(0, a.s) = a.ss;
    m(1, a.t) = a.ts;
    m(3, a.major) = a.ms;
    m(2, a.major) = a.ms * depthScale;
    m(2, 3) = depthOffset;
    return m * engine::Matrix4::Translate(-position);
}

bool ProbeCubes::FaceMirrored(int face) {
    // A camera's view-projection keeps the world's handedness on screen (its view matrix
    // mirrors z once, its projection once more); a face whose axes have a negative determinant
    // shows the world mirrored.
    const FaceAxes& a = FACES[face];
    // The three direction rows of FaceViewProj without depth scaling. With the table above the
    // determinant is -1 for all six faces.
    float rows[3][3] = {};
    rows[0][a.s] = a.ss;
    rows[1][a.t] = a.ts;
    rows[2][a.major] = a.ms;
    const float det = rows[0][0] * (rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1]) - rows[0][1] * (rows[1][0] * rows[2][2] - rows[1][2] * rows[2][0]) +
                      rows[0][2] * (rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0]);
    return det < 0.0f;
}

const ProbeCubes::Cube* ProbeCubes::Containing(const engine::Vector3& point) const {
    for (const Cube& c : _cubes) {
        const engine::ReflectionProbe* p = c.probe.Get();
        if (!p || !c.captured || !p->IsActiveAndEnabled()) continue;
        // The box is aligned to the world axes and ignores the probe's rotation. A size of 10
        // reaches 5 each way, border included, and where boxes overlap the first cube in the list
        // wins.
        const engine::Vector3 d = point - p->GetTransform().Position();
        if (std::fabs(d.x) <= p->size.x * 0.5f && std::fabs(d.y) <= p->size.y * 0.5f && std::fabs(d.z) <= p->size.z * 0.5f) return &c;
    }
    return nullptr;
}

// Pointers got earlier from For or Containing must not be kept across this call.
void ProbeCubes::Purge() {
    std::erase_if(_cubes, [](const Cube& c) { return !c.probe; });
}

}  // namespace platform
