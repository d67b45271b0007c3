// The tyre sub-steps run four wheels at a time must give, to the bit, what one wheel at a time
// gives: the play scripts' outcomes and the determinism of a replay rest on it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/TyreSubsteps.h"

using namespace sw;
using namespace sw::physics_detail;

namespace {

/// A wheel's loop with random but plausible values: any slip, a brake on some, held directions
/// on some, a different number of sub-steps, a curve that may be steeper past its peak.
TyreLane randomLane(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto pick = [&](float lo, float hi) { return lo + (hi - lo) * u(rng); };
    WheelFrictionCurve f{pick(0.05f, 1.0f), pick(0.5f, 2.0f), pick(0.3f, 2.0f), pick(0.2f, 1.5f), pick(0.5f, 2.0f)};
    WheelFrictionCurve s{pick(1.0f, 30.0f), pick(0.5f, 2.0f), pick(10.0f, 80.0f), pick(0.2f, 1.5f), pick(0.5f, 2.0f)};
    TyreLane l;
    l.r = pick(0.3f, 0.8f);
    l.Iw = pick(0.5f, 20.0f);
    l.N = std::uniform_int_distribution<int>(0, 25)(rng);
    l.h = 0.02f / static_cast<float>(std::max(l.N, 1));
    l.kfE = pick(1e-4f, 1e-2f);
    l.ksE = pick(1e-4f, 1e-2f);
    l.fc = FrictionCurve(f);
    l.sc = FrictionCurve(s);
    l.Fz = pick(0.0f, 40000.0f);
    l.brakeJ = u(rng) < 0.4f ? pick(0.0f, 8000.0f) * l.h : 0.0f;
    l.driveStep = pick(-3000.0f, 3000.0f) * l.h / l.Iw;
    l.damping = std::min(1.0f, pick(0.0f, 5.0f) * l.h / l.Iw);
    l.spinMass = l.kfE + l.r * l.r / l.Iw;
    l.cmax = l.Fz * 1.2f * l.h;
    l.lockLong = u(rng) < 0.15f;
    l.lockLat = u(rng) < 0.15f;
    // Speeds from rest (and signed zeros) to fast, spin near and far from rolling.
    const float speeds[] = {0.0f, -0.0f, 1e-4f, -2e-3f, pick(-30.0f, 30.0f), pick(-0.5f, 0.5f)};
    l.uf = speeds[std::uniform_int_distribution<int>(0, 5)(rng)];
    l.us = speeds[std::uniform_int_distribution<int>(0, 5)(rng)];
    l.omega = u(rng) < 0.5f ? l.uf / l.r : pick(-60.0f, 60.0f);
    return l;
}

bool sameBits(const TyreLane& a, const TyreLane& b) {
    const float x[] = {a.uf, a.us, a.omega, a.Jf, a.Js, a.fwdSlip, a.sideSlip};
    const float y[] = {b.uf, b.us, b.omega, b.Jf, b.Js, b.fwdSlip, b.sideSlip};
    return std::memcmp(x, y, sizeof x) == 0;
}

TEST(TyreSubsteps, FourAtATimeGivesWhatOneAtATimeGivesToTheBit) {
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        // 1 to 9 wheels: whole groups of four and a group with missing lanes.
        std::vector<TyreLane> lanes(static_cast<size_t>(1 + round % 9));
        for (TyreLane& l : lanes) l = randomLane(rng);
        std::vector<TyreLane> one = lanes, four = lanes;
        runTyreSubstepsScalar(one.data(), one.size());
        runTyreSubsteps(four.data(), four.size());
        for (size_t i = 0; i < lanes.size(); ++i)
            ASSERT_TRUE(sameBits(one[i], four[i]))
                << "round " << round << " wheel " << i << " of " << lanes.size() << ": omega " << one[i].omega << " vs "
                << four[i].omega << ", Jf " << one[i].Jf << " vs " << four[i].Jf << ", Js " << one[i].Js << " vs "
                << four[i].Js << ", slips " << one[i].fwdSlip << "/" << one[i].sideSlip << " vs " << four[i].fwdSlip
                << "/" << four[i].sideSlip;
    }
}

TEST(TyreSubsteps, ABrakeThatHoldsTheWheelStopsItsSpinAndAFreeWheelTakesTheRoadSpeed) {
    TyreLane braked;
    braked.r = 0.5f;
    braked.Iw = 2.0f;
    braked.N = 20;
    braked.h = 0.001f;
    braked.kfE = braked.ksE = 1e-3f;
    braked.fc = braked.sc = FrictionCurve(WheelFrictionCurve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f});
    braked.Fz = 20000.0f;
    braked.cmax = braked.Fz * braked.h;
    braked.spinMass = braked.kfE + braked.r * braked.r / braked.Iw;
    braked.uf = 0.05f; // nearly at rest: a strong brake holds the wheel
    braked.omega = 0.1f;
    braked.brakeJ = 50000.0f * braked.h;
    TyreLane rolling = braked;
    rolling.brakeJ = 0.0f;
    rolling.uf = 10.0f;
    rolling.omega = 0.0f; // spun up from rest by the road
    TyreLane lanes[] = {braked, rolling};
    runTyreSubsteps(lanes, 2);
    EXPECT_EQ(lanes[0].omega, 0.0f);
    EXPECT_LT(lanes[0].Jf, 0.0f); // the held tyre pushes back against the roll
    EXPECT_GT(lanes[1].omega, 0.0f);
    EXPECT_NEAR(lanes[1].omega * lanes[1].r, lanes[1].uf, 0.5f);
}

} // namespace
