/*
 * Implements the quaternion operations and the longer scalar helpers. Rotations are built from
 * half-angle quaternions, and the conversions from and to angles or directions go through rotation
 * matrix entries, so the order Ry * Rx * Rz in euler() and eulerAngles() must stay the same.
 * Inputs near zero length and cosines slightly beyond 1 are caught before they reach a division or
 * an inverse trigonometric function.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace sw {

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = Vec3::cross(q, v) * 2.0f;
    return v + t * w + Vec3::cross(q, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Quat Quat::angleAxis(float deg, Vec3 axis) {
    Vec3 a = axis.normalized();
    // A quaternion holds half the angle, as it acts on a vector from both sides: 90 degrees about
    // Y gives y = w = 0.7071.
    float h = deg * mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 deg) {
    Quat qx = angleAxis(deg.x, {1, 0, 0});
    Quat qy = angleAxis(deg.y, {0, 1, 0});
    Quat qz = angleAxis(deg.z, {0, 0, 1});
    // The rightmost factor acts first, which gives the order z, x, y.
    return (qy * qx * qz).normalized();
}

namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which would break the [0, 360)
    // range.
    if (a >= 360.0f) a -= 360.0f;
    return a == 0.0f ? 0.0f : a; // no negative zero
}
} // namespace

Vec3 Quat::eulerAngles() const {
    // Decompose R = Ry * Rx * Rz. With m the rotation matrix: m12 = -sin(x).
    Quat q = normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float m02 = 2 * (xz + wy), m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz), m12 = 2 * (yz - wx);
    float m22 = 1 - 2 * (xx + yy), m00 = 1 - 2 * (yy + zz), m01 = 2 * (xy - wz);
    // Rounding can push the sine just past 1, where asin returns NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis and only their combination
        // is known. All of it goes to y and z becomes 0: euler(90, 30, 10) comes back as about
        // (90, 20, 0).
        ey = std::atan2(-(2 * (xz - wy)), m00);
        ez = 0;
        (void)m01;
    }
    return {wrap360(ex * mathf::Rad2Deg), wrap360(ey * mathf::Rad2Deg), wrap360(ez * mathf::Rad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < 1e-12f) return identity();
    Vec3 r = Vec3::cross(up, f).normalized();
    // When up is parallel to forward the cross product vanishes, so Z stands in for up. Looking
    // straight up with the default up gives r = (-1, 0, 0).
    if (r.sqrLength() < 1e-12f) r = Vec3::cross(Vec3{0, 0, 1}, f).normalized();
    Vec3 u = Vec3::cross(f, r);
    // Columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root for a component that is large enough, so the divisions by s stay
    // well away from zero. With a positive trace that is w; otherwise it is the one matching the
    // largest diagonal entry.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float Quat::angle(const Quat& a, const Quat& b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * mathf::Rad2Deg;
}

Quat Quat::slerp(const Quat& a, const Quat& bIn, float t) {
    t = mathf::clamp01(t);
    Quat b = bIn;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches 0, so a normalised linear blend replaces the
    // division by it.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s0 = std::sin((1 - t) * th) / std::sin(th), s1 = std::sin(t * th) / std::sin(th);
    return Quat{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1}.normalized();
}

namespace mathf {

float smoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x that stays between 0 and 1 for any x from 0 up, which keeps
    // large steps stable.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the goal.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float round(float v) { return std::nearbyint(v); } // default rounding mode: halves to even

float deltaAngle(float current, float target) {
    // From 350 to 10 the remainder is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20. Exactly half a turn gives 180.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

} // namespace mathf
} // namespace sw
