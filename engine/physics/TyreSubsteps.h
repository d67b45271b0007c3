// The tyre sub-steps of grounded wheels (inside the physics module; WheelPhysics.cpp fills the
// lanes, the tests compare the two ways of running them). A lane is one wheel's loop: what the
// loop does not change, and the spin, impulses and slips it carries.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Math.h"
#include "engine/physics/WheelPhysics.h"

namespace sw::physics_detail {

constexpr float kSlipDenominator = 1e-3f; ///< m/s: slip is measured against at least this speed

inline float sgn(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

/// atan in degrees for x >= 0 (within 0.1 degree; per sub-step, so cheap matters).
inline float atanDeg(float x) {
    auto core = [](float t) { return 0.7853982f * t - t * (t - 1.0f) * (0.2447f + 0.0663f * t); };
    float r = x <= 1.0f ? core(x) : 1.5707963f - core(1.0f / x);
    return r * mathf::Rad2Deg;
}

/// A friction curve with what its evaluation does not need to work out again per sub-step; it
/// gives exactly WheelFrictionCurve::evaluate's values.
struct FrictionCurve {
    float es = 1, as = 2, span = 1, ev = 0, rise = 0, av = 0, stiffness = 0;
    FrictionCurve() = default;
    explicit FrictionCurve(const WheelFrictionCurve& c)
        : es(std::max(c.extremumSlip, 1e-6f)), as(std::max(c.asymptoteSlip, es + 1e-6f)), span(as - es),
          ev(c.extremumValue), rise(c.asymptoteValue - c.extremumValue), av(c.asymptoteValue), stiffness(c.stiffness) {}
    float evaluate(float slip) const {
        float s = std::fabs(slip);
        float v;
        if (s <= es) {
            float t = s / es;
            v = ev * t * (2.0f - t);
        } else if (s < as) {
            float u = (s - es) / span;
            v = ev + rise * u * u * (3.0f - 2.0f * u);
        } else {
            v = av;
        }
        return v * stiffness;
    }
};

struct TyreLane {
    // Constant over the loop.
    float r = 1, Iw = 1, h = 0, kfE = 1, ksE = 1;
    FrictionCurve fc, sc;
    float Fz = 0, brakeJ = 0, driveStep = 0, damping = 0, spinMass = 1, cmax = 0;
    bool lockLong = false, lockLat = false;
    int N = 0;
    // Carried from sub-step to sub-step.
    float uf = 0, us = 0, omega = 0, Jf = 0, Js = 0, fwdSlip = 0, sideSlip = 0;

    /// One sub-step: the spin from motor, damping and brake; the tyre impulses each capped by
    /// the slip curve and by the impulse that cancels the slip, then by the friction circle.
    void step() {
        float jx = 0.0f, jy = 0.0f;
        bool locked = false;
        float den = std::max(std::fabs(uf), kSlipDenominator);
        if (!lockLong) {
            omega += driveStep;
            omega -= omega * damping;
            if (brakeJ > 0.0f) {
                // Could the brake hold the wheel still while the tyre takes the road speed?
                float capL = Fz * fc.evaluate(uf / den) * h;
                float jl = std::clamp(-uf / kfE, -capL, capL);
                float jb = Iw * omega - r * jl;
                if (std::fabs(jb) <= brakeJ) {
                    locked = true;
                    jx = jl;
                } else {
                    omega -= sgn(jb) * brakeJ / Iw;
                }
            }
            if (!locked) {
                float vs = omega * r - uf;
                float cap = Fz * fc.evaluate(vs / den) * h;
                jx = sgn(vs) * std::min(cap, std::fabs(vs) / spinMass);
                fwdSlip = vs / den;
            } else {
                fwdSlip = -uf / den;
            }
        }
        if (!lockLat) {
            float alpha = atanDeg(std::fabs(us) / den);
            float cap = Fz * sc.evaluate(alpha) * h;
            jy = -sgn(us) * std::min(cap, std::fabs(us) / ksE);
            sideSlip = alpha * sgn(us);
        }
        float m2 = jx * jx + jy * jy;
        if (m2 > cmax * cmax) {
            float sc2 = cmax / std::sqrt(m2);
            jx *= sc2;
            jy *= sc2;
        }
        if (!lockLong) {
            if (locked) omega = 0.0f;
            else omega -= r * jx / Iw;
            uf += kfE * jx;
            Jf += jx;
        }
        if (!lockLat) {
            us += ksE * jy;
            Js += jy;
        }
    }
};

/// Runs every lane's N sub-steps, one lane after the other.
void runTyreSubstepsScalar(TyreLane* lanes, std::size_t n);
/// The same, to the bit, four lanes at a time in vector registers where the processor has them:
/// the lanes' chains of divisions then run side by side instead of one after the other.
void runTyreSubsteps(TyreLane* lanes, std::size_t n);

} // namespace sw::physics_detail
