/*
 * Compiles and links a shader pair, reporting failures as exceptions that carry the driver's log,
 * and caches uniform locations. build comes first; the set overloads write to the program in use,
 * so use() must precede them.
 */
#include "engine/frontend/GlProgram.h"

#include <stdexcept>

namespace sw::gfx {

namespace {
GLuint compile(const char* name, GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        // The log is copied out first, since deleting the shader discards it.
        glDeleteShader(s);
        throw std::runtime_error(std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log);
    }
    return s;
}
} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

void GlProgram::build(const char* name, const char* vs, const char* fs) {
    GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        throw std::runtime_error(std::string(name) + " program: " + log);
    }
}

GLint GlProgram::loc(const char* u) {
    auto it = locs_.find(u);
    if (it != locs_.end()) return it->second;
    // A name the program lacks gives -1, which is cached too; glUniform calls ignore that
    // location.
    GLint l = glGetUniformLocation(id_, u);
    locs_.emplace(u, l);
    return l;
}

} // namespace sw::gfx
