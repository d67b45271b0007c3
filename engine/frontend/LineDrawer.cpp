/*
 * Rebuilds the visible lines as world-space triangles on the CPU each frame and draws them in one
 * call. init must run once, with a GL context current, before draw; draw fills scratch_ through
 * build and uploads it. No blend or depth state is set here, so the caller has to have it in
 * place.
 */
#include "engine/frontend/LineDrawer.h"

#include "engine/render/LineRenderer.h"

namespace sw::gfx {

namespace {

const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vColor = aColor;
}
)";

const char* kLineFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

Color mix(Color a, Color b, float t) {
    return {mathf::lerpUnclamped(a.r, b.r, t), mathf::lerpUnclamped(a.g, b.g, t), mathf::lerpUnclamped(a.b, b.b, t),
            mathf::lerpUnclamped(a.a, b.a, t)};
}

// These seven floats must match the attribute layout set in init.
void vertex(std::vector<float>& out, Vec3 p, Color c) { out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a}); }

bool lineIsSeen(const LineRenderer& l, const CameraView& view) {
    int layer = l.gameObject().layer();
    // The range test keeps the shift valid for a 32-bit mask. A mask of 5 shows layers 0 and 2.
    return l.enabled() && layer >= 0 && layer < 32 && (static_cast<unsigned>(view.cullingMask) >> layer & 1u);
}

} // namespace

LineDrawer::~LineDrawer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void LineDrawer::init() {
    program_.build("lines", kLineVs, kLineFs);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // The pointers record the buffer bound at this moment, so vbo_ must be bound first. A vertex
    // takes 28 bytes, with the colour at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

void LineDrawer::build(World& world, const CameraView& view, std::vector<float>& out) {
    out.clear();
    const Vec3 viewForward = view.rotation * Vec3::forward();
    for (LineRenderer* l : world.findObjectsOfType<LineRenderer>()) {
        if (!lineIsSeen(*l, view) || l->positionCount() < 2) continue;
        const std::vector<Vec3>& p = l->positions;
        float total = 0;
        for (size_t i = 1; i < p.size(); ++i) total += Vec3::distance(p[i - 1], p[i]);
        // A line whose points coincide has no length to divide by.
        if (total <= 1e-6f) continue;
        float along = 0;
        for (size_t i = 1; i < p.size(); ++i) {
            Vec3 a = p[i - 1], b = p[i];
            float len = Vec3::distance(a, b);
            // Blending follows distance, not point count: segments of length 3 and 1 cover 0..0.75
            // and 0.75..1. With widths 0.4 to 0.2 the joint is 0.25 wide, so each edge lies 0.125
            // from the line.
            float t0 = along / total, t1 = (along + len) / total;
            along += len;
            if (len <= 1e-6f) continue;
            // Across the segment and across the line of sight: the ribbon shows its face.
            Vec3 toEye = view.orthographic ? -viewForward : view.eye - (a + b) * 0.5f;
            Vec3 side = Vec3::cross(b - a, toEye).normalized();
            if (side.sqrLength() == 0) continue; // seen end-on
            Vec3 sa = side * (0.5f * mathf::lerpUnclamped(l->startWidth, l->endWidth, t0));
            Vec3 sb = side * (0.5f * mathf::lerpUnclamped(l->startWidth, l->endWidth, t1));
            Color ca = mix(l->startColor, l->endColor, t0), cb = mix(l->startColor, l->endColor, t1);
            // Two triangles share the diagonal from a - sa to b + sb.
            vertex(out, a - sa, ca);
            vertex(out, a + sa, ca);
            vertex(out, b + sb, cb);
            vertex(out, a - sa, ca);
            vertex(out, b + sb, cb);
            vertex(out, b - sb, cb);
        }
    }
}

void LineDrawer::draw(World& world, const CameraView& view, const Mat4& viewProj) {
    build(world, view, scratch_);
    // Reset before the early return, so a frame without lines reports zero.
    segments_ = 0;
    if (scratch_.empty()) return;
    segments_ = static_cast<int>(scratch_.size() / (7 * 6));
    program_.use();
    program_.set("uViewProj", viewProj);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 7));
    glBindVertexArray(0);
}

} // namespace sw::gfx
