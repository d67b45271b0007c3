// Small column-major 4x4 matrices for the window's drawing. World axes as the engine's: X right,
// Y up, Z forward; camera space looks along +z, so the projection is the left-handed kind.
#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace sw::gfx {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; ///< column-major

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * b.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vec3 point(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    /// Full projective transform: x, y, z and w of the result.
    void project(Vec3 p, float out[4]) const {
        for (int r = 0; r < 4; ++r) out[r] = at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3);
    }

    /// Whether the box from `lo` to `hi`, through this matrix into clip space, lies wholly beyond
    /// one side of the view (a box across several sides is kept: it may cover the view).
    bool boxOutsideView(Vec3 lo, Vec3 hi) const {
        int outside[6] = {};
        for (int k = 0; k < 8; ++k) {
            float c[4];
            project({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}, c);
            outside[0] += c[0] < -c[3];
            outside[1] += c[0] > c[3];
            outside[2] += c[1] < -c[3];
            outside[3] += c[1] > c[3];
            outside[4] += c[2] < -c[3];
            outside[5] += c[2] > c[3];
        }
        for (int n : outside)
            if (n == 8) return true;
        return false;
    }

    static Mat4 translation(Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scale(Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 rotation(const Quat& q) {
        Mat4 r;
        Vec3 cx = q * Vec3{1, 0, 0}, cy = q * Vec3{0, 1, 0}, cz = q * Vec3{0, 0, 1};
        r.at(0, 0) = cx.x;
        r.at(1, 0) = cx.y;
        r.at(2, 0) = cx.z;
        r.at(0, 1) = cy.x;
        r.at(1, 1) = cy.y;
        r.at(2, 1) = cy.z;
        r.at(0, 2) = cz.x;
        r.at(1, 2) = cz.y;
        r.at(2, 2) = cz.z;
        return r;
    }
    static Mat4 trs(Vec3 t, const Quat& q, Vec3 s) { return translation(t) * rotation(q) * scale(s); }
    /// World -> camera space for a camera at `eye` with rotation `q` (looking along its +z).
    static Mat4 view(Vec3 eye, const Quat& q) { return rotation(q.inverse()) * translation(-eye); }
    /// Camera space (+z forward) -> clip space; depth -1 at `zNear`, 1 at `zFar`.
    static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar) {
        Mat4 r;
        float f = 1.0f / std::tan(fovYDeg * mathf::Deg2Rad * 0.5f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (zFar + zNear) / (zFar - zNear);
        r.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
        r.at(3, 2) = 1.0f;
        r.at(3, 3) = 0.0f;
        return r;
    }
    /// Camera space (+z forward) -> clip space for a parallel view `halfHeight` m up and down.
    static Mat4 orthographic(float halfHeight, float aspect, float zNear, float zFar) {
        Mat4 r;
        float h = halfHeight > 1e-6f ? halfHeight : 1e-6f;
        r.at(0, 0) = 1.0f / (h * aspect);
        r.at(1, 1) = 1.0f / h;
        r.at(2, 2) = 2.0f / (zFar - zNear);
        r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
        return r;
    }
    /// Pixels, origin bottom-left, y up -> clip space.
    static Mat4 ortho(float w, float h) {
        Mat4 r;
        r.at(0, 0) = 2.0f / w;
        r.at(1, 1) = 2.0f / h;
        r.at(2, 2) = -1.0f;
        r.at(0, 3) = -1.0f;
        r.at(1, 3) = -1.0f;
        return r;
    }
};

} // namespace sw::gfx
