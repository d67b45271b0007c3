/*
 * Advances the spin, contact speeds, impulses and slips of a row of wheels through their
 * sub-steps, one wheel after another or in groups of up to four. For the groups, the constructor
 * regroups the lanes into one register per quantity, step runs once per sub-step index up to the
 * largest N, and store writes the carried values back. Until store runs, the lanes keep their
 * starting values. The vector arithmetic mirrors TyreLane::step and FrictionCurve::evaluate, so a
 * formula changed there must change here too.
 */
#include "engine/physics/TyreSubsteps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sw::physics_detail {

void runTyreSubstepsScalar(TyreLane* lanes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        for (int k = 0; k < lanes[i].N; ++k) lanes[i].step();
}

#if defined(__SSE2__)

namespace {

// Each lane does the scalar step's operations in the scalar step's order, so every result rounds
// the same. A branch becomes both sides and a select; the helpers below pick as std::max,
// std::min, std::clamp and sgn do, NaN and signed zeros included.
using V = __m128;

V splat(float f) { return _mm_set1_ps(f); }
// Works bit by bit, so each lane of the mask must be all ones or all zeros.
V sel(V mask, V a, V b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); } ///< mask ? a : b
V vabs(V x) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), x); }
V vneg(V x) { return _mm_xor_ps(_mm_set1_ps(-0.0f), x); }
V vmax(V a, V b) { return sel(_mm_cmplt_ps(a, b), b, a); } ///< std::max(a, b): a < b ? b : a
V vmin(V a, V b) { return sel(_mm_cmplt_ps(b, a), b, a); } ///< std::min(a, b): b < a ? b : a
V vclamp(V v, V lo, V hi) { return vmin(vmax(v, lo), hi); }
// Zero and NaN fail both comparisons and give 0.
V vsgn(V v) {
    const V zero = _mm_setzero_ps();
    return _mm_or_ps(_mm_and_ps(_mm_cmpgt_ps(v, zero), splat(1.0f)), _mm_and_ps(_mm_cmplt_ps(v, zero), splat(-1.0f)));
}
V add(V a, V b) { return _mm_add_ps(a, b); }
V sub(V a, V b) { return _mm_sub_ps(a, b); }
V mul(V a, V b) { return _mm_mul_ps(a, b); }
V div(V a, V b) { return _mm_div_ps(a, b); }

V vatanDeg(V x) {
    auto core = [](V t) {
        return sub(mul(splat(0.7853982f), t), mul(mul(t, sub(t, splat(1.0f))), add(splat(0.2447f), mul(splat(0.0663f), t))));
    };
    // Both sides are worked out for every lane. At x = 0 the division gives infinity, but the
    // select drops that side. For x = 2, core(0.5) is about 0.462, and 1.571 - 0.462 = 1.109 rad,
    // or 63.5 degrees.
    V r = sel(_mm_cmple_ps(x, splat(1.0f)), core(x), sub(splat(1.5707963f), core(div(splat(1.0f), x))));
    return mul(r, splat(mathf::Rad2Deg));
}

struct Curves {
    V es, as, span, ev, rise, av, stiffness;
    // A parabola up to the peak at es, a smooth blend to av at as, then flat. With es 0.4, ev 1,
    // as 0.8, av 0.5 and stiffness 1, slip 0.2 gives t = 0.5 and 0.75; slip 0.6 gives u = 0.5 and
    // 1 - 0.25 = 0.75.
    V evaluate(V slip) const {
        V s = vabs(slip);
        V t = div(s, es);
        V low = mul(mul(ev, t), sub(splat(2.0f), t));
        V u = div(sub(s, es), span);
        V mid = add(ev, mul(mul(mul(rise, u), u), sub(splat(3.0f), mul(splat(2.0f), u))));
        V v = sel(_mm_cmple_ps(s, es), low, sel(_mm_cmplt_ps(s, as), mid, av));
        return mul(v, stiffness);
    }
};

/// Four lanes side by side; a missing lane copies the first one and takes no step.
struct Group {
    TyreLane* lane[4];
    std::size_t count;
    V r, Iw, h, kfE, ksE, Fz, brakeJ, driveStep, damping, spinMass, cmax;
    V lockLong, lockLat, brakeOn;
    __m128i N;
    Curves fc, sc;
    V uf, us, omega, Jf, Js, fwdSlip, sideSlip;

