// Engine, gearbox and turbocharger, stepped on their own against a controller's state.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleTestUtil.h"
#include "engine/scene/SceneLoader.h"
#include "tests/TestNames.h"

using namespace sw;

namespace {

// Drives the engine, turbine and gearbox by writing the fields they exchange and calling their
// Main or helper methods without running physics. Engine::Main takes transmission.toEngineRpm and
// leaves fromEngineTorque, which Transmission::Main turns into toWheelTorque by way of the gear
// ratio. The state helper supplies the road speed, direction and axle speed that the controller
// would have left from the step before. Shift timing depends on the 0.02 s frame time set here, so
// counts of steps turn directly into seconds. A few tests load the engine's settings from scene
// text, to check what the loader accepts.
class Powertrain : public ::testing::Test {
protected:
    void SetUp() override {
        freshVehicleState();
        world.time().deltaTime = 0.02f;
        t = std::make_unique<TestTruck>(world);
        car = t->car;
        car->motorAxleCount = 1;
    }
    /// The controller's previous-step state the gearbox reads.
    void state(float v, float dir, float axleRpm = 0.0f) {
        car->velocity = v;
        car->speed = std::fabs(v);
        car->inputs.direction = dir;
        car->inputs.yAxis = dir;
        car->axleInfos[0].axleRpm = axleRpm;
    }
    World world{{SW_DATA_DIR}};
    std::unique_ptr<TestTruck> t;
    CarController* car = nullptr;
};

// --- Power table ---------------------------------------------------------------------------

struct PowerCase {
    float rpm;
    float power;
};
class PowerTable : public Powertrain, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerTable, AddsTheNextEntryScaledByTheFraction) {
    car->engine.currentRpm = GetParam().rpm;
    EXPECT_NEAR(car->engine.getPowerAtRpm(car->engine.powerArray, GetParam().rpm), GetParam().power, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Default, PowerTable,
                         ::testing::Values(PowerCase{700, 21}, PowerCase{1000, 30}, PowerCase{1500, 60},
                                           PowerCase{1999, 89.94f}, PowerCase{2000, 60}, PowerCase{2500, 100},
                                           PowerCase{3000, 80}, PowerCase{3500, 127.5f}, PowerCase{3999, 174.905f},
                                           PowerCase{4000, 95}, PowerCase{4200, 116}),
                         [](const auto& p) { return sw::test::caseName("rpm", p.param.rpm); });

TEST_F(Powertrain, PowerTableReadStaysInsideTheTable) {
    Engine& e = car->engine;
    // Three entries cover indices 0 to 2. At 2500 rpm the entry is the last one and the next would
    // be index 3, so the last entry stands in for it as well: 30 + 0.5 x 30 = 45.
    e.powerArray = {10, 20, 30};
    e.currentRpm = 9500; // past the table: the last entry, not a read past the end
    EXPECT_FLOAT_EQ(e.getPowerAtRpm(e.powerArray, 9500), 30 + 0.5f * 30);
    e.currentRpm = 2500;
    EXPECT_FLOAT_EQ(e.getPowerAtRpm(e.powerArray, 2500), 30 + 0.5f * 30);
    // An empty table gives zero power instead of an index error.
    EXPECT_EQ(e.getPowerAtRpm({}, 1000), 0.0f);
}

// Torque expected without a turbine, as power x 9549 / (rpm + 1): 21 x 9549 / 701 = 286.06 at 700
// rpm. The input is held between idle and the limit first, so 100 rpm gives the torque of 700 and
// 9000 that of 4200.
struct TorqueCase {
    float rpm;
    float torque;
};
class EngineTorque : public Powertrain, public ::testing::WithParamInterface<TorqueCase> {};

TEST_P(EngineTorque, PowerTimes9549OverRpmPlusOne) {
    for (bool turbo : {false, true}) {
        Engine& e = car->engine;
        e.hasTurbine = turbo;
        e.currentRpm = e.maxRpm; // the turbine sees the previous speed: at the limit it stays at full speed
        // A turbine at full speed multiplies the torque by 1.3. Both its speed and the engine's
        // must be set before Main, otherwise the turbine would move away from its maximum during
        // the call and the factor would be smaller.
        e.turbine.rpm = e.turbine.maxRpm;
        car->transmission.toEngineRpm = GetParam().rpm;
        car->transmission.isShifting = false;
        e.Main(*car);
        EXPECT_NEAR(car->transmission.fromEngineTorque, GetParam().torque * (turbo ? 1.3f : 1.0f), 0.02f)
            << (turbo ? "with turbine" : "plain");
    }
}

INSTANTIATE_TEST_SUITE_P(Default, EngineTorque,
                         ::testing::Values(TorqueCase{700, 286.06f}, TorqueCase{1000, 286.18f}, TorqueCase{1500, 381.71f},
                                           TorqueCase{1999, 429.42f}, TorqueCase{2000, 286.33f}, TorqueCase{4000, 226.73f},
                                           TorqueCase{4200, 263.67f}, TorqueCase{100, 286.06f}, TorqueCase{9000, 263.67f}),
                         [](const auto& p) { return sw::test::caseName("rpm", p.param.rpm); });

// An engine block whose table is too short for its maxRpm, and the field the error path must end
// in. Where maxRpm is given, it is the field blamed, even with a powerArray beside it.
struct BadEngineCase {
    const char* name;
    const char* engine;
    const char* where;
};
// Lets gtest print the case's name in its output instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadEngineCase& c) { return os << c.name; }
class BadEngine : public Powertrain, public ::testing::WithParamInterface<BadEngineCase> {};

TEST_P(BadEngine, ShortPowerTableIsALoadErrorNamingTheField) {
    std::string text = std::string(R"({"name":"S","objects":[{"name":"T","components":[{"type":"CarController","engine":)") +
                       GetParam().engine + "}]}]}";
    // Stays empty when the load succeeds. Both searches below then find nothing, so a missing
    // exception fails the test too.
    std::string error;
    try {
        SceneLoader::build(world, SceneLoader::parseText(text, "truck.json"), "truck.json", 0);
    } catch (const SceneError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find(std::string("truck.json: /objects/0/components/0/engine/") + GetParam().where), std::string::npos)
        << error;
    EXPECT_NE(error.find("powerArray"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Load, BadEngine,
                         ::testing::Values(BadEngineCase{"MaxRpmPastDefaultTable", R"({"maxRpm": 6000})", "maxRpm"},
                                           BadEngineCase{"TableTooShort", R"({"powerArray": [0, 30, 60, 80, 95]})", "powerArray"},
                                           BadEngineCase{"BothGiven", R"({"maxRpm": 7000, "powerArray": [0, 1, 2, 3, 4, 5, 6, 7]})", "maxRpm"}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_F(Powertrain, PowerTableLongEnoughLoads) {
    // Nine entries are the shortest table that covers 7000 rpm, as indices 7 and 8 are both
    // needed.
    std::string text = R"({"name":"S","objects":[{"name":"T","components":[{"type":"CarController",
        "engine": {"maxRpm": 7000, "powerArray": [0, 1, 2, 3, 4, 5, 6, 7, 8]}}]}]})";
    auto scene = SceneLoader::build(world, SceneLoader::parseText(text, "truck.json"), "truck.json", 0);
    auto* c = scene->roots()[0]->getComponent<CarController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->engine.maxRpm, 7000.0f);
    EXPECT_EQ(c->engine.powerArray.size(), 9u);
    EXPECT_EQ(c->engine.minRpm, 700.0f) << "fields not given keep their defaults";
}

