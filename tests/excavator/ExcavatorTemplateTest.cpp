// The excavator template: it loads with every reference resolved, its joints move the parts
// they should (the boom raises the bucket, the turntable swings it), it drives on its tread
// markers, and the animator's start-up reaches the events' receiver.
#include <cmath>

#include "ExcavatorTestUtil.h"
#include "src/machines/MachinesTypes.h"

namespace sw::test {
namespace {

// Instantiates the Excavator template by name and tries it as a whole machine. SetUp registers the
// machine component types before any test calls build(), which returns null when instantiation
// fails, so each test asserts the pointer before using it. Tests then run frames, feed virtual
// axes or buttons, and read world positions back.
class Template : public ExcavatorFixture {
protected:
    void SetUp() override {
        ExcavatorFixture::SetUp();
        registerMachinesTypes();
    }
    SceneObject* build(Vec3 pos = {0, 0, 0}) {
        SceneObject* e = world->instantiate("Excavator", pos, Quat::identity());
        if (e) e->setTag("Vehicle");
        return e;
    }
};

TEST_F(Template, LoadsWithEveryPartWired) {
    SceneObject* e = build();
    ASSERT_NE(e, nullptr) << "see the error line";
    auto* s = e->getComponent<ExcavatorScript>();
    auto* t = e->getComponent<ExcavatorToolsWorking>();
    ASSERT_TRUE(s && t);
    EXPECT_TRUE(s->anim && s->leftTread && s->rightTread && s->TreadsL && s->TreadsR);
    EXPECT_TRUE(s->WheelFrontLeft && s->WheelFrontRight && s->WheelBackLeft && s->WheelBackRight);
    EXPECT_TRUE(t->bigArm && t->smallArm && t->scoopTool && t->baseRotate);
    EXPECT_TRUE(e->getComponent<RigidBody>()->isKinematic);
    auto* dig = t->scoopTool->getComponent<ExcavatorDiging>();
    ASSERT_NE(dig, nullptr);
    // The bucket's child references and the BigOpen state are checked only after the script and
    // bucket have had a first frame.
    frames(1);
    EXPECT_EQ(dig->particles->name(), "particles");
    EXPECT_EQ(dig->toolColliders->name(), "toolColliders");
    EXPECT_EQ(dig->sand->name(), "sand");
    EXPECT_EQ(s->anim->currentState(), "BigOpen");
    // The missing first letter lets the search match both "Error" and "error".
    EXPECT_EQ(countLog("rror"), 0);
}

TEST_F(Template, BoomRaisesTheBucketAndTheTurntableSwingsIt) {
    SceneObject* e = build();
    ASSERT_NE(e, nullptr);
    auto* t = e->getComponent<ExcavatorToolsWorking>();
    frames(1);
    Vec3 before = t->scoopTool->transform().position();
    input().setVirtualAxis("Vertical1", 1.0f);
    frames(30);
    Vec3 raised = t->scoopTool->transform().position();
    EXPECT_GT(raised.y, before.y + 0.5f);
    // The axis holds its value until changed; left at 1, the boom would keep rising and break the
    // height check after the swing.
    input().setVirtualAxis("Vertical1", 0.0f);
    float r0 = std::hypot(raised.x, raised.z);
    input().setVirtualAxis("Horizontal1", 1.0f);
    frames(60);
    Vec3 swung = t->scoopTool->transform().position();
    EXPECT_NEAR(swung.y, raised.y, 1e-3f);
    EXPECT_GT(std::abs(swung.x - raised.x), 0.3f) << "swung about the vertical";
    EXPECT_NEAR(std::hypot(swung.x, swung.z), r0, 0.15f);
}

TEST_F(Template, DrivesForwardOnItsTreads) {
    SceneObject* e = build({3, 0, 4});
    ASSERT_NE(e, nullptr);
    auto* s = e->getComponent<ExcavatorScript>();
    s->DriveForward(true);
    frames(60);
    Vec3 p = e->transform().position();
    // The treads here are 2.3 m apart, so 60 frames give 60 x 2.3 sin 0.5 deg = 1.204 m.
    EXPECT_NEAR(p.z, 4 + 60 * 2.3f * std::sin(0.5f * mathf::Deg2Rad), 0.02f);
    EXPECT_NEAR(p.x, 3, 0.05f);
}

} // namespace
} // namespace sw::test
