/*
 * Builds the texture, renderbuffer and framebuffer of an offscreen target on demand, and rebuilds
 * them when size, format or depth changes.
 */
#include "platform/sdl/RenderTarget.h"

namespace platform {

bool RenderTarget::Ensure(int width, int height, GLenum format, bool depth) {
    // Nothing is bound on this path, so callers bind the framebuffer themselves.
    if (_fbo && _width == width && _height == height && _format == format && _hasDepth == depth) return true;
    Free();
    _color = CreateClampedTexture(GL_LINEAR);
    if (format == GL_RGBA16F) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    _fbo = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color.Get(), 0);
    if (depth) {
        _depth = GlRenderbuffer::Create();
        glBindRenderbuffer(GL_RENDERBUFFER, _depth.Get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth.Get());
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Free();
        return false;
    }
    // Recorded after the completeness check, so a failed build leaves no framebuffer to match and
    // the next call tries again.
    _width = width;
    _height = height;
    _format = format;
    _hasDepth = depth;
    return true;
}

}  // namespace platform
