/*
 * Builds unit-sized primitives centred on the origin as indexed triangles, eight floats a vertex:
 * position, normal, uv. The shapes share the vertex and quad helpers and one winding rule, so a
 * single face-culling setting suits them all. makeMesh picks the builder for a kind, and
 * meshKindFromName maps text to that kind.
 */
#include "engine/frontend/Meshes.h"

#include <cmath>
#include <utility>

#include "engine/core/Math.h"

namespace sw::gfx {

namespace {
void vertex(MeshData& m, float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    m.vertices.insert(m.vertices.end(), {x, y, z, nx, ny, nz, u, v});
}
// Corners go around the face so that (b - a) x (c - a) points along the outward normal. With X
// right, Y up and Z forward, that looks clockwise from outside.
void quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}
} // namespace

MeshData makeBox() {
    MeshData m;
    // One face per axis direction: normal n, and two in-plane axes u, v with u x v = n.
    const float faces[6][9] = {{1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1}, {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0, 0, -1, -1, 0, 0, 0, 1, 0}};
    // Each face has four vertices of its own, 24 in all, because a corner needs a different normal
    // on each face it touches.
    for (const auto& f : faces) {
        uint32_t base = static_cast<uint32_t>(m.vertexCount());
        for (int k = 0; k < 4; ++k) {
            // k walks the corners (-,-), (+,-), (+,+), (-,+). For the +x face, k = 1 gives (0.5,
            // -0.5, -0.5) with uv (1, 0).
            float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
            float sv = (k >= 2) ? 0.5f : -0.5f;
            float x = f[0] * 0.5f + f[3] * su + f[6] * sv;
            float y = f[1] * 0.5f + f[4] * su + f[7] * sv;
            float z = f[2] * 0.5f + f[5] * su + f[8] * sv;
            vertex(m, x, y, z, f[0], f[1], f[2], su + 0.5f, sv + 0.5f);
        }
        quad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

MeshData makeCylinder(int segments) {
    MeshData m;
    if (segments < 3) segments = 3;
    // Side: a ring of vertices at the bottom and the top, the seam doubled for the uv wrap.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.0f * mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        float u = static_cast<float>(i) / static_cast<float>(segments);
        vertex(m, 0.5f * c, -0.5f, 0.5f * s, c, 0, s, u, 0);
        vertex(m, 0.5f * c, 0.5f, 0.5f * s, c, 0, s, u, 1);
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom vertices are even and top ones odd, so segment 1 uses 2, 3, 5 and 4.
        uint32_t a = static_cast<uint32_t>(2 * i);
        quad(m, a, a + 1, a + 3, a + 2);
    }
    // Caps: a centre and a ring each.
    for (int side = 0; side < 2; ++side) {
        float y = side ? 0.5f : -0.5f, ny = side ? 1.0f : -1.0f;
        uint32_t centre = static_cast<uint32_t>(m.vertexCount());
        vertex(m, 0, y, 0, 0, ny, 0, 0.5f, 0.5f);
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            float c = std::cos(a), s = std::sin(a);
            vertex(m, 0.5f * c, y, 0.5f * s, 0, ny, 0, 0.5f + 0.5f * c, 0.5f + 0.5f * s);
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(i), b = a + 1;
            if (side) std::swap(a, b); // the top cap faces the other way
            m.indices.insert(m.indices.end(), {centre, a, b});
        }
    }
    return m;
}

MeshData makeSphere(int rings, int segments) {
    MeshData m;
    if (rings < 2) rings = 2;
    if (segments < 3) segments = 3;
    for (int r = 0; r <= rings; ++r) {
        // phi runs from the bottom pole to the top one, so v grows upward. The unit vector serves
        // as the normal and its half as the position.
        float phi = mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float th = 2.0f * mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float x = std::sin(phi) * std::cos(th), y = -std::cos(phi), z = std::sin(phi) * std::sin(th);
            vertex(m, 0.5f * x, 0.5f * y, 0.5f * z, x, y, z, static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rings));
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 4 segments a row holds 5 vertices, so r = 1, s = 2 gives 7, 12, 13, 8. At the
            // poles a row shrinks to a point, leaving one triangle of each quad without area.
            uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            quad(m, a, a + row, a + row + 1, a + 1);
        }
    return m;
}

MeshData makePlane() {
    MeshData m;
    vertex(m, -0.5f, 0, -0.5f, 0, 1, 0, 0, 0);
    vertex(m, -0.5f, 0, 0.5f, 0, 1, 0, 0, 1);
    vertex(m, 0.5f, 0, 0.5f, 0, 1, 0, 1, 1);
    vertex(m, 0.5f, 0, -0.5f, 0, 1, 0, 1, 0);
    quad(m, 0, 1, 2, 3);
    return m;
}

MeshData makeMesh(MeshKind k) {
    switch (k) {
    case MeshKind::Box: return makeBox();
    case MeshKind::Cylinder: return makeCylinder();
    case MeshKind::Sphere: return makeSphere();
    case MeshKind::Plane: return makePlane();
    }
    // Reached for a value outside the enumerators, which draws as a box.
    return makeBox();
}

// Matches exact lower-case names; on false, `out` keeps its value.
bool meshKindFromName(std::string_view n, MeshKind& out) {
    if (n == "box") out = MeshKind::Box;
    else if (n == "cylinder") out = MeshKind::Cylinder;
    else if (n == "sphere") out = MeshKind::Sphere;
    else if (n == "plane") out = MeshKind::Plane;
    else return false;
    return true;
}

} // namespace sw::gfx