    Group(TyreLane* lanes, std::size_t n) : count(n) {
        // With n = 2 the pointers are lanes 0, 1, 0, 0, so nothing past the array's end is read. n
        // must be at least 1.
        for (std::size_t i = 0; i < 4; ++i) lane[i] = &lanes[i < n ? i : 0];
        auto gather = [&](auto field) { return _mm_setr_ps(field(*lane[0]), field(*lane[1]), field(*lane[2]), field(*lane[3])); };
        auto mask = [&](auto flag) {
            return _mm_castsi128_ps(_mm_setr_epi32(flag(*lane[0]) ? -1 : 0, flag(*lane[1]) ? -1 : 0,
                                                   flag(*lane[2]) ? -1 : 0, flag(*lane[3]) ? -1 : 0));
        };
        r = gather([](const TyreLane& l) { return l.r; });
        Iw = gather([](const TyreLane& l) { return l.Iw; });
        h = gather([](const TyreLane& l) { return l.h; });
        kfE = gather([](const TyreLane& l) { return l.kfE; });
        ksE = gather([](const TyreLane& l) { return l.ksE; });
        Fz = gather([](const TyreLane& l) { return l.Fz; });
        brakeJ = gather([](const TyreLane& l) { return l.brakeJ; });
        driveStep = gather([](const TyreLane& l) { return l.driveStep; });
        damping = gather([](const TyreLane& l) { return l.damping; });
        spinMass = gather([](const TyreLane& l) { return l.spinMass; });
        cmax = gather([](const TyreLane& l) { return l.cmax; });
        lockLong = mask([](const TyreLane& l) { return l.lockLong; });
        lockLat = mask([](const TyreLane& l) { return l.lockLat; });
        brakeOn = _mm_cmpgt_ps(brakeJ, _mm_setzero_ps());
        // A missing lane gets N = 0 rather than the first lane's count, so step never marks it
        // active.
        N = _mm_setr_epi32(lane[0]->N, n > 1 ? lane[1]->N : 0, n > 2 ? lane[2]->N : 0, n > 3 ? lane[3]->N : 0);
        auto curves = [&](auto curve) {
            // The order here must match the order of the members in Curves.
            return Curves{gather([&](const TyreLane& l) { return curve(l).es; }),
                          gather([&](const TyreLane& l) { return curve(l).as; }),
                          gather([&](const TyreLane& l) { return curve(l).span; }),
                          gather([&](const TyreLane& l) { return curve(l).ev; }),
                          gather([&](const TyreLane& l) { return curve(l).rise; }),
                          gather([&](const TyreLane& l) { return curve(l).av; }),
                          gather([&](const TyreLane& l) { return curve(l).stiffness; })};
        };
        fc = curves([](const TyreLane& l) -> const FrictionCurve& { return l.fc; });
        sc = curves([](const TyreLane& l) -> const FrictionCurve& { return l.sc; });
        uf = gather([](const TyreLane& l) { return l.uf; });
        us = gather([](const TyreLane& l) { return l.us; });
        omega = gather([](const TyreLane& l) { return l.omega; });
        Jf = gather([](const TyreLane& l) { return l.Jf; });
        Js = gather([](const TyreLane& l) { return l.Js; });
        fwdSlip = gather([](const TyreLane& l) { return l.fwdSlip; });
        sideSlip = gather([](const TyreLane& l) { return l.sideSlip; });
    }

    int most() const {
        alignas(16) int n[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(n), N);
        return std::max({n[0], n[1], n[2], n[3]});
    }

