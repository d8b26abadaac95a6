/*
 * Compiles a vertex and a fragment shader and links them into one OpenGL program. The new program
 * replaces the held one only after linking succeeds, so a failed rebuild leaves the earlier
 * program in place and puts the driver's log in the error text. Building and destruction both call
 * OpenGL and need the context current.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

namespace gb {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so a driver that reports length 0 yields an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint compile(GLenum stage, const std::string& text, const char* name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string("shader '") + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                ") does not compile: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const ShaderSource& source, bool es, std::string& error) {
    const std::string prologue = ShaderSources::prologue(es);
    const GLuint vertex = compile(GL_VERTEX_SHADER, prologue + source.vertex, source.name, error);
    // A failed vertex stage ends the build before the fragment stage is tried, so the error names
    // one stage at a time.
    if (!vertex) return false;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, prologue + source.fragment, source.name, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go away with the program, so this covers
    // both link outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string("shader '") + source.name + "' does not link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations queried from the old program do not carry over to the new one.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

}  // namespace gb
