#pragma once

#include "engine/render/ShaderSources.h"

#include "engine/render/GlApi.h"

#include <string>

namespace gb {

/// A linked GL program made from one ShaderSource in the dialect of the current context.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links for GLSL ES 3.00 when `es`, else GLSL 3.30 core. On failure returns false with the
    /// shader's name, stage and the driver's log in `error`.
    bool build(const ShaderSource& source, bool es, std::string& error);
    GLuint id() const { return program_; }
    /// Location of a uniform (−1 when the compiler removed it, which GL then ignores).
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void use() const { glUseProgram(program_); }

private:
    GLuint program_ = 0;
};

}  // namespace gb
