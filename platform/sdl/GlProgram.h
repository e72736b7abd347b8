#pragma once
// A compiled GLSL ES 3.00 program and its uniform locations, looked up once by name.
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

#include "platform/sdl/GlHandle.h"

namespace platform {

class GlProgram {
public:
    // Compiles and links; on failure `error` holds the driver's log and the program stays as it
    // was (empty, or the one built before).
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    bool Ok() const { return static_cast<bool>(_program); }
    void Use() const { glUseProgram(_program.Get()); }
    // -1 for a uniform the program does not have (the driver may drop unused ones).
    GLint Uniform(const char* name);

private:
    GlProgramName _program;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace platform