// --- Engine speed and load ------------------------------------------------------------------

struct LoadCase {
    float yAxis;
    float dir;
    float shownRpm;
    float load;
};
class EngineLoad : public Powertrain, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(EngineLoad, ShownSpeedRisesWithLoadAtStandstill) {
    const LoadCase& c = GetParam();
    // Both speeds are cleared so that the rise has its largest value.
    car->speed = car->previousSpeed = 0;
    car->inputs.yAxis = c.yAxis;
    car->inputs.direction = c.dir;
    car->transmission.toEngineRpm = 1000;
    car->engine.Main(*car);
    EXPECT_NEAR(car->engine.load, c.load, 1e-5f);
    EXPECT_NEAR(car->engine.currentRpm, c.shownRpm, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Load, EngineLoad,
                         ::testing::Values(LoadCase{1, 1, 2000, 1}, LoadCase{0.5f, 1, 1500, 0.5f}, LoadCase{1, 0, 1000, 1},
                                           LoadCase{-1, -1, 1000, 0}, LoadCase{0, 0, 1000, 0}),
                         [](const auto& p) { return sw::test::caseName("yAxis", p.param.yAxis, "dir", p.param.dir); });

TEST_F(Powertrain, EngineSpeedStaysWithinIdleAndLimitAndShowsIdleWhileShifting) {
    Engine& e = car->engine;
    car->inputs.direction = 0;
    // Below idle, even negative, the speed is raised to 700, and above the limit it is cut to
    // 4200. Direction 0 keeps the load rise out of both checks.
    car->transmission.toEngineRpm = -300;
    e.Main(*car);
    EXPECT_EQ(e.currentRpm, 700.0f);
    car->transmission.toEngineRpm = 8000;
    e.Main(*car);
    EXPECT_EQ(e.currentRpm, 4200.0f);
    car->inputs.yAxis = 1;
    car->inputs.direction = 1;
    // 4100 plus a rise of up to 1000 would pass the limit, so the cap must come after the rise is
    // added.
    car->transmission.toEngineRpm = 4100;
    e.Main(*car);
    EXPECT_EQ(e.currentRpm, 4200.0f) << "the load rise is capped";
    car->transmission.isShifting = true;
    // During a shift the idle speed replaces the 3000 rpm from the gearbox, and the load rise is
    // still added: 700 + 2000 / 902 is about 702.2.
    car->speed = car->previousSpeed = 30; // fast: the rise is tiny
    car->transmission.toEngineRpm = 3000;
    e.Main(*car);
    EXPECT_NEAR(e.currentRpm, 700.0f + 1.0f * 2000.0f / (900.0f + 2.0f), 1e-3f);
}

// --- Turbocharger ---------------------------------------------------------------------------

TEST_F(Powertrain, TurbineFollowsTheEngineAndStopsAtOrBelowStartRpm) {
    Turbine& tb = car->engine.turbine;
    car->engine.hasTurbine = true;
    tb.startRpm = 1000;
    car->engine.currentRpm = 2100; // half the limit: target half the turbine's maximum
    tb.Main(car->engine);
    // One step from rest covers 0.02 x 0.5 = 1 % of the way to 50000, so 500 rpm.
    EXPECT_NEAR(tb.rpm, 50000.0f * 0.02f * 0.5f, 1e-2f);
    // Unclamped, 5 x 0.5 = 2.5 would carry the turbine far past its target.
    world.time().deltaTime = 5.0f; // factor clamped to 1
    tb.Main(car->engine);
    EXPECT_NEAR(tb.rpm, 50000.0f, 1e-2f);
    // Exactly startRpm: the boundary itself counts as too slow for the turbine to run.
    car->engine.currentRpm = 1000;
    tb.Main(car->engine);
    EXPECT_EQ(tb.rpm, 0.0f);
}

// --- Gearbox -------------------------------------------------------------------------------

struct ShiftCase {
    int gear;
    float load;
    float up; ///< < 0: no up-shift from this gear
    float down;
};
class ShiftSpeeds : public Powertrain, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftSpeeds, ShiftsAtTheRoadSpeedOfTheShiftRpm) {
    const ShiftCase& c = GetParam();
    // Runs one gearbox step from a clean state and returns the resulting gear. The flags and
    // timers must be cleared on each call, because a shift granted by the call before would lock
    // the next one. The axle speed stays at 100 throughout, so the road speed alone decides.
    auto run = [&](float speed) {
        Transmission& tr = car->transmission;
        tr.gear = c.gear;
        tr.isShifting = tr.isDisabled = false;
        tr.shiftTimer = tr.disableTimer = 0;
        car->engine.load = c.load;
        state(speed, 1, 100);
        tr.Main(*car);
        return tr.gear;
    };
    if (c.up > 0) {
        EXPECT_EQ(run(c.up + 0.01f), c.gear + 1) << "just above the up-shift speed";
        EXPECT_EQ(run(c.up - 0.01f), c.gear) << "just below it";
    } else {
        EXPECT_EQ(run(100.0f), c.gear) << "the top gear never shifts up";
    }
    EXPECT_EQ(run(c.down + 0.01f), c.gear);
    // Gear 2 is the first forward gear. Going lower would mean neutral, which a down-shift by
    // speed must not choose.
    EXPECT_EQ(run(c.down - 0.01f), c.gear > 2 ? c.gear - 1 : c.gear) << "no down-shift from the first gear";
}

