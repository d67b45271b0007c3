// Driving controls: the input step on each platform with each steering choice, the Q / E
// switches, the brake button and the on-screen button targets.
#include <gtest/gtest.h>

#include "VehicleTestUtil.h"
#include "engine/input/Input.h"
#include "src/events/EventManager.h"
#include "src/vehicle/GameController.h"
#include "src/vehicle/SteeringWheelScript.h"

using namespace sw;

namespace {

// Each test gets its own World, built before SetUp runs, and has the vehicle state reset on both
// sides of it. The tests write values that outlive a single test, such as the platform, the
// Constants flags, the wheel angle and the shared Input, so anything left behind could steer the
// next one. Some tests call Main directly for exactly one input step; others go through
// world.tick, where key presses and physics steps meet.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        freshVehicleState();
    }
    void TearDown() override { freshVehicleState(); }
    World world{{SW_DATA_DIR}};
};

// One row of the steering table. The sources are given values side by side, so the expected result
// shows which of them won.
struct SteerSourceCase {
    const char* name;
    RuntimePlatform platform;
    bool wheel, tilt, button;
    float buttons;  ///< what the steer buttons last wrote
    float keyboard; ///< the "Horizontal" axis
    float wheelDeg;
    float tiltX;
    float expected;
};
std::ostream& operator<<(std::ostream& os, const SteerSourceCase& c) { return os << c.name; }
// Takes WithParamInterface rather than TestWithParam, because Controls already derives from
// testing::Test and a second Test base would be ambiguous.
class SteerSource : public Controls, public ::testing::WithParamInterface<SteerSourceCase> {};

TEST_P(SteerSource, PicksTheChosenSourceAndClamps) {
    const SteerSourceCase& c = GetParam();
    TestTruck t(world);
    Application::setPlatform(c.platform);
    Constants::isSteeringWheel = c.wheel;
    Constants::isSteertilt = c.tilt;
    Constants::isSteerButton = c.button;
    SteeringWheelAccess::wheelAngle() = c.wheelDeg;
    Input& in = Input::get();
    in.setAxisOverride("Horizontal", c.keyboard);
    in.setAcceleration({c.tiltX, -1, 0});
    // xAxis is both input and output of Main: the buttons write it beforehand and the step leaves
    // the chosen, clamped value in the same field. It has to be set before the call and read after
    // it.
    t.car->inputs.xAxis = c.buttons;
    t.car->inputs.Main(*t.car);
    EXPECT_FLOAT_EQ(t.car->inputs.xAxis, c.expected);
    // The Input object is shared between tests, so the override must not stay behind. The check
    // above is an EXPECT, which does not leave the test on failure, so this line is still reached.
    in.clearAxisOverride("Horizontal");
}

