/*
 * Compiles and links a vertex and fragment shader pair and owns the resulting GL program. Build
 * puts the same preamble, defines and frame block before both stages, logs the driver's message on
 * failure, and remembers the context it linked in. The old program is released first, so a failed
 * rebuild leaves the object empty.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Shaders.h"

namespace tl {

namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Debug::LogError(std::string("shader ") + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
    // Program ids belong to one context. Once another is current, the number could name someone
    // else's program, so it is only forgotten.
    if (id_ && context_ == gpu::CurrentContext()) glDeleteProgram(id_);
    id_ = 0;
}

bool ShaderProgram::Build(std::string_view name, bool es, std::string_view defines, const char* vertex,
                          const char* fragment) {
    Release();
    std::string head = shaders::Preamble(es, defines);
    GLuint vs = Compile(GL_VERTEX_SHADER, head + shaders::kFrameBlock + vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + shaders::kFrameBlock + fragment, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and goes with the program, so this covers
    // both the failed and the successful link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        Debug::LogError(std::string("shader ") + std::string(name) + " does not link: " + log);
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    context_ = gpu::CurrentContext();
    GLuint block = glGetUniformBlockIndex(p, "FrameData");
    // Binding point 0 lets one uniform buffer serve each program built here.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(p, block, 0);
    return true;
}

int ShaderProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

void ShaderProgram::BindSampler(const char* name, int unit) const {
    int loc = Uniform(name);
    // An absent sampler leaves the current program alone; otherwise this program stays bound
    // afterwards.
    if (loc < 0) return;
    glUseProgram(id_);
    glUniform1i(loc, unit);
}

}  // namespace tl
