#pragma once
// A compiled GLSL ES 3.00 program and its uniform locations, looked up once by name.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` holds the driver's log and the program stays empty.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    bool Ok() const { return _program != 0; }
    void Use() const { glUseProgram(_program); }
    // -1 for a uniform the program does not have (the driver may drop unused ones).
    GLint Uniform(const char* name);
    GLuint Id() const { return _program; }

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace platform
