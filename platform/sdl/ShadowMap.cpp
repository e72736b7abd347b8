/*
 * Draws the sun's depth map in two layers, so that unmoving scenery isn't drawn again each frame.
 * Draw fits a box to the view, sorts the casters with Still and has Sign record what each would
 * draw; a layer is redrawn only when its record differs from the last one drawn. Moving casters go
 * over a copy of the still map, so redrawing the still map makes the combined one out of date.
 * _shown is the texture that holds the frame's result. Init must succeed before Draw, and Draw
 * counts frames itself, so Still depends on being called from there.
 */
#include "platform/sdl/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Transform.h"
#include "platform/sdl/GpuMeshCache.h"
#include "platform/sdl/SceneGeometry.h"
#include "platform/sdl/SceneShaders.h"

namespace platform {

using engine::Matrix4;
using engine::Vector3;

// Only a shader that won't build makes this fail. An incomplete depth target is logged, drops _fbo
// and still returns true.
bool ShadowMap::Init(std::string& error) {
    if (!_depth.Build("depth", shaders::DEPTH_VS, shaders::DEPTH_FS, error)) return false;
    _model = _depth.Uniform("uModel");
    _viewProj = _depth.Uniform("uViewProj");
    if (!_depthInstanced.Build("depth (instanced)", shaders::DEPTH_INSTANCED_VS, shaders::DEPTH_FS, error)) return false;
    _instancedViewProj = _depthInstanced.Uniform("uViewProj");
    for (int rigid = 0; rigid < 2; ++rigid) {
        // The version directive has to be the first line of a shader, so the defines go between it
        // and the shared body. RIGID picks the variant, and its value is the index into _skinned.
        const std::string vs = "#version 300 es\n#define MAX_JOINTS " + std::to_string(shaders::MAX_JOINTS) + "\n#define RIGID " +
                               std::to_string(rigid) + "\n" + shaders::DEPTH_SKINNED_VS;
        if (!_skinned[rigid].Build("depth (skinned)", vs.c_str(), shaders::DEPTH_FS, error)) return false;
        _skinnedViewProj[rigid] = _skinned[rigid].Uniform("uViewProj");
        _joints[rigid] = _skinned[rigid].Uniform("uJoints");
    }

    if (!MakeTarget(_texture, _fbo) || !MakeTarget(_stillTexture, _stillFbo)) {
        engine::Log::Warning("no shadow map on this GPU: shadows are off", "Renderer");
        _fbo.Reset();
    }
    _shown = _stillTexture.Get();
    return true;
}

bool ShadowMap::MakeTarget(GlTexture& texture, GlFramebuffer& fbo) {
    // Linear filtering with a comparison: each tap compares four texels and blends the answers.
    texture = CreateClampedTexture(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, SIZE, SIZE, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // OpenGL ES 3 treats a depth texture with linear filtering as incomplete unless comparison is
    // on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    fbo = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.Get(), 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour reads and writes are switched off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// The first directional light wins, unless it casts no shadows and a later one does: with A off, B
// on and C on, the answer is B. Null means there is none.
engine::Light* ShadowMap::SunOf(const std::vector<engine::Light*>& lights) {
    engine::Light* sun = nullptr;
    for (engine::Light* light : lights) {
        if (light->type != engine::LightType::Directional) continue;
        if (!sun || (light->shadows && !sun->shadows)) sun = light;
    }
    return sun;
}

void ShadowMap::Draw(const engine::Camera& camera, const engine::Light& sun, const std::vector<SceneDraw>& draws, const std::vector<float>& palette,
                     Matrix4& lightViewProj) {
    const float distance = std::min(engine::RenderPipeline::Active()->ShadowDistance(), camera.farClipPlane);
    // The box is centred one radius ahead of the eye, so it reaches from the eye to the shadow
    // distance: 60 gives a radius of 30.
    const float radius = std::max(0.5f, distance * 0.5f);
    const engine::Transform& eye = camera.GetTransform();
    const Vector3 dir = sun.GetTransform().Forward().Normalized();
    // LookAt can't build its axes when the view direction and up are parallel, so a nearly
    // vertical sun takes z as up.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    // The map moves over the world in whole texels, so that the edges of shadows hold still
    // while the camera moves.
    const Matrix4 axes = Matrix4::LookAt(Vector3{0, 0, 0}, dir, up);
    Vector3 centre = axes.MultiplyPoint(eye.Position() + eye.Forward() * radius);
    // With a radius of 30 and a SIZE of 2048, a texel is about 0.03 units wide. The snapping is
    // done in the light's axes, where texels line up with x and y.
    const float texel = 2.0f * radius / static_cast<float>(SIZE);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    centre = axes.Inverse().MultiplyPoint(centre);
    // The light's eye sits two radii back and the far plane is at four, so casters up to two radii
    // from the centre towards the light are still caught.
    const Matrix4 view = Matrix4::LookAt(centre - dir * (radius * 2.0f), centre, up);
    lightViewProj = Matrix4::Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f) * view;

    // This comes before any call to Still, which takes a frame number of 0 to mean never.
    ++_frame;
    const Frustum frustum(lightViewProj);
    _still.clear();
    _moving.clear();
    for (const SceneDraw& d : draws) {
        if (!d.renderer->castShadows || d.additive || !frustum.Overlaps(d.boundsMin, d.boundsMax)) continue;
        (Still(d) ? _still : _moving).push_back(&d);
    }
    // A pose last seen at frame 100 is dropped at frame 240, while one seen at 120 is kept. The
    // renderer pointers serve only as keys here and are not followed.
    if ((_frame % 120) == 0) std::erase_if(_poses, [&](const auto& entry) { return entry.second.seen + 120 < _frame; });

    // A scissor left on would cut both the clear and the blit below.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, SIZE, SIZE);
    _stillSignature.resize(16);
    // The light matrix leads the record, so any change of view or sun redraws the still map.
    std::memcpy(_stillSignature.data(), lightViewProj.Data(), 16 * sizeof(float));
    for (const SceneDraw* d : _still) Sign(*d, palette, _stillSignature);
    if (_stillSignature != _stillDrawn) {
        glBindFramebuffer(GL_FRAMEBUFFER, _stillFbo.Get());
        DrawCasters(_still, palette, lightViewProj);
        // Swapping keeps the new record as the drawn one and reuses the old buffer next time.
        std::swap(_stillSignature, _stillDrawn);
        _movingValid = false;
        ++_stillDraws;
    }
    if (_moving.empty()) {
        _shown = _stillTexture.Get();
        return;
    }
    // The matrix isn't signed here: a new one has already redrawn the still map and cleared
    // _movingValid.
    _movingSignature.clear();
    for (const SceneDraw* d : _moving) Sign(*d, palette, _movingSignature);
    if (!_movingValid || _movingSignature != _movingDrawn) {
        // Back to the still map where the moving casters were and are now, then them over it:
        // a few characters cover a few thousand texels of the four million.
        const TexelRect now = Covered(_moving, lightViewProj);
        TexelRect back{0, 0, SIZE, SIZE};
        if (_movingValid) {
            // Casters that covered 100 to 200 and now cover 150 to 260 need 100 to 260 restored.
            // An empty rectangle is kept out of the union, as its corners would stretch it.
            back = {std::min(now.x0, _movingRect.x0), std::min(now.y0, _movingRect.y0), std::max(now.x1, _movingRect.x1),
                    std::max(now.y1, _movingRect.y1)};
            if (now.Empty()) back = _movingRect;
            else if (_movingRect.Empty()) back = now;
        }
        if (!back.Empty()) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _stillFbo.Get());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo.Get());
            // Depth can be blitted only with GL_NEAREST.
            glBlitFramebuffer(back.x0, back.y0, back.x1, back.y1, back.x0, back.y0, back.x1, back.y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
        // No clear, as that would wipe the still depth just copied in.
        DrawCasters(_moving, palette, lightViewProj, false);
        std::swap(_movingSignature, _movingDrawn);
        _movingRect = now;
        _movingValid = true;
        ++_movingDraws;
    }
    _shown = _texture.Get();
}

ShadowMap::TexelRect ShadowMap::Covered(const std::vector<const SceneDraw*>& draws, const Matrix4& lightViewProj) {
    // The bounds start inside out, so with no draws hi stays below lo and the result is an empty
    // rectangle.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const SceneDraw* d : draws) {
        // Each bit of the corner number picks min or max on one axis: 5 is max x, min y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{(corner & 1) ? d->boundsMax.x : d->boundsMin.x, (corner & 2) ? d->boundsMax.y : d->boundsMin.y,
                            (corner & 4) ? d->boundsMax.z : d->boundsMin.z};
            const Vector3 q = lightViewProj.MultiplyPoint(p);
            lo[0] = std::min(lo[0], q.x), lo[1] = std::min(lo[1], q.y);
            hi[0] = std::max(hi[0], q.x), hi[1] = std::max(hi[1], q.y);
        }
    }
    // Two texels more each way: what the rasteriser rounds in at a box's edge.
    auto texel = [](float ndc, float pad) {
        // With a SIZE of 2048, a low edge at -0.5 lands on texel 512 and is padded to 510. The
        // clamp keeps the blit inside the map.
        const float t = std::clamp((ndc * 0.5f + 0.5f) * static_cast<float>(SIZE) + pad, 0.0f, static_cast<float>(SIZE));
        return static_cast<int>(pad < 0 ? std::floor(t) : std::ceil(t));
    };
    if (hi[0] < lo[0]) return {};
    return {texel(lo[0], -2.0f), texel(lo[1], -2.0f), texel(hi[0], 2.0f), texel(hi[1], 2.0f)};
}

