#pragma once
// GL names owned by a handle that frees them: a texture, buffer, framebuffer, renderbuffer,
// vertex array, shader or program is deleted when its handle goes or takes another name, so no
// path (an early return, an incomplete framebuffer, a resize, a failed link) leaks one or
// deletes it twice.
//
// Handles must go while their context is current: the backend destroys the renderer, and with
// it every handle, before it deletes the context.
#include <GLES3/gl3.h>

#include <utility>

namespace platform {

template <class Kind>
class GlHandle {
public:
    GlHandle() = default;
    // Takes ownership of a name made elsewhere (0 for none).
    explicit GlHandle(GLuint id) : _id(id) {}
    ~GlHandle() { Reset(); }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    GlHandle(GlHandle&& other) noexcept : _id(std::exchange(other._id, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other._id, 0));
        return *this;
    }

    // A new name from the driver (shaders take their stage).
    template <class... Args>
    static GlHandle Create(Args... args) {
        return GlHandle(Kind::Create(args...));
    }

    GLuint Get() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    // Deletes the name held, if any, and holds `id` instead.
    void Reset(GLuint id = 0) {
        if (_id) Kind::Delete(_id);
        _id = id;
    }

private:
    GLuint _id = 0;
};

namespace glkind {
// The kinds made and freed in batches by glGen* / glDelete*.
template <void (*Gen)(GLsizei, GLuint*), void (*Free)(GLsizei, const GLuint*)>
struct Generated {
    static GLuint Create() {
        GLuint id = 0;
        Gen(1, &id);
        return id;
    }
    static void Delete(GLuint id) { Free(1, &id); }
};
using Texture = Generated<glGenTextures, glDeleteTextures>;
using Buffer = Generated<glGenBuffers, glDeleteBuffers>;
using Framebuffer = Generated<glGenFramebuffers, glDeleteFramebuffers>;
using Renderbuffer = Generated<glGenRenderbuffers, glDeleteRenderbuffers>;
using VertexArray = Generated<glGenVertexArrays, glDeleteVertexArrays>;
struct Shader {
    static GLuint Create(GLenum stage) { return glCreateShader(stage); }
    static void Delete(GLuint id) { glDeleteShader(id); }
};
struct Program {
    static GLuint Create() { return glCreateProgram(); }
    static void Delete(GLuint id) { glDeleteProgram(id); }
};
}  // namespace glkind

using GlTexture = GlHandle<glkind::Texture>;
using GlBuffer = GlHandle<glkind::Buffer>;
using GlFramebuffer = GlHandle<glkind::Framebuffer>;
using GlRenderbuffer = GlHandle<glkind::Renderbuffer>;
using GlVertexArray = GlHandle<glkind::VertexArray>;
using GlShader = GlHandle<glkind::Shader>;
using GlProgramName = GlHandle<glkind::Program>;

// A new 2D texture, left bound, sampled with `filter` both ways and clamped at its edges (as
// targets, maps and atlases are: nothing of ours tiles).
inline GlTexture CreateClampedTexture(GLint filter) {
    GlTexture texture = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace platform
