#pragma once
// An offscreen colour target (RGBA8 or half float), with a depth buffer when asked: the scene is
// drawn into one, and bloom is blurred between two more.
#include <GLES3/gl3.h>

#include "platform/sdl/GlHandle.h"

namespace platform {

class RenderTarget {
public:
    // Makes the target `width` x `height` in `format` (GL_RGBA8 or GL_RGBA16F), keeping the
    // one there is when it already fits. False, and no target, when the GPU cannot draw into
    // that format.
    bool Ensure(int width, int height, GLenum format, bool depth);
    void Free() { *this = RenderTarget(); }

    GLuint Framebuffer() const { return _fbo.Get(); }
    GLuint Color() const { return _color.Get(); }
    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    GlFramebuffer _fbo;
    GlTexture _color;
    GlRenderbuffer _depth;
    int _width = 0, _height = 0;
    GLenum _format = 0;
    bool _hasDepth = false;
};

}  // namespace platform