constexpr RuntimePlatform A = RuntimePlatform::Android, D = RuntimePlatform::Desktop;
INSTANTIATE_TEST_SUITE_P(
    Inputs, SteerSource,
    ::testing::Values(
        SteerSourceCase{"AndroidButtons", A, false, false, false, -1, 0.5f, 0, 0, -1},
        SteerSourceCase{"AndroidButtonChoice", A, false, false, true, 1, 0.5f, 0, 0, 1},
        SteerSourceCase{"DesktopKeyboardReplacesButtons", D, false, false, false, -1, 0.5f, 0, 0, 0.5f},
        SteerSourceCase{"DesktopButtonChoiceStillKeyboard", D, false, false, true, -1, 0.25f, 0, 0, 0.25f},
        SteerSourceCase{"DesktopButtonsSteerWhileNoKeyIsHeld", D, false, false, false, -1, 0, 0, 0, -1},
        SteerSourceCase{"DesktopButtonChoiceSteersWithoutKeys", D, false, false, true, 1, 0, 0, 0, 1},
        SteerSourceCase{"AndroidWheel", A, true, false, false, -1, 0, 100, 0, 0.5f},
        SteerSourceCase{"DesktopWheelBeatsKeyboard", D, true, false, false, 0, 0.8f, -100, 0, -0.5f},
        SteerSourceCase{"WheelBeatsTilt", A, true, true, false, 0, 0, 200, 0.3f, 1},
        SteerSourceCase{"AndroidTilt", A, false, true, false, 1, 0, 0, -0.3f, -0.3f},
        SteerSourceCase{"TiltBeyondGravityClamps", D, false, true, false, 0, 0.5f, 0, 1.5f, 1},
        SteerSourceCase{"KeyboardClamped", D, false, false, false, 0, -3, 0, 0, -1}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// Off the phone, a held steer button keeps steering step after step while no key is held; a
// steering key takes over while held, and the buttons' value comes back when it is let go.
TEST_F(Controls, DesktopSteerButtonsHoldAcrossStepsAndKeysTakeOver) {
    TestTruck t(world);
    Application::setPlatform(RuntimePlatform::Desktop);
    Input& in = Input::get();
    in.setAxisOverride("Horizontal", 0);
    t.car->inputs.xAxis = 1; // RightTurn
    for (int i = 0; i < 3; ++i) {
        t.car->inputs.Main(*t.car);
        EXPECT_FLOAT_EQ(t.car->inputs.xAxis, 1) << "step " << i;
    }
    // The key's value overwrites xAxis here, yet the 1 has to return below. The button value must
    // therefore be remembered apart from xAxis.
    in.setAxisOverride("Horizontal", -0.5f);
    t.car->inputs.Main(*t.car);
    EXPECT_FLOAT_EQ(t.car->inputs.xAxis, -0.5f);
    in.setAxisOverride("Horizontal", 0);
    t.car->inputs.Main(*t.car);
    EXPECT_FLOAT_EQ(t.car->inputs.xAxis, 1);
    // A 0 written from outside has to count as a new button value. If the step only restored what
    // it remembered, the truck would go on steering right after the button is let go.
    t.car->inputs.xAxis = 0; // Turnreleased
    t.car->inputs.Main(*t.car);
    EXPECT_FLOAT_EQ(t.car->inputs.xAxis, 0);
    in.clearAxisOverride("Horizontal");
}

TEST_F(Controls, ThrottleIsClampedAndItsSignIsTheDirection) {
    TestTruck t(world);
    // Each row is the raw throttle, the clamped throttle and the direction. The direction is the
    // bare sign: -0.5 stays -0.5 but gives -1, and exactly 0 gives 0.
    struct {
        float y, clamped, dir;
    } cases[] = {{2, 1, 1}, {0.3f, 0.3f, 1}, {0, 0, 0}, {-0.5f, -0.5f, -1}, {-7, -1, -1}};
    for (auto c : cases) {
        t.car->inputs.yAxis = c.y;
        t.car->inputs.Main(*t.car);
        EXPECT_EQ(t.car->inputs.yAxis, c.clamped) << c.y;
        EXPECT_EQ(t.car->inputs.direction, c.dir) << c.y;
    }
}

TEST_F(Controls, BrakeButtonGivesFullBrakeTorqueWhileHeld) {
    TestTruck t(world);
    // An unusual value, so the check below can only pass if the torque is taken from
    // maxBrakeTorque.
    t.car->maxBrakeTorque = 12345;
    t.car->inputs.BreakPress = true;
    // BreakPress is a held state, not a one-time event: Main must not use it up, so repeated steps
    // give the same torque.
    for (int i = 0; i < 3; ++i) {
        t.car->inputs.Main(*t.car);
        EXPECT_TRUE(t.car->brake);
        EXPECT_EQ(t.car->brakeTorque, 12345.0f);
    }
    t.car->inputs.BreakPress = false;
    t.car->inputs.Main(*t.car);
    EXPECT_FALSE(t.car->brake);
    EXPECT_EQ(t.car->brakeTorque, 0.0f);
}

// Q and E through whole frames: a frame may hold several physics steps or none.
TEST_F(Controls, EachKeyPressFlipsItsSwitchOnceHoweverManyStepsTheFrameHas) {
    TestTruck t(world);
    Input& in = Input::get();
    // The switches are flipped, not set, so the checks compare with the starting values.
    const bool awd0 = t.car->awd, abs0 = t.car->abs;

    in.pressKey("q");
    world.tick(0.07f); // three physics steps in this frame
    EXPECT_EQ(t.car->awd, !awd0);
    for (int i = 0; i < 5; ++i) world.tick(0.05f); // held
    EXPECT_EQ(t.car->awd, !awd0);
    // The key has to be seen as up for a frame before pressing it again counts as a new press.
    in.releaseKey("q");
    world.tick(0.02f);
    in.pressKey("q");
    world.tick(0.02f);
    EXPECT_EQ(t.car->awd, awd0) << "a second press restores it";

    // A press in a frame without a physics step is used by the next step.
    in.pressKey("e");
    // Too short for a physics step, so the switch must not have moved yet. The press has to be
    // kept until the next step, even though that falls in a later frame.
    world.tick(0.001f);
    EXPECT_EQ(t.car->abs, abs0);
    world.tick(0.03f);
    EXPECT_EQ(t.car->abs, !abs0);
    // The kept press must be gone once used; otherwise this frame would flip the switch back while
    // E is still held.
    world.tick(0.05f);
    EXPECT_EQ(t.car->abs, !abs0);
    EXPECT_EQ(t.car->awd, awd0) << "E leaves the all-wheel drive alone";
}

TEST_F(Controls, KeysAreIgnoredWhileTheVehicleIsNotActive) {
    TestTruck t(world);
    // The tag is the gate: without it the steps in the two frames below must leave the switch at
    // its starting value, true.
    t.obj->setTag("Untagged");
    Input& in = Input::get();
    in.pressKey("q");
    world.tick(0.02f);
    world.tick(0.02f);
    EXPECT_TRUE(t.car->awd);
}

TEST_F(Controls, KeyboardAxisSteersTheTruckOnDesktop) {
    Application::setPlatform(RuntimePlatform::Desktop);
    TestTruck t(world);
    Input& in = Input::get();
    // This test uses the real axis settings instead of an override. Without the axis the checks
    // below would mean nothing, so it stops here and prints the loading error.
    ASSERT_TRUE(in.hasAxis("Horizontal")) << in.settingsError();
    in.pressKey("right");
    // The axis ramps up rather than jumping, so the key is held for 30 frames of 0.02 s, 0.6 s in
    // all, to reach the full 1. After the release a single frame must leave it strictly between 0
    // and 1.
    for (int i = 0; i < 30; ++i) world.tick(0.02f);
    EXPECT_FLOAT_EQ(t.car->inputs.xAxis, 1.0f);
    in.releaseKey("right");
    world.tick(0.02f);
    EXPECT_LT(t.car->inputs.xAxis, 1.0f);
    EXPECT_GT(t.car->inputs.xAxis, 0.0f) << "the axis glides back";
}

// --- GameController ------------------------------------------------------------------------

TEST_F(Controls, ButtonsWriteTheInputsOfTheAnnouncedVehicle) {
    TestTruck t(world);
    TestTruck other(world, "Other");
    // The controller sits on an object of its own and learns which vehicle to drive only through
    // the switch event.
    auto* gc = world.createObject("Controls")->addComponent<GameController>();
    gc->RacePressed(); // before any switch: nothing to drive, nothing happens
    EXPECT_EQ(t.car->inputs.yAxis, 0.0f);

    EventManager::SwitchVehicleControlsEvent.raise(t.obj);
    ASSERT_EQ(gc->controls(), t.car);
    // No step runs in this test, so these are the raw values the buttons write, before Main clamps
    // or replaces them.
    Inputs& in = t.car->inputs;
    gc->RacePressed();
    EXPECT_EQ(in.yAxis, 1.0f);
    gc->ReversePressed();
    EXPECT_EQ(in.yAxis, -1.0f) << "the last pressed wins";
    gc->RaceRelease();
    EXPECT_EQ(in.yAxis, 0.0f) << "releasing either clears the throttle";
    gc->LeftTurn();
    EXPECT_EQ(in.xAxis, -1.0f);
    gc->RightTurn();
    EXPECT_EQ(in.xAxis, 1.0f);
    gc->Turnreleased();
    EXPECT_EQ(in.xAxis, 0.0f);
    gc->BreakPressed();
    EXPECT_TRUE(in.BreakPress);
    gc->BreakReleased();
    // A second release in a row must be harmless: it leaves the brake off rather than toggling it.
    gc->BreakReleased();
    EXPECT_FALSE(in.BreakPress);

    EventManager::SwitchVehicleControlsEvent.raise(other.obj);
    gc->RacePressed();
    EXPECT_EQ(other.car->inputs.yAxis, 1.0f);
    EXPECT_EQ(in.yAxis, 0.0f);

    // Switching to an object without a car clears the target instead of keeping the old one. The
    // other truck still reads 1 afterwards, since its throttle was pressed earlier and the later
    // press reaches nobody.
    SceneObject* bare = world.createObject("NoCar");
    EventManager::SwitchVehicleControlsEvent.raise(bare);
    EXPECT_EQ(gc->controls(), nullptr);
    gc->ReversePressed(); // does nothing, does not crash
    EXPECT_EQ(other.car->inputs.yAxis, 1.0f);

    // The target is null at this point, so if the disabled controller still listened, the event
    // would visibly set it to the first truck.
    gc->setEnabled(false);
    EventManager::SwitchVehicleControlsEvent.raise(t.obj);
    EXPECT_EQ(gc->controls(), nullptr) << "a disabled controller no longer follows switches";
}

TEST_F(Controls, ButtonTargetsAreCallableByName) {
    TestTruck t(world);
    auto* gc = world.createObject("Controls")->addComponent<GameController>();
    EventManager::SwitchVehicleControlsEvent.raise(t.obj);
    // Looks the method up by its name at run time, so renaming the method would break such a call
    // without a compile error.
    EXPECT_EQ(TypeRegistry::instance().callMethod(*gc, "ReversePressed"), "");
    EXPECT_EQ(t.car->inputs.yAxis, -1.0f);
}

TEST_F(Controls, SteeringWheelValueIsItsAngleOverItsTravel) {
    // The travel is 200 degrees to either side, so 100 gives 0.5 and -200 gives -1. The value is
    // read through a static method and needs neither a truck nor a step.
    SteeringWheelAccess::wheelAngle() = 100;
    EXPECT_FLOAT_EQ(SteeringWheelScript::GetClampedValue(), 0.5f);
    SteeringWheelAccess::wheelAngle() = -200;
    EXPECT_FLOAT_EQ(SteeringWheelScript::GetClampedValue(), -1.0f);
}

} // namespace
