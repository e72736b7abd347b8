#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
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

void SetMatrix(GLint location, const Matrix4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.Data()); }

}  // namespace

bool SceneRenderer::Init(std::string& error) {
    if (!_shadows.Init(error) || !_linePass.Init(error) || !_post.Init(error)) return false;
    // The most common build up front, so that a driver refusing it shows at once.
    if (!Lit(LIT | (1 << DIR_SHIFT))) {
        error = "surface shaders: " + _litError;
        return false;
    }
    return true;
}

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
    if (hdr && !_scene.Ensure(tw, th, GL_RGBA16F, true)) {
        engine::Log::Warning("no half-float render target on this GPU: HDR is off", "Renderer");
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

    Gather();
    engine::Camera* main = engine::Camera::Main();
    if (!main) main = _lists.cameras.back();
    for (engine::Camera* camera : _lists.cameras) {
        const bool shadows = _shadows.Available() && pipeline->ShadowDistance() > 0.0f && camera->renderShadows;
        DrawCamera(*camera, static_cast<float>(tw) / static_cast<float>(th), shadows);
        _info.shadows = _info.shadows || shadows;
    }
    _info.post = main->renderPostProcessing;
    _post.Run(_scene, width, height, hdr, _info.post, _textures.White());
    _meshes.Evict(_frame);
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
        SceneDraw d;
        d.renderer = r;
        d.mesh = &_meshes.Get(*mesh, _frame);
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

void SceneRenderer::DrawCamera(engine::Camera& camera, float aspect, bool shadows) {
    Matrix4 lightViewProj;
    engine::Light* sun = shadows ? ShadowMap::SunOf(_lists.lights) : nullptr;
    if (sun) _shadows.Draw(camera, *sun, _draws, lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, _scene.Framebuffer());
    glViewport(0, 0, _scene.Width(), _scene.Height());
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
    DrawMeshes(viewProj, eye, sun, lightViewProj);
    _info.lines += _linePass.Draw(_lists.lines, viewProj, eye);
    if (_worldPass) _worldPass(viewProj, _scene.Height());
}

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

void SceneRenderer::DrawMeshes(const Matrix4& viewProj, const Vector3& eye, engine::Light* sun, const Matrix4& lightViewProj) {
    ++_pass;
    GatherLights(eye, sun);
    const bool shadows = sun && _passLights.sunFirst;
    // Into the shadow map's texture space, with its depth bias.
    Matrix4 bias = Matrix4::Translate({0.5f, 0.5f, 0.5f - 0.002f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f});
    const Matrix4 shadowMatrix = bias * lightViewProj;
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _shadows.Texture());
        glActiveTexture(GL_TEXTURE0);
    }

    // What this camera sees: opaque meshes grouped by shader and texture, nearest first within
    // a group so the depth test spares pixels; blended ones after, farthest first.
    const Frustum frustum(viewProj);
    _order.clear();
    for (SceneDraw& d : _draws) {
        if (!frustum.Overlaps(d.boundsMin, d.boundsMax)) continue;
        d.distance = (d.renderer->GetTransform().Position() - eye).SqrMagnitude();
        _order.push_back(&d);
    }
    std::sort(_order.begin(), _order.end(), [](const SceneDraw* a, const SceneDraw* b) {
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
    for (const SceneDraw* d : _order) {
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

void SceneRenderer::DrawOne(const SceneDraw& d, int variant, const Matrix4& viewProj, const Vector3& eye, const Matrix4& shadowMatrix) {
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
        glUniform1f(p->shadowTexel, 1.0f / static_cast<float>(ShadowMap::SIZE));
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
    glBindVertexArray(d.mesh->vao.Get());
    glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++_info.meshes;
}


}  // namespace platform