// Only a renderer's first draw in a frame compares poses; its other draws reuse that answer. A
// caster that moves has to rest for STILL_FRAMES before it counts as still again, and a skinned
// one never does.
bool ShadowMap::Still(const SceneDraw& d) {
    Pose& pose = _poses[d.renderer];
    if (pose.seen != _frame) {
        // First seen counts as still: most of what appears is scenery being loaded.
        if (pose.seen != 0 && std::memcmp(pose.model.Data(), d.model.Data(), 16 * sizeof(float)) != 0) pose.moved = _frame;
        pose.model = d.model;
        pose.seen = _frame;
    }
    return d.jointOffset < 0 && (pose.moved == 0 || _frame - pose.moved >= STILL_FRAMES);
}

// Whatever affects a caster's depth must be recorded here, or a change to it would leave an old
// shadow standing. Order counts too: the same casters in another order differ.
void ShadowMap::Sign(const SceneDraw& d, const std::vector<float>& palette, std::vector<uint32_t>& signature) {
    const auto mesh = reinterpret_cast<uintptr_t>(d.mesh);
    const uint32_t flags = (d.mesh->closed ? 1u : 0u) | (d.doubleSided ? 2u : 0u) | (d.mesh->rigid ? 4u : 0u);
    // The pointer is widened before the shift because shifting a 32-bit value by 32 is undefined.
    signature.insert(signature.end(), {static_cast<uint32_t>(mesh), static_cast<uint32_t>(static_cast<uint64_t>(mesh) >> 32),
                                       static_cast<uint32_t>(d.mesh->version), d.firstIndex, d.indexCount, flags});
    const float* values = d.model.Data();
    size_t count = 16;
    if (d.jointOffset >= 0) {
        // Skinned casters are placed by their joints, so those replace the model matrix. Offsets
        // count groups of four floats and a joint takes three groups: offset 6 with 2 joints reads
        // 24 floats from index 24.
        values = palette.data() + static_cast<size_t>(d.jointOffset) * 4;
        count = static_cast<size_t>(d.jointCount) * 12;
    }
    const size_t at = signature.size();
    signature.resize(at + count);
    std::memcpy(signature.data() + at, values, count * sizeof(float));
}

