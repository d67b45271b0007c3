// GlProgram: a linked GLSL 330 core program with uniforms looked up by name (cached).
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/frontend/GlMath.h"

namespace sw::gfx {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; throws std::runtime_error with the driver's log on failure.
    void build(const char* name, const char* vertexSrc, const char* fragmentSrc);
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    GLint loc(const char* uniform);

    void set(const char* u, int v) { glUniform1i(loc(u), v); }
    void set(const char* u, float v) { glUniform1f(loc(u), v); }
    void set(const char* u, Vec2 v) { glUniform2f(loc(u), v.x, v.y); }
    void set(const char* u, Vec3 v) { glUniform3f(loc(u), v.x, v.y, v.z); }
    void set(const char* u, Color c) { glUniform4f(loc(u), c.r, c.g, c.b, c.a); }
    void set(const char* u, const Mat4& m) { glUniformMatrix4fv(loc(u), 1, GL_FALSE, m.m); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locs_;
};

} // namespace sw::gfx
