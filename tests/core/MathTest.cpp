/*
 * Pins down the numeric conventions of the math helpers, the rotations and the random source,
 * mostly with small worked values. Float results are compared within a tolerance where rounding
 * can creep in.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/app/Application.h"
#include "engine/core/Math.h"

using namespace sw;

TEST(Math, RoundHalvesToEven) {
    struct Case {
        float in, out;
    };
    // Only the first element spells out Case; it gives the whole braced list its type.
    for (Case c : {Case{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}})
        EXPECT_EQ(mathf::round(c.in), c.out) << c.in;
}

// A fraction of 1.5 counts as 1 and -1 as 0. For fmod, -7 is -2 * 3 - 1, so the remainder is -1.
TEST(Math, LerpClampsTheFractionAndFmodKeepsTheDividendSign) {
    EXPECT_FLOAT_EQ(mathf::lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(mathf::lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(mathf::lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(mathf::fmod(-7, 3), -1);
    EXPECT_FLOAT_EQ(mathf::fmod(7, -3), 1);
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    float prev = 0;
    // 600 steps of 1/60 s make 10 s. The velocity v carries over from step to step, so it must not
    // be reset inside the loop.
    for (int i = 0; i < 600; ++i) {
        x = mathf::smoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
        EXPECT_GE(x, prev - 1e-6f);
        EXPECT_LE(x, 10.0f);
        prev = x;
    }
    EXPECT_NEAR(x, 10, 1e-3);
    // After the smoothing time the value has covered most of the way (critically damped).
    float v2 = 0, y = 0;
    // 18 steps of 1/60 s make 0.3 s, exactly the smoothing time passed in.
    for (int i = 0; i < 18; ++i) y = mathf::smoothDamp(y, 1, v2, 0.3f, 1.0f / 60.0f);
    EXPECT_GT(y, 0.5f);
    EXPECT_LT(y, 0.9f);
}

TEST(Math, EulerAnglesApplyZThenXThenY) {
    // Yaw turns forward to the right (clockwise seen from above), pitch turns forward down.
    Vec3 f = Quat::euler(0, 90, 0) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-6);
    Vec3 d = Quat::euler(90, 0, 0) * Vec3::forward();
    EXPECT_NEAR(d.y, -1, 1e-6);
    // R = Ry * Rx * Rz
    Quat q = Quat::euler(30, 40, 50);
    // The rightmost factor acts first: roll 50, then pitch 30, then yaw 40.
    Quat composed = Quat::euler(0, 40, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 50);
    Vec3 a = q * Vec3{1, 2, 3}, b = composed * Vec3{1, 2, 3};
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(Math, EulerAnglesReadBackNormalised) {
    struct Case {
        Vec3 in, out;
    };
    // Angles come back in turns from 0 up to 360, so -10 reads 350 and 370 reads 10. Pitches stay
    // well away from 90 degrees, where yaw and roll cannot be told apart.
    for (Case c : {Case{{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}}, {{0, 370, 0}, {0, 10, 0}}, {{45, 200, 10}, {45, 200, 10}}}) {
        Vec3 e = Quat::euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-3);
        EXPECT_NEAR(e.y, c.out.y, 1e-3);
        EXPECT_NEAR(e.z, c.out.z, 1e-3);
    }
}

TEST(Random, RangesAndSeedRepeat) {
    Random::seed(42);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // The upper bound is excluded for integers: only 0 and 1 may come, and both have to.
        int v = Random::range(0, 2);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 2);
        first.push_back(v);
        seen.insert(v);
        float f = Random::range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Random::range(5, 5), 5);
    Random::seed(42);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(Random::range(0, 2), first[static_cast<size_t>(i)]);
        // The unused float draw repeats the first loop's order of calls, keeping the replay in
        // step.
        Random::range(-1.0f, 1.0f);
    }
}