INSTANTIATE_TEST_SUITE_P(Radius05, ShiftSpeeds,
                         ::testing::Values(ShiftCase{2, 0, 5.458f, 2.830f}, ShiftCase{3, 0, 7.642f, 3.962f},
                                           ShiftCase{4, 0, 10.327f, 5.355f}, ShiftCase{5, 0, 12.736f, 6.604f},
                                           ShiftCase{6, 0, -1, 7.620f}, ShiftCase{3, 1, 7.642f * 1.1f, 3.962f * 1.1f}),
                         [](const auto& p) { return sw::test::caseName("gear", p.param.gear, "load", p.param.load); });

TEST_F(Powertrain, NoUpShiftBelowFourMetresPerSecond) {
    t->left(0).radius = 0.3f; // first gear's up-shift speed drops to 3.27 m/s
    car->transmission.gear = 2;
    // 3.9 m/s is already above the lowered shift speed of 3.27, so it is the 4 m/s floor that
    // holds the gear. No shift is granted here, so the second call starts without a lock.
    state(3.9f, 1, 100);
    car->transmission.Main(*car);
    EXPECT_EQ(car->transmission.gear, 2);
    state(4.1f, 1, 100);
    car->transmission.Main(*car);
    EXPECT_EQ(car->transmission.gear, 3);
}