void ShadowMap::DrawCasters(const std::vector<const SceneDraw*>& casters, const std::vector<float>& palette, const Matrix4& lightViewProj,
                            bool clear) {
    // glClear leaves depth alone while depth writes are masked, so the mask comes first.
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Depth is pushed slightly away from the light, so that lit surfaces don't shadow themselves.
    glPolygonOffset(2.0f, 4.0f);
    glCullFace(GL_BACK);
    for (int rigid = 0; rigid < 2; ++rigid) {
        _skinned[rigid].Use();
        glUniformMatrix4fv(_skinnedViewProj[rigid], 1, GL_FALSE, lightViewProj.Data());
    }
    _depthInstanced.Use();
    glUniformMatrix4fv(_instancedViewProj, 1, GL_FALSE, lightViewProj.Data());
    // _depth is bound last so that it matches the PLAIN that inUse starts with.
    _depth.Use();
    glUniformMatrix4fv(_viewProj, 1, GL_FALSE, lightViewProj.Data());
    // Repeats of one piece as one draw; which side a caster culls is part of what they share.
    _batcher.Begin();
    for (const SceneDraw* caster : casters) {
        const bool culled = caster->mesh->closed && !caster->doubleSided;
        _batcher.Add(*caster, culled ? 1 : 0, 0, caster->jointOffset < 0);
    }
    // The two skin programs must stay at 1 and 2: program - 1 indexes _skinned and _joints, where
    // 1 is the rigid variant.
    enum Program { PLAIN, BLENDED_SKIN, RIGID_SKIN, INSTANCED };
    int inUse = PLAIN;
    for (const DrawBatch& batch : _batcher.Finish()) {
        const SceneDraw& d = *batch.draw;
        // A closed mesh's nearest surface always faces the light; thin and open ones cast
        // from either side.
        if (batch.variant == 1) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        const bool skinned = d.jointOffset >= 0;
        const bool instanced = batch.firstInstance >= 0;
        const int program = instanced ? INSTANCED : skinned ? (d.mesh->rigid ? RIGID_SKIN : BLENDED_SKIN) : PLAIN;
        // Uniforms go to the bound program, so the switch has to come before the joints or model
        // matrix are set.
        if (program != inUse) {
            inUse = program;
            if (program == INSTANCED) _depthInstanced.Use();
            else if (skinned) _skinned[program - 1].Use();
            else _depth.Use();
        }
        if (skinned) glUniform4fv(_joints[program - 1], d.jointCount * 3, palette.data() + static_cast<size_t>(d.jointOffset) * 4);
        else if (!instanced) glUniformMatrix4fv(_model, 1, GL_FALSE, d.model.Data());
        _batcher.Draw(batch);
    }
    // Face culling stays as the last batch set it, and the shadow framebuffer stays bound.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

}  // namespace platform
