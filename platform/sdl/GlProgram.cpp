/*
 * Compiles and links a pair of GLSL sources and answers uniform lookups from a map. Build works on
 * local handles and moves the new program into the member only after the link succeeds, so a
 * failed rebuild leaves the old program and its cached locations usable. Uniform then asks the
 * driver about that program once per name.
 */
#include "platform/sdl/GlProgram.h"

#include <vector>

namespace platform {
namespace {

// The driver's log of a shader or program; `Get` and `Read` are glGetShaderiv and
// glGetShaderInfoLog, or their program twins.
template <class Get, class Read>
std::string InfoLog(GLuint name, Get get, Read read) {
    GLint length = 0;
    get(name, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the ending zero, so 0 or 1 means no text; the one zeroed byte
    // then yields an empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    read(name, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GlShader Compile(GLenum stage, const char* source, std::string& error) {
    GlShader shader = GlShader::Create(stage);
    glShaderSource(shader.Get(), 1, &source, nullptr);
    glCompileShader(shader.Get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " +
                InfoLog(shader.Get(), glGetShaderiv, glGetShaderInfoLog);
        return {};
    }
    return shader;
}

}  // namespace

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GlShader vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // After a vertex failure the fragment stage is skipped, so `error` still holds the vertex log
    // when the name is put before it.
    const GlShader fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : GlShader();
    if (!vs || !fs) {
        error = std::string(name) + ": " + error;
        return false;
    }
    GlProgramName program = GlProgramName::Create();
    glAttachShader(program.Get(), vs.Get());
    glAttachShader(program.Get(), fs.Get());
    glLinkProgram(program.Get());
    // The shaders go with their handles; the linked program keeps what it needs of them.
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(name) + ": link: " + InfoLog(program.Get(), glGetProgramiv, glGetProgramInfoLog);
        return false;
    }
    _program = std::move(program);
    // Locations belong to one linked program; the same name may sit elsewhere in the new one.
    _uniforms.clear();
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(_program.Get(), name);
    // A -1 is stored too, so a missing uniform costs one driver query.
    _uniforms.emplace(name, location);
    return location;
}

}  // namespace platform