TEST_F(Powertrain, NewRecordStartsInReverseAndIdlesIntoNeutral) {
    // Gears are numbered 0 for reverse, 1 for neutral and 2 to 6 for the forward gears. A new
    // gearbox therefore starts in reverse, and the first step without a direction moves it to
    // neutral as a normal shift.
    EXPECT_EQ(car->transmission.gear, 0);
    state(0, 0);
    car->transmission.Main(*car);
    EXPECT_EQ(car->transmission.gear, 1);
    EXPECT_TRUE(car->transmission.isShifting);
}

TEST_F(Powertrain, ForwardFromNeutralWaitsForTheShiftLockReverseDoesNot) {
    Transmission& tr = car->transmission;
    state(0, 0);
    tr.Main(*car); // to neutral, a shift starts
    ASSERT_EQ(tr.gear, 1);
    state(0, 1);
    int steps = 0;
    while (tr.gear == 1 && steps < 100) {
        // Sampled before the step, because Main may clear the lock itself. The loop ends after the
        // first step that began unlocked, and that step must already have chosen gear 2. The bound
        // of 100 steps stops the loop if the lock is never released.
        bool locked = tr.isShifting || tr.isDisabled;
        tr.Main(*car);
        ++steps;
        if (locked) continue;
        break;
    }
    EXPECT_EQ(tr.gear, 2);
    // 0.7 s is 35 steps of 0.02 s, with about two steps of tolerance. That is longer than the
    // shift itself, which runs for about 0.42 s, so the lock outlives isShifting.
    EXPECT_NEAR(steps * 0.02f, 0.7f, 0.05f) << "the lock holds 0.7 s from the shift's start";

    tr.gear = 1;
    // Both parts of the lock are set, so reaching gear 0 shows that this rule asks neither of
    // them.
    tr.isShifting = tr.isDisabled = true;
    state(0.9f, -1);
    tr.Main(*car);
    EXPECT_EQ(tr.gear, 0) << "reverse from neutral below 1 m/s ignores the lock";
}

// One gearbox step from gear 3. Asking for reverse works at 0.3 m/s but not at 5. Without a
// direction, the gear is kept at 555 engine rpm, given up for neutral at 370, and changed to
// reverse when rolling back at 555. 5 m/s lies between gear 3's shift speeds of 3.962 and 7.642,
// so no shift by speed interferes.
struct ForwardCase {
    float v;
    float dir;
    float axleRpm;
    int gear; ///< expected after one step from gear 3
};
class ForwardGear : public Powertrain, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(ForwardGear, ReverseNeutralOrKeep) {
    const ForwardCase& c = GetParam();
    car->transmission.gear = 3;
    car->transmission.isDisabled = true; // the direct rules do not ask the lock
    state(c.v, c.dir, c.axleRpm);
    car->transmission.Main(*car);
    EXPECT_EQ(car->transmission.gear, c.gear);
}

// Gear 3, ratio 5 x 3.7: axle rpm 30 is 555 engine rpm, 20 is 370.
INSTANTIATE_TEST_SUITE_P(Rules, ForwardGear,
                         ::testing::Values(ForwardCase{5, -1, 30, 3}, ForwardCase{0.3f, -1, 30, 0},
                                           ForwardCase{5, 0, 30, 3}, ForwardCase{5, 0, 20, 1},
                                           ForwardCase{-0.5f, 0, 30, 0}, ForwardCase{-0.5f, 0, 20, 1}),
                         [](const auto& p) { return sw::test::caseName("v", p.param.v, "dir", p.param.dir, "axleRpm", p.param.axleRpm); });

