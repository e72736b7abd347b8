/*
 * Draws the 3D view into an offscreen target and resolves it to the window through the post pass.
 * Render collects the scene's lists, Gather flattens them into one draw list and joint palette,
 * and probe captures and cameras then all go through DrawMeshes, which culls, sorts and batches
 * that list for its own viewpoint. Surface programs are built per combination of feature bits and
 * light counts, and a pass counter tells which of them still need the pass's uniforms. Draws point
 * into the mesh and material caches, so these are trimmed after the drawing is done.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/EnvironmentLighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Textures.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "platform/sdl/SceneGeometry.h"
#include "platform/sdl/SceneShaders.h"

namespace platform {
namespace {

using engine::Matrix4;
using engine::Vector3;
using namespace shaders;

// GL_FALSE tells GL that the data is already column-major, so it is uploaded without a transpose.
void SetMatrix(GLint location, const Matrix4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.Data()); }

}  // namespace

bool SceneRenderer::Init(std::string& error) {
    if (!_shadows.Init(error) || !_sky.Init(error) || !_particles.Init(error) || !_linePass.Init(error) || !_post.Init(error)) return false;
    // The most common build up front, so that a driver refusing it shows at once.
    if (!Lit(LIT | (1 << DIR_SHIFT))) {
        error = "surface shaders: " + _litError;
        return false;
    }
    return true;
}

// Programs are built the first time a variant is drawn and kept by variant. The slot is filled
// before the build, so a variant that failed is found again on later calls and gives nullptr
// without another compile or log entry.
SceneRenderer::LitProgram* SceneRenderer::Lit(int variant) {
    std::unique_ptr<LitProgram>& slot = _litPrograms[variant];
    if (!slot) {
        slot = std::make_unique<LitProgram>();
        LitProgram& p = *slot;
        const std::string defines = SurfaceDefines(variant, MAX_LIGHTS);
        if (!p.program.Build("lit", (defines + LIT_VS).c_str(), (defines + LIT_FS).c_str(), _litError)) {
            engine::Log::Error(_litError, "Renderer");
            return nullptr;
        }
        GlProgram& g = p.program;
        // A variant may have compiled some of these uniforms away. GL then reports location -1 and
        // ignores writes to it, so DrawOne can set most of them without asking which variant it
        // has.
        p.model = g.Uniform("uModel");
        p.normalMat = g.Uniform("uNormalMat");
        p.viewProj = g.Uniform("uViewProj");
        p.shadowMatrix = g.Uniform("uShadowMatrix");
        p.color = g.Uniform("uColor");
        p.emission = g.Uniform("uEmission");
        p.surface = g.Uniform("uSurface");
        p.highlight = g.Uniform("uHighlight");
        p.joints = g.Uniform("uJoints");
        p.skyTop = g.Uniform("uSkyTop");
        p.skyHorizon = g.Uniform("uSkyHorizon");
        p.skyGround = g.Uniform("uSkyGround");
        p.overlay = g.Uniform("uOverlay");
        p.dirt = g.Uniform("uDirt");
        p.detail = g.Uniform("uDetail");
        p.scifi0 = g.Uniform("uScifi0");
        p.scifi1 = g.Uniform("uScifi1");
        p.eye = g.Uniform("uEye");
        p.dirToLight = g.Uniform("uDirToLight");
        p.dirColor = g.Uniform("uDirColor");
        p.localPos = g.Uniform("uLocalPos");
        p.localDir = g.Uniform("uLocalDir");
        p.localColor = g.Uniform("uLocalColor");
        p.fogColor = g.Uniform("uFogColor");
        p.fogParams = g.Uniform("uFogParams");
        p.shadowTexel = g.Uniform("uShadowTexel");
        // glUniform1i writes to the program in use, so this comes before the sampler units. Units
        // are set once per program and must match what DrawOne and DrawMeshes bind. The cube
        // sampler needs a unit of its own, as GL refuses a draw where a 2D and a cube sampler
        // share one.
        g.Use();
        glUniform1i(g.Uniform("uTex"), 0);
        glUniform1i(g.Uniform("uShadowMap"), 1);
        glUniform1i(g.Uniform("uNormalTex"), 2);
        glUniform1i(g.Uniform("uMetalRoughTex"), 3);
        glUniform1i(g.Uniform("uEmissionTex"), 4);
        glUniform1i(g.Uniform("uProbe"), 5);
        p.probeIntensity = g.Uniform("uProbeIntensity");
    }
    return slot->program.Ok() ? slot.get() : nullptr;
}

// Returns false, with nothing drawn to the window, when there is no camera or no offscreen target
// can be made; the caller then clears the window itself.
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
    // Rounded to the nearest pixel and kept at one or more: 1280 at scale 0.75 gives 960, while a
    // minimised window of 0 still gives a valid target of 1.
    const int tw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    bool hdr = pipeline->Hdr() && _floatTargets;
    if (hdr && !_scene.Ensure(tw, th, GL_RGBA16F, true)) {
        engine::Log::Warning("no half-float render target on this GPU: HDR is off", "Renderer");
        // Remembered for the renderer's lifetime, so the half-float format is not tried, nor the
        // warning repeated, on every later frame.
        _floatTargets = false;
        hdr = false;
    }
    if (!hdr && !_scene.Ensure(tw, th, GL_RGBA8, true)) {
        engine::Log::Error("no offscreen render target", "Renderer");
        return false;
    }
    _info.hdr = hdr;
    _info.targetWidth = tw;
    _info.targetHeight = th;

    // The order matters: the bounce is averaged over the draws Gather makes, the ambient is
    // composed from that bounce, and probe captures draw the same list lit by that ambient.
    Gather();
    if (EnvironmentRequested()) GatherEnvironment();
    ComposeEnvironment();
    CaptureProbes();
    engine::Camera* main = engine::Camera::Main();
    // With no main camera, the last in depth order decides on post-processing, being the one drawn
    // over the others.
    if (!main) main = _lists.cameras.back();
    for (engine::Camera* camera : _lists.cameras) {
        const bool shadows = _shadows.Available() && pipeline->ShadowDistance() > 0.0f && camera->renderShadows;
        DrawCamera(*camera, static_cast<float>(tw) / static_cast<float>(th), shadows);
        _info.shadows = _info.shadows || shadows;
    }
    // The cameras share one target, so post-processing is applied once to the combined picture,
    // and one camera's setting stands for all.
    _info.post = main->renderPostProcessing;
    _post.Run(_scene, width, height, hdr, _info.post, _textures.White());
    // Has to stay after the drawing, since the draws hold pointers into this cache. The frame
    // number is the one Gather passed to Get for the meshes in use.
    _meshes.Evict(_frame);
    if ((_frame % 120) == 0) {
        _materials.Purge();
        _probeCubes.Purge();
    }
    return true;
}

// Redraws the cube of any probe that asks for it, as six square views from the probe's position.
// Captures use the frame's draw list and ambient but no shadow map, and run before the cameras so
// that surfaces can sample the new faces in the same frame.
void SceneRenderer::CaptureProbes() {
    const bool sky = engine::RenderSettings::SkyBackground();
    const engine::Light* sun = sky ? ShadowMap::SunOf(_lists.lights) : nullptr;
    const engine::Color& fog = engine::RenderSettings::FogColor();
    // Fills whatever no mesh covers. With a sky background the sky pass paints over it; otherwise
    // the fog colour, or the ambient when fog is off, stands in for the distance.
    const engine::Color& clear = engine::RenderSettings::Fog() ? fog : engine::RenderSettings::AmbientLight();
    for (engine::ReflectionProbe* probe : _lists.probes) {
        ProbeCubes::Cube* cube = _probeCubes.For(*probe);
        if (!cube || !ProbeCubes::Wants(*probe, *cube)) continue;
        // Makes DrawMeshes drop the PROBED bit: a cube must not be sampled while its own faces are
        // being drawn into, which GL leaves undefined.
        _capturing = true;
        const Vector3 at = probe->GetTransform().Position();
        // The far plane is four times the longest side of the box, and 4 at the least: a box of 10
        // x 4 x 6 sees 40 units out.
        const float reach = std::max({probe->size.x, probe->size.y, probe->size.z, 1.0f}) * 4.0f;
        for (int face = 0; face < 6; ++face) {
            ProbeCubes::BindFace(*cube, face);
            glDisable(GL_SCISSOR_TEST);
            // glClear obeys the scissor and the depth mask, so both are reset or part of the face
            // would keep old contents.
            glDepthMask(GL_TRUE);
            glClearColor(clear.r, clear.g, clear.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFrontFace(ProbeCubes::FaceMirrored(face) ? GL_CW : GL_CCW);
            // The null sun turns shadows off for the capture, so the identity light matrix is
            // never looked through; the real sun is still passed for the sky's sake.
            DrawMeshes(ProbeCubes::FaceViewProj(face, at, 0.05f, reach), at, nullptr, Matrix4(), sun, sky);
        }
        // The cameras rely on counter-clockwise fronts, and the last face may have left the
        // winding reversed.
        glFrontFace(GL_CCW);
        _capturing = false;
        // Stored after the six faces, so Wants can compare it with the probe's count to see
        // whether a newer request has come.
        cube->served = probe->RenderRequests();
        cube->captured = true;
        ++_info.probeCaptures;
    }
}

// Tells whether the bounce light should be gathered again this frame. It has side effects: the
// counters it compares are brought up to date as it goes, so a request is reported once. The loop
// visits every probe even after the answer is known, or the remaining counts would lag and trigger
// another gather next frame.
bool SceneRenderer::EnvironmentRequested() {
    bool asked = engine::EnvironmentLighting::UpdateRequests() != _envServed || _env.gathers == 0;
    _envServed = engine::EnvironmentLighting::UpdateRequests();
    // Probes: a capture each time one is asked for, or every frame for those set so.
    for (const engine::ReflectionProbe* probe : _lists.probes) {
        if (probe->refreshMode == engine::ProbeRefresh::EveryFrame) asked = true;
        auto it = std::find_if(_probesServed.begin(), _probesServed.end(), [&](const auto& e) { return e.first == probe; });
        if (it == _probesServed.end()) {
            // A probe seen for the first time captures at once unless it waits to be asked.
            if (_probesServed.size() > 64) _probesServed.clear();
            // Storing the present count lets this one gather answer the requests made before the
            // probe was first seen.
            _probesServed.emplace_back(probe, probe->RenderRequests());
            asked = asked || probe->refreshMode == engine::ProbeRefresh::OnEnable || probe->RenderRequests() > 0;
        } else if (it->second != probe->RenderRequests()) {
            it->second = probe->RenderRequests();
            asked = true;
        }
    }
    return asked;
}

void SceneRenderer::GatherEnvironment() {
    // The bounce: the colour of the lit, opaque surfaces, by how much floor each covers. A room of
    // red panels lights its ceiling a little red.
    engine::Vector3 bounce{0, 0, 0};
    float area = 0.0f;
    for (const SceneDraw& d : _draws) {
        if (!d.lit || d.blended) continue;
        // The box's footprint seen from above is the weight, so a thin upright wall counts for
        // little. A 10 x 10 floor of 0.2 with a 5 x 4 crate top of 0.8 averages (20 + 16) / 120 =
        // 0.3.
        const float a = std::max(0.0f, (d.boundsMax.x - d.boundsMin.x) * (d.boundsMax.z - d.boundsMin.z));
        const engine::Color& c = d.material->color;
        bounce += engine::Vector3{c.r, c.g, c.b} * a;
        area += a;
    }
    // With no lit opaque surface the area is zero; the flag then makes ComposeEnvironment leave
    // the ground colour alone instead of blending in black.
    _env.bounce = area > 0.0f ? bounce / area : engine::Vector3{0, 0, 0};
    _env.hasBounce = area > 0.0f;
    ++_env.gathers;
}

// The ambient from the render settings as they are this frame, with the bounce last gathered.
void SceneRenderer::ComposeEnvironment() {
    auto rgb = [](const engine::Color& c) { return engine::Vector3{c.r, c.g, c.b}; };
    engine::Vector3 top, horizon, ground;
    if (engine::RenderSettings::GetAmbientMode() == engine::AmbientMode::Sky) {
        const float k = engine::RenderSettings::AmbientIntensity();
        top = rgb(engine::RenderSettings::SkyTop()) * k;
        horizon = rgb(engine::RenderSettings::SkyHorizon()) * k;
        ground = rgb(engine::RenderSettings::SkyGround()) * k;
    } else {
        // Outside sky mode the ambient is one flat colour from every direction, and the intensity
        // factor is not applied.
        top = horizon = ground = rgb(engine::RenderSettings::AmbientLight());
    }
    if (_env.hasBounce) {
        engine::Vector3 sun{0, 0, 0};
        if (engine::Light* l = ShadowMap::SunOf(_lists.lights)) {
            const engine::Color rad = l->Radiance();
            // How squarely the light falls on a floor: 1 when it points straight down, 0.5 at 60
            // degrees from vertical, and 0 when it is level or shines upwards.
            const float up = std::max(0.0f, -l->GetTransform().Forward().Normalized().y);
            sun = engine::Vector3{rad.r, rad.g, rad.b} * up;
        }
        const engine::Vector3 lit = sun * 0.25f + (top + horizon) * 0.5f;
        const engine::Vector3 reflected{_env.bounce.x * lit.x, _env.bounce.y * lit.y, _env.bounce.z * lit.z};
        // Bounce light comes from below, so top and horizon stay as set. A ground of 0.5 with
        // reflected light of 0.2 becomes 0.3 + 0.08 = 0.38.
        ground = ground * 0.6f + reflected * 0.4f;
    }
    _env.top = top;
    _env.horizon = horizon;
    _env.ground = ground;
}

// Builds the frame's draw list, one entry per non-empty submesh, with everything that does not
// depend on a camera: world bounds, textures and shader bits. Shadowing and light counts are added
// per pass. The list and palette must stay unchanged until the next frame, because later stages
// keep pointers and offsets into them.
void SceneRenderer::Gather() {
    // Fog sits in the lowest bits of the variant: 0 for none, 1 to 3 for the modes. DrawOne masks
    // it out again and treats 1 as linear.
    int fog = 0;
    if (engine::RenderSettings::Fog()) {
        switch (engine::RenderSettings::GetFogMode()) {
            case engine::FogMode::Linear: fog = 1; break;
            case engine::FogMode::Exponential: fog = 2; break;
            case engine::FogMode::ExponentialSquared: fog = 3; break;
        }
    }
    _draws.clear();
    _palette.clear();
    for (engine::MeshRenderer* r : _lists.renderers) {
        const engine::Mesh* mesh = r->DrawMesh();
        if (!mesh || mesh->Indices().empty()) continue;
        GpuMesh& gpu = _meshes.Get(*mesh, _frame);
        Matrix4 model;
        Vector3 lo, hi;
        int jointOffset = -1, jointCount = 0;
        const auto* skin = gpu.skinned ? dynamic_cast<const engine::SkinnedMeshRenderer*>(r) : nullptr;
        // A skeleton with more joints than the shader's array holds is drawn unskinned, placed by
        // its transform alone.
        if (skin && skin->JointCount() > 0 && skin->JointCount() <= static_cast<size_t>(MAX_JOINTS)) {
            // Counted in rows of four floats and read before ComputeSkin adds this mesh's rows. At
            // three rows a joint, a second mesh after one of 20 joints starts at row 60.
            jointOffset = static_cast<int>(_palette.size() / 4);
            jointCount = static_cast<int>(skin->JointCount());
            // The model matrix stays identity on this path: the joints already carry the vertices
            // to the world, and the bounds come from them too.
            skin->ComputeSkin(_palette, lo, hi);
        } else {
            model = r->GetTransform().LocalToWorld();
            WorldBounds(model, mesh->BoundsMin(), mesh->BoundsMax(), lo, hi);
        }
        const size_t submeshes = mesh->SubmeshCount();
        for (size_t sub = 0; sub < submeshes; ++sub) {
            const engine::Submesh range = mesh->GetSubmesh(sub);
            if (range.indexCount == 0) continue;
            const auto& slots = r->sharedMaterials;
            static const std::shared_ptr<engine::Material> none;
            // Submeshes beyond the last slot share its material: with two slots, the third submesh
            // takes slot 1. A renderer with no slots passes an empty pointer, which is why that
            // one is static and can be bound by reference.
            const std::shared_ptr<engine::Material>& material = slots.empty() ? none : slots[std::min(sub, slots.size() - 1)];
            const SurfaceMaterial& m = _materials.Get(material);
            SceneDraw d;
            d.renderer = r;
            // A plain pointer into the cache, like the material's below; both have to outlive the
            // passes of this frame.
            d.mesh = &gpu;
            d.material = &m;
            d.firstIndex = range.firstIndex;
            d.indexCount = range.indexCount;
            d.model = model;
            d.boundsMin = lo;
            d.boundsMax = hi;
            d.jointOffset = jointOffset;
            d.jointCount = jointCount;
            d.lit = m.lit;
            d.additive = m.additive;
            d.blended = m.blended;
            d.doubleSided = m.doubleSided;
            d.texture = m.mainTex ? _textures.Get(m.mainTex) : 0;
            // RIGID is set together with SKINNED or not at all, so a rigid mesh that fell back to
            // its transform takes the ordinary path.
            d.variant = fog | (d.texture ? TEXTURED : 0) | (d.lit ? LIT : 0) | (jointOffset >= 0 ? SKINNED | (gpu.rigid ? RIGID : 0) : 0) | (m.alphaTest ? ALPHA_TESTED : 0);
            if (m.emissionTex) {
                // Outside the lit branch, so unlit surfaces can glow from a map as well.
                d.emissionTexture = _textures.Get(m.emissionTex);
                d.variant |= EMISSION_MAPPED;
            }
            if (d.lit) {
                // A normal map is stored relative to the surface's tangents, so a mesh without
                // them keeps its plain normals.
                if (m.normalTex && gpu.tangents) {
                    d.normalTexture = _textures.Get(m.normalTex);
                    d.variant |= NORMAL_MAPPED;
                }
                if (m.metalRoughTex) {
                    d.metalRoughTexture = _textures.Get(m.metalRoughTex);
                    d.variant |= METAL_ROUGH_MAPPED;
                }
                // Where the sky in a surface is a percent or two of its light, it is not worth a
                // reflection per pixel: rough and plastic surfaces skip the term.
                if (m.metalRoughTex || m.smoothness >= 0.6f || m.metallic >= 0.5f || m.kind != SurfaceKind::Standard) {
                    d.variant |= SKY_REFLECTION;
                    // Chosen by the centre of the mesh's box, so a mesh lying across two probe
                    // boxes uses one cube throughout. Finding none leaves the plain sky
                    // reflection.
                    if (const ProbeCubes::Cube* cube = _probeCubes.Containing((lo + hi) * 0.5f)) {
                        d.variant |= PROBED;
                        d.probe = cube->texture.Get();
                        d.probeIntensity = cube->probe->intensity;
                    }
                }
                if (m.kind == SurfaceKind::ScifiBase) d.variant |= SCIFI_BASE;
                if (m.kind == SurfaceKind::ScifiStripes) d.variant |= SCIFI_STRIPES;
            }
            _draws.push_back(d);
        }
    }
}

// Draws one camera into the shared scene target, over what earlier cameras left there. The shadow
// map is fitted to this camera and drawn first, since it needs a framebuffer of its own; the scene
// target is bound afterwards. Meshes and sky follow, then particles, lines and the world pass on
// top.
void SceneRenderer::DrawCamera(engine::Camera& camera, float aspect, bool shadows) {
    Matrix4 lightViewProj;
    engine::Light* sun = shadows ? ShadowMap::SunOf(_lists.lights) : nullptr;
    if (sun) _shadows.Draw(camera, *sun, _draws, _palette, lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, _scene.Framebuffer());
    glViewport(0, 0, _scene.Width(), _scene.Height());
    glDisable(GL_SCISSOR_TEST);
    // A clear leaves depth untouched while depth writes are off, so they are turned on before it.
    glDepthMask(GL_TRUE);
    if (camera.clearMode == engine::CameraClear::Color) {
        const engine::Color& c = camera.clearColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearMode == engine::CameraClear::DepthOnly) {
        // Colour is kept, so this camera's meshes appear in front of the earlier picture whatever
        // their distance. Any other mode clears nothing and shares the earlier depth as well.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Matrix4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Vector3 eye = camera.GetTransform().Position();
    const bool sky = engine::RenderSettings::SkyBackground() && camera.clearMode == engine::CameraClear::Color;
    _info.sky = _info.sky || sky;
    // The sky gets its sun separately, because the shadow sun is null when shadows are off and the
    // sky should still show one.
    DrawMeshes(viewProj, eye, sun, lightViewProj, sky ? ShadowMap::SunOf(_lists.lights) : nullptr, sky);
    const engine::Transform& ct = camera.GetTransform();
    _info.particles += _particles.Draw(_lists.particles, viewProj, ct.Right(), ct.Up());
    _info.lines += _linePass.Draw(_lists.lines, viewProj, eye);
    if (_worldPass) _worldPass(viewProj, _scene.Height());
}

// Picks the pass's lights and packs them into flat arrays ready for upload, with directional and
// local lights counted apart. At most MAX_LIGHTS are kept, both kinds together, so many
// directional lights leave less room for local ones.
void SceneRenderer::GatherLights(const Vector3& eye, engine::Light* sun) {
    // Directional ones first (they light everything), then the nearest others.
    std::vector<engine::Light*>& lights = _passLightOrder;
    lights.assign(_lists.lights.begin(), _lists.lights.end());
    std::stable_sort(lights.begin(), lights.end(), [&](engine::Light* a, engine::Light* b) {
        const bool da = a->type == engine::LightType::Directional, db = b->type == engine::LightType::Directional;
        if (da != db) return da;
        return (a->GetTransform().Position() - eye).SqrMagnitude() < (b->GetTransform().Position() - eye).SqrMagnitude();
    });
    if (lights.size() > MAX_LIGHTS) lights.resize(MAX_LIGHTS);
    // The shadow map's light goes first: the shader shadows directional light 0 only.
    if (auto it = std::find(lights.begin(), lights.end(), sun); sun && it != lights.end()) std::rotate(lights.begin(), it, it + 1);

    // Reset as a whole, since the counts below are built up from zero and the previous pass had
    // another eye.
    PassLights& p = _passLights;
    p = PassLights{};
    // False when the sun was among the lights cut by the limit; DrawMeshes then draws without
    // shadows rather than shadowing a different light.
    p.sunFirst = sun && !lights.empty() && lights.front() == sun;
    for (const engine::Light* l : lights) {
        const Vector3 f = l->GetTransform().Forward().Normalized();
        const engine::Color rad = l->Radiance();
        if (l->type == engine::LightType::Directional) {
            float* d = p.dirToLight + p.dirCount * 3;
            float* c = p.dirColor + p.dirCount * 3;
            // Negated, as the shader wants the direction towards the light and Forward is the way
            // it shines.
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
            // Half the cone angle, as a cosine: a 60 degree spot has its edge at cos 30 = 0.866.
            edge = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
            // Full brightness starts a quarter of the way from the edge's cosine to 1: for an edge
            // of 0.866 that is about 0.9, or some 26 degrees off the axis.
            full = edge + (1.0f - edge) * 0.25f;
        }
        float* lp = p.localPos + i * 4;
        float* ld = p.localDir + i * 4;
        float* lc = p.localColor + i * 4;
        // The fourth value is the inverse range, sparing the shader a division; the floor keeps a
        // range of zero from giving infinity.
        lp[0] = pos.x, lp[1] = pos.y, lp[2] = pos.z, lp[3] = 1.0f / std::max(l->range, 1e-4f);
        ld[0] = f.x, ld[1] = f.y, ld[2] = f.z, ld[3] = edge;
        lc[0] = rad.r, lc[1] = rad.g, lc[2] = rad.b, lc[3] = full;
    }
}

// Draws the gathered list from one viewpoint into the framebuffer already bound, for cameras and
// probe faces alike. It culls and sorts, lets the batcher group the draws, then issues opaque
// batches, the sky and blended batches in that order. A null sun means no shadows, whereas skySun
// matters to the sky alone.
void SceneRenderer::DrawMeshes(const Matrix4& viewProj, const Vector3& eye, engine::Light* sun, const Matrix4& lightViewProj,
                               const engine::Light* skySun, bool sky) {
    // A new number makes every program reload its per-pass uniforms on first use, as eye, matrices
    // and lights may all have changed.
    ++_pass;
    GatherLights(eye, sun);
    const bool shadows = sun && _passLights.sunFirst;
    // Into the shadow map's texture space, with its depth bias.
    Matrix4 bias = Matrix4::Translate({0.5f, 0.5f, 0.5f - 0.002f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f});
    // Maps -1..1 to 0..1 and pulls depth slightly towards the light, so that a surface does not
    // shadow itself: a depth of 0.4 becomes 0.698 instead of 0.7.
    const Matrix4 shadowMatrix = bias * lightViewProj;
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _shadows.Texture());
        // Unit 0 is left active, as later binds that name no unit expect it.
        glActiveTexture(GL_TEXTURE0);
    }

    // What this camera sees: opaque meshes nearest first, so that the depth test turns away the
    // pixels they hide before any is shaded (on a software rasteriser the shading is the
    // frame); those that cut holes after them, as they cannot be turned away early; blended
    // ones last, farthest first. A few more changes of shader cost less than the shading.
    const Frustum frustum(viewProj);
    _order.clear();
    for (SceneDraw& d : _draws) {
        if (!frustum.Overlaps(d.boundsMin, d.boundsMax)) continue;
        // Measured to the middle of the box and overwritten in every pass, so it holds for the
        // current eye alone.
        d.distance = ((d.boundsMin + d.boundsMax) * 0.5f - eye).SqrMagnitude();
        _order.push_back(&d);
    }
    // The distances of blended draws run the other way because each is mixed with what is already
    // behind it. At equal distance, opaque draws are grouped by variant to save program changes.
    std::sort(_order.begin(), _order.end(), [](const SceneDraw* a, const SceneDraw* b) {
        if (a->blended != b->blended) return !a->blended;
        if (a->blended) return a->distance > b->distance;
        const bool ca = (a->variant & ALPHA_TESTED) != 0, cb = (b->variant & ALPHA_TESTED) != 0;
        if (ca != cb) return !ca;
        if (a->distance != b->distance) return a->distance < b->distance;
        return a->variant < b->variant;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    _batcher.Begin();
    for (const SceneDraw* d : _order) {
        const bool shadowed = shadows && d->lit && d->renderer->receiveShadows;
        const int variant = (d->variant & (_capturing ? ~PROBED : ~0)) | (shadowed ? SHADOWED : 0);
        uint32_t reaching = 0;
        if (variant & LIT) {
            // Only the lights whose range reaches the mesh; the others would add nothing there.
            for (int i = 0; i < _passLights.localCount; ++i) {
                // Bit i stands for local light i of this pass: lights 0 and 2 reaching the mesh
                // give 5. Unlit variants keep 0.
                if (SphereTouchesBox(_passLights.centre[i], _passLights.range[i], d->boundsMin, d->boundsMax)) reaching |= 1u << i;
            }
        }
        // The last argument is false for blended draws, whose far-to-near order has to survive,
        // and for skinned ones, which have joints of their own.
        _batcher.Add(*d, variant, reaching, !d->blended && d->jointOffset < 0);
    }
    bool blending = false;
    for (const DrawBatch& batch : _batcher.Finish()) {
        const SceneDraw* d = batch.draw;
        // On the first blended batch the sky goes in, after the opaque meshes so that it is hidden
        // behind them, and before blending so that glass has a sky to mix with. This relies on the
        // sort placing blended draws last.
        if (d->blended && !blending) {
            blending = true;
            if (sky) DrawSky(viewProj, eye, skySun);
            glEnable(GL_BLEND);
            // Must follow DrawSky, which turns depth writes back on. Blended surfaces still test
            // against depth but do not hide one another.
            glDepthMask(GL_FALSE);
        }
        if (d->blended) {
            if (d->additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (d->doubleSided) glDisable(GL_CULL_FACE);
        DrawOne(batch, viewProj, eye, shadowMatrix);
        if (d->doubleSided) glEnable(GL_CULL_FACE);
    }
    // Nothing blended was visible, so the loop never reached the point where the sky is drawn.
    if (sky && !blending) DrawSky(viewProj, eye, skySun);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Issues one batch: completes the variant with light counts, gets its program, and uploads what
// changed. Uniforms fall into three groups: those set once per program and pass, the local lights
// when their set differs, and the material's on every batch.
void SceneRenderer::DrawOne(const DrawBatch& batch, const Matrix4& viewProj, const Vector3& eye, const Matrix4& shadowMatrix) {
    const SceneDraw& d = *batch.draw;
    const PassLights& lights = _passLights;
    const bool instanced = batch.firstInstance >= 0;
    int variant = batch.variant | (instanced ? INSTANCED : 0);
    // Holds the indices of the lights that reach this batch, unpacked from the bit mask: a mask of
    // 5 gives {0, 2}.
    _drawLocals.clear();
    if (variant & LIT) {
        for (int i = 0; i < lights.localCount; ++i) {
            if (batch.lights & (1u << i)) _drawLocals.push_back(i);
        }
        // The counts are part of the variant, so a mesh reached by two local lights uses a
        // different program from one reached by three. Unlit variants carry no counts.
        variant |= (lights.dirCount << DIR_SHIFT) | (static_cast<int>(_drawLocals.size()) << LOCAL_SHIFT);
    }
    LitProgram* p = Lit(variant);
    // The program did not build; the batch is skipped and the rest of the frame goes on.
    if (!p) return;
    p->program.Use();
    if (p->pass != _pass) {
        p->pass = _pass;
        // No light has index -1, so the comparison further down is sure to differ and the first
        // lit batch with local lights uploads them.
        p->uploadedLocals.assign(1, -1);  // nothing yet
        SetMatrix(p->viewProj, viewProj);
        SetMatrix(p->shadowMatrix, shadowMatrix);
        glUniform3f(p->eye, eye.x, eye.y, eye.z);
        glUniform3f(p->skyTop, _env.top.x, _env.top.y, _env.top.z);
        glUniform3f(p->skyHorizon, _env.horizon.x, _env.horizon.y, _env.horizon.z);
        glUniform3f(p->skyGround, _env.ground.x, _env.ground.y, _env.ground.z);
        if (lights.dirCount > 0) {
            glUniform3fv(p->dirToLight, lights.dirCount, lights.dirToLight);
            glUniform3fv(p->dirColor, lights.dirCount, lights.dirColor);
        }
        const engine::Color& fog = engine::RenderSettings::FogColor();
        glUniform3f(p->fogColor, fog.r, fog.g, fog.b);
        if ((variant & FOG_BITS) == 1) {
            const float start = engine::RenderSettings::FogStartDistance(), end = engine::RenderSettings::FogEndDistance();
            // End and inverse length let the shader work out linear fog without dividing: from 10
            // to 60 gives 60 and 0.02. The floor covers an end at or before the start.
            glUniform2f(p->fogParams, end, 1.0f / std::max(end - start, 1e-4f));
        } else {
            glUniform2f(p->fogParams, engine::RenderSettings::FogDensity(), 0.0f);
        }
        glUniform1f(p->shadowTexel, 1.0f / static_cast<float>(ShadowMap::SIZE));
    }
    const SurfaceMaterial& m = *d.material;
    if (!instanced) SetMatrix(p->model, d.model);
    glUniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p->emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform4f(p->surface, m.metallic, m.smoothness, m.normalScale, m.cutoff);
    // Smoothness 0 gives an exponent of 2, 0.5 gives 64 and 1 gives 2048, so equal steps of
    // smoothness look about equally large.
    const float shininess = std::exp2(m.smoothness * 10.0f + 1.0f);
    // The strength rises with the exponent, making a tighter highlight brighter: 64 gives 72 *
    // 0.0398, about 2.87.
    glUniform2f(p->highlight, shininess, (shininess + 8.0f) * 0.0398f);
    // Three rows of four floats per joint, starting at the row Gather noted: 20 joints upload 60
    // vectors.
    if (variant & SKINNED) glUniform4fv(p->joints, d.jointCount * 3, _palette.data() + static_cast<size_t>(d.jointOffset) * 4);
    if (variant & (SCIFI_BASE | SCIFI_STRIPES)) {
        glUniform3f(p->overlay, m.overlay.x, m.overlay.y, m.overlay.z);
        glUniform3f(p->dirt, m.dirt.x, m.dirt.y, m.dirt.z);
        glUniform3f(p->detail, m.detail.x, m.detail.y, m.detail.z);
        glUniform4fv(p->scifi0, 1, m.params0);
        glUniform4fv(p->scifi1, 1, m.params1);
    }
    if ((variant & LIT) && !instanced) {
        // Normals need the inverse transpose to stay perpendicular under uneven scale: a model
        // stretched by 2 along x halves a normal's x. Reading inv(c, r) into column c, row r does
        // the transposing.
        const Matrix4 inv = d.model.Inverse();
        float normal[9];  // the inverse transpose of the model's 3 x 3, column-major
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) normal[c * 3 + r] = inv(c, r);
        glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, normal);
    }
    if (variant & LIT) {
        // Uniforms stay with their program, so neighbouring batches lit by the same lights skip
        // the upload.
        if (!_drawLocals.empty() && _drawLocals != p->uploadedLocals) {
            p->uploadedLocals = _drawLocals;
            float pos[4 * MAX_LIGHTS], dir[4 * MAX_LIGHTS], col[4 * MAX_LIGHTS];
            for (size_t k = 0; k < _drawLocals.size(); ++k) {
                const int i = _drawLocals[k];
                // Packs the chosen lights to the front, because the shader loops over the first n
                // entries: lights 0 and 2 land in places 0 and 1.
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
    auto bind = [](GLenum unit, GLuint texture) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, texture);
    };
    if (variant & NORMAL_MAPPED) bind(GL_TEXTURE2, d.normalTexture);
    if (variant & METAL_ROUGH_MAPPED) bind(GL_TEXTURE3, d.metalRoughTexture);
    if (variant & EMISSION_MAPPED) bind(GL_TEXTURE4, d.emissionTexture);
    if (variant & PROBED) {
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_CUBE_MAP, d.probe);
        glUniform1f(p->probeIntensity, d.probeIntensity);
    }
    // Also for the code after this, which binds to the active unit; the binds above may have left
    // another one selected.
    glActiveTexture(GL_TEXTURE0);
    if (variant & TEXTURED) glBindTexture(GL_TEXTURE_2D, d.texture);
    _batcher.Draw(batch);
    // Counts every instance as a mesh but the whole batch as one draw call, so the gap between the
    // two shows what batching saved.
    _info.meshes += batch.instances;
    ++_info.drawCalls;
    if (variant & SKINNED) ++_info.skinned;
}

// Puts back the depth writes and back-face culling that the mesh loop counts on, so the sky can be
// drawn in the middle of it. Both callers come here with blending off.
void SceneRenderer::DrawSky(const Matrix4& viewProj, const Vector3& eye, const engine::Light* sun) {
    _sky.Draw(viewProj, eye, sun);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}


}  // namespace platform
