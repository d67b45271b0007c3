// Named axes: the settings file, keyboard smoothing, mouse axes and script overrides.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace sw;

namespace {

// The world is a member, so it is built in the fixture's constructor, before SetUp runs, and each
// test starts with the axes of the project's settings.
class InputAxes : public ::testing::Test {
protected:
    void SetUp() override { Log::setEcho(false); }
    World world{{SW_DATA_DIR}};
    // Bound to a service of the world, so it must stay declared after it: members are initialised
    // in declaration order.
    Input& in = world.service<Input>();
    // The expected values below rest on this step: a rate of 3 per second over 0.02 s moves an
    // axis by 0.06 a frame.
    void frame(float dt = 0.02f) { world.tick(dt); }
};

TEST_F(InputAxes, ProjectSettingsDefineTheAxesTheGameReads) {
    // Checked first and fatally, since a failed load would otherwise show up as a list of missing
    // axes.
    ASSERT_EQ(in.settingsError(), "");
    for (const char* name : {"Horizontal", "Vertical", "Horizontal1", "Vertical1", "Horizontal2", "Vertical2",
                             "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        EXPECT_TRUE(in.hasAxis(name)) << name;
}

TEST_F(InputAxes, KeyboardAxisGlidesToItsKeysAndBack) {
    in.pressKey("right");
    frame();
    EXPECT_NEAR(in.getAxis("Horizontal"), 0.06f, 1e-5f) << "sensitivity 3 per second";
    // The raw value jumps straight to the key's target while the smoothed one has made a single
    // step.
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.0f);
    // 20 more steps of 0.06 would add 1.2; the exact 1.0 afterwards shows the axis is clamped. On
    // the way back, 0.94 less 1.2 stops at 0 without swinging to the negative side.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(in.getAxis("Horizontal"), 1.0f);
    in.releaseKey("right");
    frame();
    EXPECT_NEAR(in.getAxis("Horizontal"), 0.94f, 1e-5f) << "gravity 3 per second";
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
}

TEST_F(InputAxes, OppositeKeySnapsThroughZeroAndBothKeysCancel) {
    in.pressKey("d"); // the alternative key of the same axis
    // Ten steps of 0.06 bring the axis to 0.60, so one step of gravity with both keys held gives
    // 0.54.
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_GT(in.getAxis("Horizontal"), 0.5f);
    in.pressKey("a");
    frame();
    EXPECT_NEAR(in.getAxis("Horizontal"), 0.54f, 1e-5f) << "both held cancel: it falls back at gravity";
    // With just "a" held the axis has to reverse. Snap sets 0.54 to 0 before the step, giving
    // -0.06; without it the result would be 0.48.
    in.releaseKey("d");
    frame();
    EXPECT_NEAR(in.getAxis("Horizontal"), -0.06f, 1e-5f) << "snap: starts from 0, not from where it was";
}

TEST_F(InputAxes, ScriptOverrideWinsOverTheKeysUntilCleared) {
    in.pressKey("up");
    for (int i = 0; i < 30; ++i) frame();
    in.setAxisOverride("Vertical", -0.25f);
    frame();
    EXPECT_EQ(in.getAxis("Vertical"), -0.25f);
    EXPECT_EQ(in.getAxisRaw("Vertical"), -0.25f);
    // Clearing works at once, with no frame in between: the next read gives the full value of the
    // key still held.
    in.clearAxisOverride("Vertical");
    EXPECT_EQ(in.getAxis("Vertical"), 1.0f);
    // An override does not need a defined axis, and a name with neither axis nor override reads 0
    // instead of failing.
    in.setAxisOverride("No Such Axis", 0.5f);
    EXPECT_EQ(in.getAxis("No Such Axis"), 0.5f);
    EXPECT_EQ(in.getAxis("Other Unknown"), 0.0f);
}

TEST_F(InputAxes, MouseAxesReadThisFramesMotionAndWheel) {
    in.setMousePosition({100, 100});
    frame();
    EXPECT_EQ(in.getAxis("Mouse X"), 0.0f) << "the first position seen is no motion";
    in.setMousePosition({130, 90});
    in.addMouseScroll(2);
    frame();
    // Motion counts a tenth per pixel: 130 - 100 gives 3.0, and 90 - 100 gives -1.0. The two
    // scroll steps give 0.2.
    EXPECT_NEAR(in.getAxis("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(in.getAxis("Mouse Y"), -1.0f, 1e-5f);
    EXPECT_NEAR(in.getAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    // No new input arrives in this frame, so both axes fall to 0 at once; mouse axes are not
    // smoothed like the keys.
    frame();
    EXPECT_EQ(in.getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(in.getAxis("Mouse ScrollWheel"), 0.0f);
}

// The down and up states last for the frame that takes in the change, while getKey follows the key
// for as long as it is held.
TEST_F(InputAxes, KeysAreDownAndUpForOneFrame) {
    in.pressKey("q");
    frame();
    EXPECT_TRUE(in.getKeyDown("q"));
    EXPECT_TRUE(in.getKey("q"));
    frame();
    EXPECT_FALSE(in.getKeyDown("q"));
    EXPECT_TRUE(in.getKey("q"));
    in.releaseKey("q");
    frame();
    EXPECT_TRUE(in.getKeyUp("q"));
    EXPECT_FALSE(in.getKey("q"));
}

TEST_F(InputAxes, DeadZoneAndInvert) {
    AxisSettings a;
    a.name = "Test";
    a.positive = "x";
    a.sensitivity = 1;
    a.dead = 0.05f;
    a.invert = true;
    in.setAxes({a});
    in.pressKey("x");
    frame(0.04f);
    EXPECT_EQ(in.getAxis("Test"), 0.0f) << "0.04 is inside the dead zone";
    // The hidden value kept growing while the axis read 0: 0.04 plus 0.04 is 0.08, past the 0.05
    // limit. It is read in full, without subtracting the dead zone, and negated by invert.
    frame(0.04f);
    EXPECT_NEAR(in.getAxis("Test"), -0.08f, 1e-5f);
    EXPECT_FALSE(in.hasAxis("Horizontal")) << "setAxes replaces the axes";
}

// One broken settings file and the error it must give.
struct BadSettings {
    const char* name;
    const char* text;
    const char* message; ///< after "FILE"
};
// Lets the test framework print a case by its name.
std::ostream& operator<<(std::ostream& os, const BadSettings& c) { return os << c.name; }
class Settings : public InputAxes, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(Settings, BadFileNamesTheFileAndTheJsonPathAndKeepsTheAxes) {
    // One file per case: ctest runs the cases side by side.
    std::string path = ::testing::TempDir() + "/input_bad_" + GetParam().name + ".json";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before loadSettings opens the file.
    std::ofstream(path) << GetParam().text;
    std::string error = in.loadSettings(path);
    EXPECT_EQ(error, path + GetParam().message);
    EXPECT_EQ(in.settingsError(), error);
    EXPECT_TRUE(in.hasAxis("Horizontal")) << "a failed load keeps the axes it had";
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    File, Settings,
    ::testing::Values(
        BadSettings{"NotJson", "{\n \"axes\": [\n}", ":3:1: not JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        BadSettings{"NoAxes", "{}", ": /axes: missing: the settings need an \"axes\" array"},
        BadSettings{"UnknownTopKey", R"({"axes": [], "axis": []})", ": /axis: unknown key 'axis' (axes, comment)"},
        BadSettings{"WrongKind", R"({"axes": [{"name": "H", "positive": "d", "gravity": "fast"}]})",
                    ": /axes/0/gravity: expected a number, got a string"},
        BadSettings{"UnknownKey", R"({"axes": [{"name": "H", "positive": "d"}, {"name": "V", "postive": "w"}]})",
                    ": /axes/1/postive: unknown key 'postive' of an axis"},
        BadSettings{"UnknownKeyName", R"({"axes": [{"name": "H", "positive": "rightarrow"}]})",
                    ": /axes/0/positive: unknown key name 'rightarrow'"},
        BadSettings{"NoKeys", R"({"axes": [{"name": "H"}]})", ": /axes/0: keyboard axis 'H' names no key"},
        BadSettings{"Duplicate", R"({"axes": [{"name": "H", "positive": "d"}, {"name": "H", "positive": "e"}]})",
                    ": /axes/1/name: axis 'H' defined twice"},
        BadSettings{"BadType", R"({"axes": [{"name": "M", "type": "joystick"}]})",
                    ": /axes/0/type: unknown axis type 'joystick' (keys, mouseX, mouseY, mouseWheel)"},
        BadSettings{"OutOfRange", R"({"axes": [{"name": "H", "positive": "d", "dead": 2}]})",
                    ": /axes/0/dead: value 2 out of range [0.0, 1.0]"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// Uses no fixture, because it needs a world whose data folder does not exist.
TEST(InputNoSettings, MissingFileIsReportedAndAxesReadZero) {
    Log::setEcho(false);
    World world({::testing::TempDir() + "/no_such_data_dir"});
    // The mark is taken after the world is built and before the input service is asked for, so the
    // logged error has to come from that request.
    uint64_t before = Log::lastSeq();
    Input& in = world.service<Input>();
    EXPECT_NE(in.settingsError().find("input.json: cannot open file"), std::string::npos);
    EXPECT_TRUE(Log::containsSince("input.json", before));
    in.pressKey("right");
    world.tick(0.1f);
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
}

} // namespace