    /// TyreLane::step for the lanes whose step k is due. Without a brake on any lane the brake's
    /// part is left out: it would change nothing, and it is half of a sub-step's chain.
    template <bool kBrake>
    void step(int k) {
        // With N = 10, 4, 0, 0 and k = 5, only the first lane is active; the others still compute,
        // but their results are dropped below.
        const V active = _mm_castsi128_ps(_mm_cmplt_epi32(_mm_set1_epi32(k), N));
        const V den = vmax(vabs(uf), splat(kSlipDenominator));
        // Along the wheel: motor and damping, then the brake's chance to hold the wheel.
        V spin = add(omega, driveStep);
        spin = sub(spin, mul(spin, damping));
        V locked = _mm_setzero_ps(), jl = _mm_setzero_ps();
        if constexpr (kBrake) {
            V capL = mul(mul(Fz, fc.evaluate(div(uf, den))), h);
            jl = vclamp(div(vneg(uf), kfE), vneg(capL), capL);
            // The angular impulse the brake must absorb to stop the wheel. With Iw 2, spin 10, r
            // 0.5 and jl -4 it is 20 + 2 = 22: a brakeJ of 30 locks the wheel, while 5 only slows
            // the spin to 7.5.
            V jb = sub(mul(Iw, spin), mul(r, jl));
            // Without brakeOn, an unbraked lane whose jb is 0 would count as locked.
            locked = _mm_and_ps(brakeOn, _mm_cmple_ps(vabs(jb), brakeJ));
            spin = sel(_mm_andnot_ps(locked, brakeOn), sub(spin, div(mul(vsgn(jb), brakeJ), Iw)), spin);
        }
        V vs = sub(mul(spin, r), uf);
        V cap = mul(mul(Fz, fc.evaluate(div(vs, den))), h);
        // An impulse jx changes vs by -spinMass * jx, so the second limit brings the slip just to
        // zero. With vs 2 and spinMass 0.5 that is 4; a cap of 3 leaves a slip of 0.5.
        V jx = mul(vsgn(vs), vmin(cap, div(vabs(vs), spinMass)));
        V slipF = div(vs, den);
        if constexpr (kBrake) {
            jx = sel(locked, jl, jx);
            slipF = sel(locked, div(vneg(uf), den), slipF);
        }
        // Cleared before the friction circle, so a held direction takes none of the other's grip.
        jx = _mm_andnot_ps(lockLong, jx);
        // Across it.
        V alpha = vatanDeg(div(vabs(us), den));
        V capS = mul(mul(Fz, sc.evaluate(alpha)), h);
        V jy = _mm_andnot_ps(lockLat, mul(vneg(vsgn(us)), vmin(capS, div(vabs(us), ksE))));
        V slipS = mul(alpha, vsgn(us));
        // The friction circle.
        V m2 = add(mul(jx, jx), mul(jy, jy));
        V over = _mm_cmpgt_ps(m2, mul(cmax, cmax));
        // Where m2 is 0 this is no usable number, but over is false there and the select ignores
        // it. With jx 3, jy 4 and cmax 2.5, the scale is 0.5.
        V scale = div(cmax, _mm_sqrt_ps(m2));
        jx = sel(over, mul(jx, scale), jx);
        jy = sel(over, mul(jy, scale), jy);
        // What the step carries on; a held direction or a finished lane keeps its values.
        V alongOn = _mm_andnot_ps(lockLong, active);
        V acrossOn = _mm_andnot_ps(lockLat, active);
        // Uses jx after the circle has scaled it, so wheel and body feel the same impulse.
        V spinAfter = sub(spin, div(mul(r, jx), Iw));
        if constexpr (kBrake) spinAfter = _mm_andnot_ps(locked, spinAfter);
        omega = sel(alongOn, spinAfter, omega);
        uf = sel(alongOn, add(uf, mul(kfE, jx)), uf);
        Jf = sel(alongOn, add(Jf, jx), Jf);
        fwdSlip = sel(alongOn, slipF, fwdSlip);
        us = sel(acrossOn, add(us, mul(ksE, jy)), us);
        Js = sel(acrossOn, add(Js, jy), Js);
        sideSlip = sel(acrossOn, slipS, sideSlip);
    }

    void store() const {
        alignas(16) float v[7][4];
        _mm_store_ps(v[0], uf);
        _mm_store_ps(v[1], us);
        _mm_store_ps(v[2], omega);
        _mm_store_ps(v[3], Jf);
        _mm_store_ps(v[4], Js);
        _mm_store_ps(v[5], fwdSlip);
        _mm_store_ps(v[6], sideSlip);
        // Stops at count because the pointers of missing lanes lead to the first lane: writing
        // them would put its starting values over its results.
        for (std::size_t i = 0; i < count; ++i) {
            TyreLane& l = *lane[i];
            l.uf = v[0][i];
            l.us = v[1][i];
            l.omega = v[2][i];
            l.Jf = v[3][i];
            l.Js = v[4][i];
            l.fwdSlip = v[5][i];
            l.sideSlip = v[6][i];
        }
    }
};

} // namespace

void runTyreSubsteps(TyreLane* lanes, std::size_t n) {
    // Six lanes make a group of four and one of two; with n = 0 no Group is built.
    for (std::size_t at = 0; at < n; at += 4) {
        Group g(lanes + at, std::min<std::size_t>(4, n - at));
        const int most = g.most();
        // One braked lane sends the whole group through the brake's part, where the brakeOn mask
        // leaves the unbraked lanes' results unchanged.
        if (_mm_movemask_ps(g.brakeOn) != 0)
            for (int k = 0; k < most; ++k) g.step<true>(k);
        else
            for (int k = 0; k < most; ++k) g.step<false>(k);
        g.store();
    }
}

#else

void runTyreSubsteps(TyreLane* lanes, std::size_t n) { runTyreSubstepsScalar(lanes, n); }

#endif

} // namespace sw::physics_detail