TEST_F(Powertrain, RollingBackInNeutralPassesThroughReverseToNeutral) {
    car->transmission.gear = 1;
    state(-1, 0);
    car->transmission.Main(*car);
    EXPECT_EQ(car->transmission.gear, 1);
    // The gear ends where it began, so only this flag shows that a change took place during the
    // step.
    EXPECT_TRUE(car->transmission.isShifting);
}

TEST_F(Powertrain, WheelTorqueCutsShiftAndOverRev) {
    Transmission& tr = car->transmission;
    // Sets the gear, the shift flag and a fixed engine torque of 100, runs one gearbox step and
    // returns the wheel torque, so the results read as 100 times the ratios. The direction matches
    // the gear's sense, -1 for reverse.
    auto torqueAt = [&](int gear, float axleRpm, bool shifting) {
        tr.gear = gear;
        tr.isShifting = shifting;
        tr.fromEngineTorque = 100;
        state(0, gear == 0 ? -1.0f : 1.0f, axleRpm);
        tr.Main(*car);
        return tr.toWheelTorque;
    };
    // top gear 2.6 x 3.7 = 9.62: 500 axle rpm is 4810 engine rpm
    EXPECT_EQ(torqueAt(6, 500, false), 0.0f);
    // 400 axle rpm is 3848 engine rpm, below the limit, so the torque passes through.
    EXPECT_NEAR(torqueAt(6, 400, false), 100 * 3.7f * 2.6f, 1e-3f);
    EXPECT_NEAR(torqueAt(5, 500, false), 100 * 3.7f * 3.0f, 1e-3f) << "no cut below the top gear";
    EXPECT_EQ(torqueAt(0, 200, false), 0.0f) << "reverse over-rev: 200 x 22.2 = 4440";
    // The negative reverse ratio makes the wheel torque negative, which is what drives the truck
    // backwards.
    EXPECT_NEAR(torqueAt(0, 100, false), 100 * 3.7f * -6.0f, 1e-3f);
    EXPECT_EQ(torqueAt(3, 100, true), 0.0f);
    EXPECT_EQ(torqueAt(1, 100, false), 0.0f) << "neutral";
}

TEST_F(Powertrain, ShiftRequestsAreRefusedWhileShiftingLockedOrAtTheEnds) {
    Transmission& tr = car->transmission;
    // Gear 3 could shift either way, so the refusals that follow come from the flags and not from
    // the end of the range.
    tr.gear = 3;
    tr.isShifting = true;
    EXPECT_FALSE(tr.ShiftUp());
    EXPECT_FALSE(tr.ShiftDown());
    tr.isShifting = false;
    tr.isDisabled = true;
    EXPECT_FALSE(tr.ShiftUp());
    tr.isDisabled = false;
    EXPECT_TRUE(tr.ShiftUp());
    EXPECT_EQ(tr.gear, 4);
    // Top gear, then the first forward gear: the two ends. ShiftDown refuses to go from 2 to
    // neutral, which is reached by Main's own rules.
    tr.gear = 6;
    EXPECT_FALSE(tr.ShiftUp());
    tr.gear = 2;
    EXPECT_FALSE(tr.ShiftDown());
    EXPECT_FALSE(tr.isShifting) << "neither request sets isShifting";
}

TEST_F(Powertrain, ARunningShiftLastsItsFullDuration) {
    Transmission& tr = car->transmission;
    tr.gear = 2;
    // 6 m/s is above the 5.458 m/s at which gear 2 shifts up without load.
    state(6, 1, 100); // above first gear's up-shift speed
    tr.Main(*car);
    ASSERT_EQ(tr.gear, 3);
    ASSERT_TRUE(tr.isShifting);
    int steps = 0;
    state(20, 1, 100); // every step would ask for another up-shift
    while (tr.isShifting && steps < 100) {
        tr.Main(*car);
        ++steps;
    }
    EXPECT_EQ(tr.gear, 3) << "no shift granted while the first runs";
    // 0.42 s is 21 steps of 0.02 s, and the tolerance allows one step either way.
    EXPECT_NEAR(steps * 0.02f, 0.42f, 0.021f);
}

} // namespace
