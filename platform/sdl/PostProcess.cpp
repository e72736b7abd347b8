/*
 * Takes the rendered scene to the default framebuffer through a chain of full-screen draws. Run
 * makes the bloom first if asked, picks the composite for the options that remain, and draws with
 * it. Bloom goes from the scene to _bloomA, across into _bloomB and down into _bloomA again, where
 * Run reads it. Composites are built on demand and kept, failures included.
 */
#include "platform/sdl/PostProcess.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/sdl/SceneShaders.h"

namespace platform {

bool PostProcess::Init(std::string& error) {
    if (!_bright.Build("bright", shaders::FULLSCREEN_VS, shaders::BRIGHT_FS, error) ||
        !_blur.Build("blur", shaders::FULLSCREEN_VS, shaders::BLUR_FS, error)) {
        return false;
    }
    // The plainest composite up front, so that a driver refusing it shows at once.
    if (!CompositeFor(false, false, false)) {
        error = "composite: " + _compositeError;
        return false;
    }
    _brightScene = _bright.Uniform("uScene");
    _brightTexel = _bright.Uniform("uTexel");
    _brightThreshold = _bright.Uniform("uThreshold");
    _blurSource = _blur.Uniform("uSource");
    _blurStep = _blur.Uniform("uStep");
    _emptyVao = GlVertexArray::Create();
    return true;
}

PostProcess::Composite* PostProcess::CompositeFor(bool hdr, bool post, bool scaled) {
    // One bit an option gives eight slots: HDR with scaling but no post-processing is 1 + 4 = 5.
    Composite& c = _composites[(hdr ? 1 : 0) | (post ? 2 : 0) | (scaled ? 4 : 0)];
    if (!c.tried) {
        // Set before building, so that a refused program is not compiled and logged again every
        // frame.
        c.tried = true;
        const std::string fs = shaders::CompositeDefines(hdr, post, scaled) + shaders::COMPOSITE_FS;
        if (c.program.Build("composite", post ? shaders::VIGNETTE_VS : shaders::FULLSCREEN_VS, fs.c_str(), _compositeError)) {
            c.scene = c.program.Uniform("uScene");
            c.bloom = c.program.Uniform("uBloom");
        } else {
            engine::Log::Error(_compositeError, "Renderer");
        }
    }
    return c.program.Ok() ? &c : nullptr;
}

void PostProcess::Fullscreen() {
    // No attributes are read, since the shader works from the vertex number; three vertices make
    // one triangle.
    glBindVertexArray(_emptyVao.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Samples through texture unit 0, which must be the active one on entry. Changes the framebuffer
// and viewport, so Run sets both again afterwards.
bool PostProcess::Bloom(const RenderTarget& scene, bool hdr) {
    // A 1280 x 720 scene gives 320 x 180. The floor of 1 keeps a target under four pixels wide or
    // high from becoming empty.
    const int bw = std::max(1, scene.Width() / BLOOM_DIVISOR), bh = std::max(1, scene.Height() / BLOOM_DIVISOR);
    const GLenum format = hdr ? GL_RGBA16F : GL_RGBA8;
    if (!_bloomA.Ensure(bw, bh, format, false) || !_bloomB.Ensure(bw, bh, format, false)) return false;
    glViewport(0, 0, bw, bh);
    glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.Framebuffer());
    _bright.Use();
    glUniform1i(_brightScene, 0);
    // The texel size is that of the scene being read, not of the smaller target being written.
    glUniform2f(_brightTexel, 1.0f / static_cast<float>(scene.Width()), 1.0f / static_cast<float>(scene.Height()));
    // An 8-bit target cannot hold values above 1, so without HDR the glow has to start below
    // white.
    glUniform1f(_brightThreshold, hdr ? 1.0f : 0.75f);
    glBindTexture(GL_TEXTURE_2D, scene.Color());
    Fullscreen();
    // Across, then down: two passes of nine taps in place of one of eighty-one.
    _blur.Use();
    glUniform1i(_blurSource, 0);
    // Reading a texture while drawing into it is undefined in GL, hence the second target to
    // alternate with.
    glBindFramebuffer(GL_FRAMEBUFFER, _bloomB.Framebuffer());
    glUniform2f(_blurStep, BLOOM_SPREAD / static_cast<float>(bw), 0.0f);
    glBindTexture(GL_TEXTURE_2D, _bloomA.Color());
    Fullscreen();
    glBindFramebuffer(GL_FRAMEBUFFER, _bloomA.Framebuffer());
    glUniform2f(_blurStep, 0.0f, BLOOM_SPREAD / static_cast<float>(bh));
    glBindTexture(GL_TEXTURE_2D, _bloomB.Color());
    Fullscreen();
    return true;
}

void PostProcess::Run(const RenderTarget& scene, int width, int height, bool hdr, bool post, GLuint noBloom) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Must come before the composite is chosen: when the bloom targets fail, post turns false and
    // a composite without bloom is picked.
    if (post) post = Bloom(scene, hdr);
    const bool scaled = scene.Width() != width || scene.Height() != height;
    Composite* composite = CompositeFor(hdr, post, scaled);
    if (!composite) {
        composite = CompositeFor(false, false, scaled);  // at least the picture, as it is
        // Keeps the draw below in step with the fallback, whose vertex shader expects three
        // vertices and not the vignette grid.
        post = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (composite) {
        composite->program.Use();
        glUniform1i(composite->scene, 0);
        glUniform1i(composite->bloom, 1);
        // Unit 1 is bound first so that unit 0 is left active, as Bloom needs it in the next
        // frame.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, post ? _bloomA.Color() : noBloom);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.Color());
        if (post) {
            glBindVertexArray(_emptyVao.Get());
            glDrawArrays(GL_TRIANGLES, 0, shaders::VIGNETTE_GRID_VERTICES);
            glBindVertexArray(0);
        } else {
            Fullscreen();
        }
    }
    glDepthMask(GL_TRUE);
}

}  // namespace platform
