/*
 * Compiles two shader stages, links them into a program and remembers uniform locations by name.
 * Build has to succeed before Use or Uniform mean anything, and a later Build swaps in the new
 * program only once it has linked. Failure text from Compile or from the link ends up in error_.
 */
#include "platform/render/gl/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace engine {
namespace {

// Returns 0 on failure, with the stage name put before the log in error; the failed shader is
// deleted here, so the caller has nothing to free.
GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // A string_view need not end in a zero, so the length is passed explicitly.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // At least one zero byte is kept, so data() is a valid C string even when the driver gives no
    // log.
    std::vector<char> log(static_cast<std::size_t>(logLength > 1 ? logLength : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource) {
    error_.clear();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error_);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error_);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Slot bindings take effect at link time. They match the slots 0 to 3 that GlMeshCache sets in
    // its vertex arrays.
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUV");
    glBindAttribLocation(program, 3, "aColor");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does, on both the
    // success and the failure path.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::vector<char> log(static_cast<std::size_t>(logLength > 1 ? logLength : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error_ = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    // Reached only after a good link, so a failed rebuild leaves the earlier program and its
    // locations in use.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // Locations belong to one linked program and may differ in the next.
    uniforms_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int location = glGetUniformLocation(program_, name);
    // A location of -1 is stored too, so a missing uniform is asked for just once per program.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine
