// The driving model: torque split, spin cut, steering, brakes and the "Vehicle" gate.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleTestUtil.h"
#include "tests/TestNames.h"

using namespace sw;

namespace {

// Each test builds a truck in a fresh World, sets wheel speeds, ground contact and body velocity
// by hand, runs t.step() and reads what reached the wheels. The vehicle state is reset before each
// test, so no switch or input carries over from an earlier one.
class DrivingModel : public ::testing::Test {
protected:
    void SetUp() override {
        freshVehicleState();
    }
    World world{{SW_DATA_DIR}};
};

// --- TorqueSplit ---------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::vector<bool> enabled;
    // One entry per wheel or axle, in the same order as enabled and expected.
    std::vector<float> rpms;
    float torque;
    std::vector<float> expected;
};
std::ostream& operator<<(std::ostream& os, const SplitCase& c) { return os << c.name; }

// Joins the shared fixture with the parameter interface alone, which avoids a second testing::Test
// base.
class TorqueSplitCases : public DrivingModel, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(TorqueSplitCases, SharesBySpeedTheSlowerGettingMore) {
    TestTruck t(world);
    const SplitCase& c = GetParam();
    // TorqueSplit overwrites the speeds it is given with their absolute values, so it gets a copy
    // and the const row stays available for the comparison at the end.
    std::vector<float> rpms = c.rpms;
    std::vector<float> out = t.car->TorqueSplit(c.enabled, rpms, c.torque);
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-3f) << "entry " << i;
    for (size_t i = 0; i < rpms.size(); ++i) EXPECT_EQ(rpms[i], std::fabs(c.rpms[i])) << "rpms made absolute in place";
}

// With n enabled entries, each gets torque * (sum - own) / (sum * (n - 1)), where sum adds up the
// enabled speeds. For 100 and 300 that is 1000 * 300 / 400 = 750 and 1000 * 100 / 400 = 250; for
// 100, 200 and 300 the first gets 1200 * 500 / 1200 = 500. One enabled entry would divide by zero
// in this formula and takes everything instead. An enabled entry near standstill switches to equal
// shares, while a disabled one has no influence and gets 0.
INSTANTIATE_TEST_SUITE_P(
    Split, TorqueSplitCases,
    ::testing::Values(SplitCase{"TwoBySpeed", {true, true}, {100, 300}, 1000, {750, 250}},
                      SplitCase{"ThreeBySpeed", {true, true, true}, {100, 200, 300}, 1200, {500, 400, 300}},
                      SplitCase{"SignIgnored", {true, true}, {-100, 300}, 1000, {750, 250}},
                      SplitCase{"OneEnabledTakesAll", {false, true}, {100, 300}, 1000, {0, 1000}},
                      SplitCase{"SlowEntryGivesEqualShares", {true, true}, {0.5f, 300}, 1000, {500, 500}},
                      SplitCase{"SlowDisabledEntryIgnored", {true, true, false}, {100, 300, 0.5f}, 1000, {750, 250, 0}},
                      SplitCase{"NoneEnabled", {false, false}, {100, 300}, 1000, {0, 0}},
                      SplitCase{"NegativeTorque", {true, true}, {100, 300}, -1000, {-750, -250}}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// --- Torque distribution through the step ---------------------------------------------------

struct DistCase {
    const char* name;
    // Chooses between the split by speed and the fixed equal split.
    bool awd;
    bool motor0, motor1;
    bool grounded[2][2]; ///< [axle][left, right]
    float share[2][2];   ///< expected wheel torque / maxAvailableTorque
};
std::ostream& operator<<(std::ostream& os, const DistCase& c) { return os << c.name; }

class Distribution : public DrivingModel, public ::testing::WithParamInterface<DistCase> {};

TEST_P(Distribution, WheelsGetTheirShareOfTheAvailableTorque) {
    const DistCase& c = GetParam();
    TestTruck t(world);
    t.car->awd = c.awd;
    t.car->axleInfos[0].motor = c.motor0;
    t.car->axleInfos[1].motor = c.motor1;
    for (int a = 0; a < 2; ++a) {
        // All wheels stand still, so the split by speed falls back to equal shares and the rows
        // differ only in powered axles and ground contact.
        t.left(a).set(0.0f, c.grounded[a][0]);
        t.right(a).set(0.0f, c.grounded[a][1]);
    }
    t.forwardDrive();
    t.step();
    // The expected values are multiples of this torque. If it were 0, every share would match and
    // the test would prove nothing.
    ASSERT_GT(t.car->maxAvailableTorque, 100.0f) << "the step has drive";
    for (int a = 0; a < 2; ++a) {
        EXPECT_NEAR(t.left(a).motorTorque, c.share[a][0] * t.car->maxAvailableTorque, 1e-2f) << "axle " << a << " left";
        EXPECT_NEAR(t.right(a).motorTorque, c.share[a][1] * t.car->maxAvailableTorque, 1e-2f) << "axle " << a << " right";
    }
    if (!c.motor1) {
        EXPECT_EQ(t.car->axleInfos[1].torque, 0.0f) << "an unpowered axle reads 0 after the step";
    }
}

// Torque is divided among the powered axles first and then between the two wheels of each: one
// axle gives halves, two give quarters. With all-wheel drive a wheel in the air gets 0, but its
// partner stays at 0.5 and does not take over the lost half. With the equal split the airborne
// wheel keeps its 0.5.
INSTANTIATE_TEST_SUITE_P(
    Step, Distribution,
    ::testing::Values(
        DistCase{"AwdOnePoweredAxle", true, true, false, {{true, true}, {true, true}}, {{0.5f, 0.5f}, {0, 0}}},
        DistCase{"AwdTwoAxlesStandingStart", true, true, true, {{true, true}, {true, true}}, {{0.25f, 0.25f}, {0.25f, 0.25f}}},
        DistCase{"AwdWheelInAirDropsItsShare", true, true, false, {{false, true}, {true, true}}, {{0, 0.5f}, {0, 0}}},
        DistCase{"EqualSplitWheelInAirKeepsHalf", false, true, false, {{false, true}, {true, true}}, {{0.5f, 0.5f}, {0, 0}}},
        DistCase{"EqualSplitTwoAxlesQuarters", false, true, true, {{true, true}, {true, true}}, {{0.25f, 0.25f}, {0.25f, 0.25f}}}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_F(DrivingModel, AwdWeightsAxlesBySpeedWithSignedWheelRpm) {
    TestTruck t(world);
    t.car->axleInfos[1].motor = true;
    // At 10 the spin limit is 1.5 * 10 + 3 = 18, which the 300 rpm wheels do not reach. A cut
    // wheel would spoil the sums below.
    t.body->velocity = {0, 0, 10}; // fast enough that no wheel counts as spinning
    t.left(0).set(100);
    t.right(0).set(100);
    // Averaged with their signs, -300 and 300 would give this axle a speed of 0. Taken as absolute
    // values they give 300 against 100 on the first axle, hence 300 / 400 = 0.75 of the torque for
    // the first and 0.25 for the second.
    t.left(1).set(-300); // the sign does not matter to the split
    t.right(1).set(300);
    t.forwardDrive();
    t.step();
    float T = t.car->maxAvailableTorque;
    ASSERT_GT(T, 100.0f);
    EXPECT_NEAR(t.car->axleInfos[0].torque, 0.75f * T, 1e-2f);
    EXPECT_NEAR(t.car->axleInfos[1].torque, 0.25f * T, 1e-2f);
    // The two wheels together must receive exactly what their axle was given, however it is
    // divided between them.
    EXPECT_NEAR(t.left(0).motorTorque + t.right(0).motorTorque, 0.75f * T, 1e-2f);
    EXPECT_NEAR(t.car->debTorque, T, 1e-2f);
    EXPECT_FALSE(t.car->wheelSlip);
}

TEST_F(DrivingModel, NoPoweredAxleGivesNoDriveAndNoNaN) {
    for (bool awd : {true, false}) {
        TestTruck t(world, awd ? "Awd" : "Equal");
        t.car->awd = awd;
        // The second axle is unpowered from the start, so this leaves none, and an average over
        // the powered axles would be 0 / 0.
        t.car->axleInfos[0].motor = false;
        t.left(0).set(50);
        t.right(0).set(50);
        t.forwardDrive();
        // Several steps, because a NaN from one step could enter the engine and transmission
        // values that the next one starts from.
        for (int i = 0; i < 3; ++i) t.step();
        EXPECT_EQ(t.car->motorAxleCount, 0);
        EXPECT_FALSE(std::isnan(t.car->transmission.toEngineRpm));
        EXPECT_FALSE(std::isnan(t.car->engine.currentRpm));
        EXPECT_EQ(t.car->maxAvailableTorque, 0.0f);
        for (int a = 0; a < 2; ++a) {
            EXPECT_EQ(t.left(a).motorTorque, 0.0f);
            EXPECT_EQ(t.right(a).motorTorque, 0.0f);
        }
    }
}

TEST_F(DrivingModel, ReverseGearWithReverseInputDrivesBackwards) {
    TestTruck t(world);
    t.car->inputs.yAxis = -1;
    t.car->inputs.direction = -1;
    // Gear 0 is reverse. The engine torque is set by hand as a positive 100, so the negative sign
    // checked below has to come from the step itself.
    t.car->transmission.gear = 0;
    t.car->transmission.fromEngineTorque = 100;
    t.step();
    EXPECT_EQ(t.car->transmission.gear, 0);
    EXPECT_LT(t.car->maxAvailableTorque, -100.0f);
    EXPECT_LT(t.left(0).motorTorque, 0.0f);
}

// --- Spin cut -------------------------------------------------------------------------------

struct SlipCase {
    // The left wheel's speed; the right one stays slow in every row.
    float rpm;
    float speed;
    bool slips;
};
class SlipCases : public DrivingModel, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(SlipCases, SurfaceSpeedAboveOneAndAHalfTimesSpeedPlusThreeSpins) {
    const SlipCase& c = GetParam();
    TestTruck t(world);
    t.body->velocity = {0, 0, c.speed};
    t.left(0).set(c.rpm);
    // Slow enough to stay under the limit in every row, so this wheel shows that the cut works per
    // wheel and not on the whole axle.
    t.right(0).set(10);
    t.forwardDrive();
    t.step();
    EXPECT_EQ(t.car->axleInfos[0].leftWheel.slip, c.slips);
    // The vehicle's flag is set as soon as one wheel spins, even though the other still grips.
    EXPECT_EQ(t.car->wheelSlip, c.slips);
    if (c.slips) {
        EXPECT_EQ(t.left(0).motorTorque, 0.0f);
    } else {
        EXPECT_NE(t.left(0).motorTorque, 0.0f);
    }
    EXPECT_NE(t.right(0).motorTorque, 0.0f) << "the other wheel keeps its drive";
}

// The limit is 1.5 * speed + 3: 9 at speed 4 and 10.5 at speed 5. The surface speed at 200 rpm
// lies between the two, so the same wheel spins in the first row and not in the second. The row
// with -200 shows that the sign is ignored. At rest the limit is 3, which 80 rpm exceeds and 50
// rpm does not.
INSTANTIATE_TEST_SUITE_P(Slip, SlipCases,
                         ::testing::Values(SlipCase{200, 4, true}, SlipCase{200, 5, false}, SlipCase{-200, 4, true},
                                           SlipCase{80, 0, true}, SlipCase{50, 0, false}),
                         [](const auto& p) { return sw::test::caseName("rpm", p.param.rpm, "speed", p.param.speed); });

// --- Steering ------------------------------------------------------------------------------

struct SteerCase {
    float speed;
    // Scales the axle's steering angle; a negative value turns the wheels the opposite way.
    float coeff;
    float angle;
};
class SteerCases : public DrivingModel, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerCases, AngleShrinksWithSpeed) {
    const SteerCase& c = GetParam();
    TestTruck t(world);
    // Only the second axle steers on this truck; the first must stay at 0 whatever the input.
    t.car->axleInfos[1].steerCoeff = c.coeff;
    t.body->velocity = {0, 0, c.speed};
    t.car->inputs.xAxis = 1.0f; // on Android the steer buttons' value stands
    t.step();
    EXPECT_NEAR(t.left(1).steerAngle, c.angle, 1e-3f);
    EXPECT_NEAR(t.right(1).steerAngle, c.angle, 1e-3f);
    EXPECT_EQ(t.left(0).steerAngle, 0.0f) << "a non-steering axle is not steered";
}

INSTANTIATE_TEST_SUITE_P(Steer, SteerCases,
                         ::testing::Values(SteerCase{0, 1, 42.0f}, SteerCase{10, 1, 24.70588f}, SteerCase{100, 1, 5.25f},
                                           SteerCase{-10, 1, 24.70588f}, SteerCase{10, -0.5f, -12.35294f}),
                         [](const auto& p) { return sw::test::caseName("speed", p.param.speed, "coeff", p.param.coeff); });

// --- Brakes ---------------------------------------------------------------------------------

struct AbsCase {
    const char* name;
    bool abs;
    float speed;
    float leftRpm, rightRpm;
    // The torque that reaches each wheel: either a quarter of the total 30000, which is 7500, or 0
    // where the anti-lock rule lets go.
    float leftBrake, rightBrake;
};
std::ostream& operator<<(std::ostream& os, const AbsCase& c) { return os << c.name; }
class AbsCases : public DrivingModel, public ::testing::WithParamInterface<AbsCase> {};

TEST_P(AbsCases, LeftWheelAgainstTwiceRightAgainstFiveTimesTheSpeed) {
    const AbsCase& c = GetParam();
    TestTruck t(world);
    t.car->abs = c.abs;
    t.body->velocity = {0, 0, c.speed};
    for (int a = 0; a < 2; ++a) {
        t.left(a).set(c.leftRpm);
        t.right(a).set(c.rightRpm);
    }
    // The brake is pressed through the input rather than set on the car, since the step derives
    // brake and brakeTorque from it.
    t.car->inputs.BreakPress = true;
    t.step();
    EXPECT_TRUE(t.car->brake);
    EXPECT_EQ(t.car->brakeTorque, 30000.0f);
    for (int a = 0; a < 2; ++a) {
        EXPECT_FLOAT_EQ(t.left(a).brakeTorque, c.leftBrake) << "axle " << a;
        EXPECT_FLOAT_EQ(t.right(a).brakeTorque, c.rightBrake) << "axle " << a;
    }
}

// At speed 10 the left wheel brakes from 2 * 10 = 20 rpm and the right one from 5 * 10 = 50, both
// limits included. At 30 rpm the left therefore brakes and the right is released. At 0.5 the rule
// no longer acts, so standing wheels still get the full 7500 and the truck can come to a stop.
INSTANTIATE_TEST_SUITE_P(
    Abs, AbsCases,
    ::testing::Values(AbsCase{"LockedBelowBoth", true, 10, 15, 40, 0, 0},
                      AbsCase{"TurningFreely", true, 10, 60, 60, 7500, 7500},
                      AbsCase{"AtTheThresholds", true, 10, 20, 50, 7500, 7500},
                      AbsCase{"SameRpmDifferentOutcome", true, 10, 30, 30, 7500, 0},
                      AbsCase{"AbsOff", false, 10, 15, 40, 7500, 7500},
                      AbsCase{"SlowAtHalfMetrePerSecond", true, 0.5f, 0, 0, 7500, 7500}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_F(DrivingModel, ReleasedBrakeClearsEveryWheelInTheSameStep) {
    TestTruck t(world);
    t.car->inputs.BreakPress = true;
    t.step();
    // Makes sure there is a brake to release; otherwise the zeros below would hold without any
    // clearing.
    ASSERT_EQ(t.left(0).brakeTorque, 7500.0f);
    t.car->inputs.BreakPress = false;
    t.step();
    EXPECT_FALSE(t.car->brake);
    for (int a = 0; a < 2; ++a) {
        EXPECT_EQ(t.left(a).brakeTorque, 0.0f);
        EXPECT_EQ(t.right(a).brakeTorque, 0.0f);
    }
    // The wheel itself is cleared, but the axle's record is not. Code that wants the torque now
    // acting must read the wheel, not this field.
    EXPECT_EQ(t.car->axleInfos[0].leftWheel.brakeTorque, 7500.0f) << "the record keeps its last value";
}

struct AutoBrakeCase {
    float velocity;
    float yAxis;
    bool brakes;
};
class AutoBrake : public DrivingModel, public ::testing::WithParamInterface<AutoBrakeCase> {};

// The total brake torque is checked as well as the wheel, because the anti-lock rule could hide a
// braking car behind a wheel at 0.
TEST_P(AutoBrake, ThrottleAgainstTheMotionBrakes) {
    const AutoBrakeCase& c = GetParam();
    TestTruck t(world);
    t.body->velocity = {0, 0, c.velocity};
    t.car->inputs.yAxis = c.yAxis;
    t.car->transmission.gear = 2;
    for (int a = 0; a < 2; ++a) { // rolling with the road, so the anti-lock rule lets the brake act
        t.left(a).set(100);
        t.right(a).set(100);
    }
    t.step();
    EXPECT_EQ(t.car->brake, c.brakes);
    EXPECT_EQ(t.car->brakeTorque, c.brakes ? 30000.0f : 0.0f);
    EXPECT_EQ(t.left(0).brakeTorque > 0.0f, c.brakes);
}

// The brake acts only when throttle and velocity have opposite signs and both are large enough. A
// velocity of 0.2 or a throttle of -0.2 is too small, which lets the truck start the other way
// from near standstill. Matching signs or no throttle leave the brake off.
INSTANTIATE_TEST_SUITE_P(AutoBrake, AutoBrake,
                         ::testing::Values(AutoBrakeCase{5, -1, true}, AutoBrakeCase{-5, 1, true},
                                           AutoBrakeCase{0.2f, -1, false}, AutoBrakeCase{0, -1, false},
                                           AutoBrakeCase{5, -0.2f, false}, AutoBrakeCase{5, 1, false},
                                           AutoBrakeCase{-5, -1, false}, AutoBrakeCase{5, 0, false}),
                         [](const auto& p) { return sw::test::caseName("v", p.param.velocity, "yAxis", p.param.yAxis); });

// --- Gate, measurement, visuals -------------------------------------------------------------

TEST_F(DrivingModel, UntaggedVehicleIsNotDriven) {
    TestTruck t(world);
    t.car->inputs.xAxis = 1;
    t.forwardDrive();
    t.step();
    // One tagged step first produces values other than 0, so the checks below can tell "left
    // alone" from "reset to 0".
    float torque = t.left(0).motorTorque, steer = t.left(1).steerAngle;
    int gear = t.car->transmission.gear;
    ASSERT_NE(torque, 0.0f);
    t.obj->setTag("Untagged");
    // Every input and the velocity now differ from the first step, so any part of the step that
    // still ran would change one of the values checked.
    t.car->inputs.xAxis = -1;
    t.car->inputs.BreakPress = true;
    t.body->velocity = {0, 0, 20};
    for (int i = 0; i < 5; ++i) t.step();
    EXPECT_EQ(t.left(0).motorTorque, torque);
    EXPECT_EQ(t.left(1).steerAngle, steer);
    EXPECT_EQ(t.left(0).brakeTorque, 0.0f);
    EXPECT_EQ(t.car->transmission.gear, gear);
    // The measurement is gated too: speed keeps the 0 of the first step although the body now
    // moves at 20.
    EXPECT_EQ(t.car->speed, 0.0f);
}

TEST_F(DrivingModel, SpeedIsForwardVelocityInTheVehiclesFrame) {
    TestTruck t(world);
    t.obj->transform().setLocalEulerAngles({0, 90, 0}); // facing +x
    // Facing +x, the forward part is -3 and the 0.5 along z is sideways. Using the full length
    // would give about 3.04 and fail the tolerance.
    t.body->velocity = {-3, 0, 0.5f};
    t.step();
    EXPECT_NEAR(t.car->velocity, -3.0f, 1e-4f);
    EXPECT_NEAR(t.car->speed, 3.0f, 1e-4f);
    EXPECT_EQ(t.car->direction, -1);
    t.body->velocity = {0, 0, 0};
    t.step();
    EXPECT_EQ(t.car->direction, 1) << "standing still counts as forward";
    // previousSpeed holds the speed of the step before, so it still reads 3 while the truck
    // already stands.
    EXPECT_NEAR(t.car->previousSpeed, 3.0f, 1e-4f);
}

TEST_F(DrivingModel, WheelModelsTakeThePhysicsPose) {
    TestTruck t(world);
    // Truck and wheel are both moved off their defaults, so a model left where it was created
    // could not match the pose by chance.
    t.obj->transform().setPosition({1, 2, 3});
    t.left(0).gameObject().transform().setLocalPosition({-1, 0, -2});
    t.step();
    Vec3 pos;
    Quat rot;
    t.left(0).getWorldPose(pos, rot);
    Transform* vis = t.car->axleInfos[0].leftWheel.visual.get();
    EXPECT_NEAR(Vec3::distance(vis->position(), pos), 0.0f, 1e-4f);
    EXPECT_LT(Quat::angle(vis->rotation(), rot), 1e-2f);
}

} // namespace
