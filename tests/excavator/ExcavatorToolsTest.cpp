// The four joints: rate, threshold and limits per joint, the turntable without stops, the
// tag and touch gates, and isShovelUp at the boundary angles.
#include <cmath>

#include "ExcavatorTestUtil.h"

namespace sw::test {
namespace {

class Tools : public ExcavatorFixture {
protected:
    // Builds the chain baseRotate, bigArm, smallArm, scoopTool, each the parent of the next. The
    // joints are checked by local angle, so turning one does not disturb the reading of those
    // beyond it. The "Vehicle" tag is required: without it the component neither moves a joint nor
    // updates isShovelUp.
    ExcavatorToolsWorking* tools() {
        SceneObject* e = world->createObject("Excavator");
        e->setTag("Vehicle");
        auto* t = e->addComponent<ExcavatorToolsWorking>();
        t->baseRotate.reset(child(e, "baseRotate", {}));
        t->bigArm.reset(child(t->baseRotate.get(), "bigArm", {0, 1, 0}));
        t->smallArm.reset(child(t->bigArm.get(), "smallArm", {0, 3, 0}));
        t->scoopTool.reset(child(t->smallArm.get(), "scoopTool", {0, 2, 0}));
        return t;
    }
    static float angle(const Ref<SceneObject>& o) { return o->transform().localEulerAngles().z; }
};

struct JointCase {
    const char* name;
    const char* axis;
    float start; ///< deg
    float value; ///< axis value
    int frames;
    float expected; ///< deg
};

// Tools already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class JointLimits : public Tools, public ::testing::WithParamInterface<JointCase> {};

TEST_P(JointLimits, RateThresholdAndLimits) {
    const JointCase& c = GetParam();
    ExcavatorToolsWorking* t = tools();
    // The axis name picks the joint, and any name but the two vertical ones means the bucket.
    // Wrapping in std::string compares the text, not the pointers.
    Ref<SceneObject> joint = std::string(c.axis) == "Vertical1"  ? t->bigArm
                             : std::string(c.axis) == "Vertical" ? t->smallArm
                                                                 : t->scoopTool;
    // x and y start off zero so that a move can be seen to clear them.
    joint->transform().setLocalEulerAngles({7, 9, c.start});
    input().setVirtualAxis(c.axis, c.value);
    frames(c.frames);
    EXPECT_NEAR(angle(joint), c.expected, 1e-3f);
    // A joint that did not move, such as BoomBelowThreshold (10 to 10), need not have been
    // written, so its x and y are not checked.
    if (c.expected != c.start) {
        EXPECT_NEAR(joint->transform().localEulerAngles().x, 0.0f, 1e-4f) << "x and y are forced to 0";
        EXPECT_NEAR(joint->transform().localEulerAngles().y, 0.0f, 1e-4f);
    }
}

// All joints turn at 25 degrees per second at full axis. BoomNegativeHalf runs one second at half
// rate: 30 - 12.5 = 17.5. ArmTop would reach 100 + 50 = 150 in two seconds and stops at 118;
// BoomBottom would reach -20 and stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Excavator, JointLimits,
    ::testing::Values(JointCase{"BoomFull", "Vertical1", 10, 1.0f, 60, 35},    // 25 deg/s
                      JointCase{"BoomHalf", "Vertical1", 10, 0.5f, 60, 22.5f}, // threshold moves at half rate
                      JointCase{"BoomBelowThreshold", "Vertical1", 10, 0.45f, 60, 10},
                      JointCase{"BoomBeyondOne", "Vertical1", 10, 1.2f, 60, 10}, // a mis-set axis moves nothing
                      JointCase{"BoomTop", "Vertical1", 50, 1.0f, 120, 55},
                      JointCase{"BoomBottom", "Vertical1", 5, -1.0f, 60, 0},
                      JointCase{"BoomNegativeHalf", "Vertical1", 30, -0.5f, 60, 17.5f},
                      JointCase{"ArmTop", "Vertical", 100, 1.0f, 120, 118},
                      JointCase{"ArmBottom", "Vertical", 10, -1.0f, 60, 0},
                      JointCase{"BucketTop", "Horizontal", 110, 1.0f, 120, 125},
                      JointCase{"BucketBottom", "Horizontal", 3, -1.0f, 60, 0}),
    [](const auto& pi) { return std::string(pi.param.name); });

TEST_F(Tools, TurntableHasNoStop) {
    ExcavatorToolsWorking* t = tools();
    input().setVirtualAxis("Horizontal1", 1.0f);
    frames(60 * 20); // 500 degrees
    Quat expect = Quat::euler(0, 0, 500.0f);
    // Rotations are compared, not Euler angles, because 500 degrees reads back as 140. The
    // tolerance leaves room for rounding over 1200 small steps.
    EXPECT_LT(Quat::angle(t->baseRotate->transform().localRotation(), expect), 0.05f);
}

TEST_F(Tools, InputAxisServesWhenNoJoystickIsHeld) {
    ExcavatorToolsWorking* t = tools();
    ASSERT_TRUE(input().hasAxis("Vertical")) << "data/input.json names the axis";
    input().setAxisOverride("Vertical", 1.0f);
    frames(60);
    EXPECT_NEAR(angle(t->smallArm), 25.0f, 1e-3f);
}

TEST_F(Tools, OnAPhoneWithoutAFingerNoJointMovesButShovelStateUpdates) {
    Application::setPlatform(RuntimePlatform::Android);
    ExcavatorToolsWorking* t = tools();
    t->scoopTool->transform().setLocalEulerAngles({0, 0, 100});
    input().setAxisOverride("Vertical", 1.0f);
    // Set to the wrong value first: with the bucket at 100 degrees, beyond 80, only an update can
    // make it false.
    ExcavatorToolsWorking::isShovelUp = true;
    frames(30);
    EXPECT_NEAR(angle(t->smallArm), 0.0f, 1e-6f);
    EXPECT_FALSE(ExcavatorToolsWorking::isShovelUp);
    // The same override now works. Exactly 25 degrees after 60 frames also shows that the 30
    // frames before added nothing.
    input().setTouchCount(1);
    frames(60);
    EXPECT_NEAR(angle(t->smallArm), 25.0f, 1e-3f);
}

TEST_F(Tools, UntaggedMachineNeitherMovesNorUpdatesTheShovelState) {
    ExcavatorToolsWorking* t = tools();
    t->gameObject().setTag("Untagged");
    t->scoopTool->transform().setLocalEulerAngles({0, 0, 100});
    input().setVirtualAxis("Horizontal", 1.0f);
    ExcavatorToolsWorking::isShovelUp = true;
    frames(30);
    // At full axis, 30 frames would have turned the bucket by 12.5 degrees.
    EXPECT_NEAR(angle(t->scoopTool), 100.0f, 1e-4f);
    EXPECT_TRUE(ExcavatorToolsWorking::isShovelUp);
}

class ShovelUp : public Tools, public ::testing::WithParamInterface<std::pair<float, bool>> {};
TEST_P(ShovelUp, HeldUpFromZeroToEightyInclusive) {
    ExcavatorToolsWorking* t = tools();
    t->scoopTool->transform().setLocalEulerAngles({0, 0, GetParam().first});
    // Start from the opposite value, so the one frame must write the expected one.
    ExcavatorToolsWorking::isShovelUp = !GetParam().second;
    frames(1);
    EXPECT_EQ(ExcavatorToolsWorking::isShovelUp, GetParam().second) << "at " << GetParam().first;
}
// The limit of 80 itself counts as up. Names are built from ten times the angle, 79.9 giving
// "angle799", because a test name may not hold a dot.
INSTANTIATE_TEST_SUITE_P(Excavator, ShovelUp,
                         ::testing::Values(std::pair{0.0f, true}, std::pair{79.9f, true}, std::pair{80.0f, true},
                                           std::pair{80.5f, false}, std::pair{125.0f, false}),
                         [](const auto& pi) { return "angle" + std::to_string(static_cast<int>(pi.param.first * 10)); });

} // namespace
} // namespace sw::test
