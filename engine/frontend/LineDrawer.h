// LineDrawer: draws every enabled LineRenderer as a flat ribbon turned toward the eye, its width
// and colour blended from the start to the end along the line's length, unlit and see-through,
// among the see-through items (depth tested, not depth written).
#pragma once
#include <epoxy/gl.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/frontend/CameraView.h"
#include "engine/frontend/GlProgram.h"

namespace sw::gfx {

class LineDrawer {
public:
    LineDrawer() = default;
    ~LineDrawer();
    LineDrawer(const LineDrawer&) = delete;
    LineDrawer& operator=(const LineDrawer&) = delete;

    void init();
    void draw(World& world, const CameraView& view, const Mat4& viewProj);

    /// Triangles of the lines the view sees, 7 floats a vertex (position, colour), 6 vertices a
    /// segment (no drawing: tests use it without a context).
    static void build(World& world, const CameraView& view, std::vector<float>& out);
    /// Segments of lines in the last frame drawn.
    int segmentsDrawn() const { return segments_; }

private:
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> scratch_;
    int segments_ = 0;
};

} // namespace sw::gfx
