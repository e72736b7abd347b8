/*
 * Draws the sky with a single three-vertex draw, handing the shader the inverse view-projection,
 * the eye, three gradient colours and the sun. Init must succeed before Draw, because it builds
 * the program and looks up the uniform locations that Draw writes to.
 */
#include "platform/sdl/SkyPass.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "platform/sdl/SceneShaders.h"

namespace platform {

bool SkyPass::Init(std::string& error) {
    if (!_program.Build("sky", shaders::SKY_VS, shaders::SKY_FS, error)) return false;
    _invViewProj = _program.Uniform("uInvViewProj");
    _eye = _program.Uniform("uEye");
    _top = _program.Uniform("uSkyTop");
    _horizon = _program.Uniform("uSkyHorizon");
    _ground = _program.Uniform("uSkyGround");
    _sunDir = _program.Uniform("uSunDir");
    _sunColor = _program.Uniform("uSunColor");
    _vao = GlVertexArray::Create();
    return true;
}

void SkyPass::Draw(const engine::Matrix4& viewProj, const engine::Vector3& eye, const engine::Light* sun) {
    _program.Use();
    const engine::Matrix4 inv = viewProj.Inverse();
    glUniformMatrix4fv(_invViewProj, 1, GL_FALSE, inv.Data());
    glUniform3f(_eye, eye.x, eye.y, eye.z);
    auto set = [](GLint at, const engine::Color& c) { glUniform3f(at, c.r, c.g, c.b); };
    set(_top, engine::RenderSettings::SkyTop());
    set(_horizon, engine::RenderSettings::SkyHorizon());
    set(_ground, engine::RenderSettings::SkyGround());
    if (sun) {
        const engine::Vector3 f = sun->GetTransform().Forward().Normalized();
        const engine::Color c = sun->Radiance();
        // The light's forward axis is negated, so the shader gets the direction towards the sun.
        glUniform3f(_sunDir, -f.x, -f.y, -f.z);
        glUniform3f(_sunColor, c.r, c.g, c.b);
    } else {
        // Black removes the sun's contribution, while the direction stays a valid unit vector.
        glUniform3f(_sunDir, 0, 1, 0);
        glUniform3f(_sunColor, 0, 0, 0);
    }
    glEnable(GL_DEPTH_TEST);
    // Depth at the far plane equals a depth buffer cleared to 1, so GL_LESS would reject the sky
    // there.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_vao.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
}

}  // namespace platform
