// Travel by turning the whole machine about its tread markers: position and heading after a
// known time for every button, the tread texture scroll, the wheels, the keys, and a kinematic
// body that still pushes what it drives into.
#include <cmath>

#include "ExcavatorTestUtil.h"
#include "src/machines/Excavatorchain.h"

namespace sw::test {
namespace {

// Sets the excavator's buttons and keys, lets a fixed number of frames pass and compares the
// result with values worked out by hand. The frame count serves as the clock: at 60 frames a
// second, a turning rate of 30 degrees a second gives 0.5 degrees a frame, the step behind most
// expected distances and angles. Button calls set flags that hold until changed, so one call
// covers all the frames that follow. Travel and Scroll run one test body over a table of cases,
// and the remaining tests each build the scene they need.
float yawOf(const Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * mathf::Rad2Deg; // 0 along +z, positive turning right
}

// Filled by position in the case table, so the order of the members must match the order of the
// values there.
struct TravelCase {
    const char* name;
    bool drive, reverse, leftButton, rightButton;
    float seconds;
    Vec3 position; ///< world, m
    float yaw;     ///< degrees, positive to the right
};

// Tread spacing 2 m, 30 deg/s. Straight travel per frame is (Q(-a) - I) * (2, 0, 0) in the
// machine's frame, a = 0.5 deg: 2 sin a forward and 2 (1 - cos a) to the left.
Vec3 straight(int frames, float sign) {
    float a = 0.5f * mathf::Deg2Rad;
    // For 60 frames forward, z is 60 x 2 sin 0.5 deg = 1.047 m and x is about -0.0046 m. The
    // sideways part ignores the sign and is larger than the 2 mm tolerance in Travel, so it can't
    // be left out.
    return {-2.0f * (1.0f - std::cos(a)) * static_cast<float>(frames), 0, sign * 2.0f * std::sin(a) * static_cast<float>(frames)};
}

class Travel : public ExcavatorFixture, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(Travel, PositionAndHeadingAfterAKnownTime) {
    const TravelCase& c = GetParam();
    ExcavatorScript* e = excavator();
    e->DriveForward(c.drive);
    e->DriveReverse(c.reverse);
    e->LeftTurn(c.leftButton);
    e->RightTurn(c.rightButton);
    // Rounded, since a product that falls just under a whole number would lose a frame if it were
    // cut off.
    frames(static_cast<int>(std::lround(c.seconds * 60)));
    Vec3 p = e->transform().position();
    EXPECT_NEAR(p.x, c.position.x, 2e-3f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_NEAR(p.z, c.position.z, 2e-3f);
    // The remainder brings the difference into -180 to 180, so headings a full turn apart compare
    // as equal: 359.98 counts as -0.02.
    EXPECT_NEAR(std::remainder(yawOf(e->transform()) - c.yaw, 360.0f), 0.0f, 0.05f);
}

// Sine and cosine of 30 degrees, the turn made in one second. About the left tread at x = -1, the
// machine's offset (1, 0, 0) becomes (c30, 0, s30), which puts it at x = -1 + 0.866 = -0.134, z =
// 0.5.
const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2.0f;
// The full circle takes 12 s x 30 = 360 degrees in 720 small steps, so it also shows that rounding
// doesn't build up. The name becomes part of the test name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Excavator, Travel,
                         ::testing::Values(
                             TravelCase{"Forward", true, false, false, false, 1.0f, straight(60, 1), 0},
                             TravelCase{"Reverse", false, true, false, false, 1.0f, Vec3{0, 0, 0} + straight(60, -1) * 1.0f, 0},
                             // The left button swings about the left tread (-1, 0, 0): heading left by 30.
                             TravelCase{"LeftTurn", false, false, true, false, 1.0f, {-1 + c30, 0, s30}, -30},
                             // The right button swings about the right tread (1, 0, 0): heading right.
                             TravelCase{"RightTurn", false, false, false, true, 1.0f, {1 - c30, 0, s30}, 30},
                             TravelCase{"Nothing", false, false, false, false, 1.0f, {0, 0, 0}, 0},
                             // Forward and back together: each pivot undone by the next, almost still.
                             TravelCase{"DriveAndReverse", true, true, false, false, 2.0f, {0, 0, 0}, 0},
                             TravelCase{"FullCircleAboutLeftTread", false, false, true, false, 12.0f, {0, 0, 0}, 0}),
                         [](const auto& pi) { return std::string(pi.param.name); });

TEST_F(ExcavatorFixture, ReverseTravelGoesBackAlongTheHeadingAfterATurn) {
    ExcavatorScript* e = excavator({5, 1, 5});
    e->transform().setEulerAngles({0, 90, 0}); // facing +x
    e->DriveReverse(true);
    frames(60);
    Vec3 p = e->transform().position();
    // Facing +x, reverse lowers x by about 1.047 m, from 5 to about 3.953.
    EXPECT_NEAR(p.x, 5 - 2 * std::sin(0.5f * mathf::Deg2Rad) * 60, 5e-3f);
    // The tolerance is wide enough for the 0.0046 m of sideways drift that straight() counts
    // exactly.
    EXPECT_NEAR(p.z, 5, 0.01f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
}

TEST_F(ExcavatorFixture, NotInDriveModeNothingTravelsAndTabOrDriveTogleFlipsIt) {
    ExcavatorScript* e = excavator();
    e->DriveForward(true);
    // Drive mode is on by default, so this first toggle turns it off while the Drive flag stays
    // set.
    e->DriveTogle();
    frames(30);
    EXPECT_NEAR(e->transform().position().z, 0.0f, 1e-6f);
    input().pressKey("tab");
    frames(1);
    input().releaseKey("tab");
    EXPECT_TRUE(e->InDriveMode);
    frames(29);
    // At 0.01745 m a frame, even the 29 frames after the key press give about 0.51 m.
    EXPECT_GT(e->transform().position().z, 0.4f);
    EXPECT_TRUE(e->Drive) << "the flags keep their values";
}

TEST_F(ExcavatorFixture, TreadOffsetsFollowTheTimeSinceStart) {
    ExcavatorScript* e = excavator();
    e->DriveForward(true);
    frames(100);
    // The offset depends on the clock and not on a running sum, so the time is read after the last
    // frame. At 3 s, 3 x 0.5 = 1.5 wraps to 0.5.
    float t = static_cast<float>(world->time().time);
    EXPECT_FLOAT_EQ(e->offsetR, std::fmod(t * 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(e->offsetL, std::fmod(t * 0.5f, 1.0f));
    // V only (the default): (0, offset) on each tread's own material.
    EXPECT_FLOAT_EQ(e->matL->textureOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(e->matL->textureOffset.y, e->offsetL);
    // matL points at the renderer's own material, so a write through it shows on the tread. The
    // two treads need separate materials because their offsets are separate.
    EXPECT_EQ(e->matL, &e->TreadsL->getComponent<Renderer>()->material);
    EXPECT_NE(e->matL, e->matR);
    e->DriveForward(false);
    e->DriveReverse(true);
    frames(7);
    t = static_cast<float>(world->time().time);
    // fmod keeps the sign of its first argument, so reverse offsets lie above -1 and up to 0: at 3
    // s, -1.5 becomes -0.5.
    EXPECT_FLOAT_EQ(e->offsetR, std::fmod(-(t * 0.5f), 1.0f));
    EXPECT_LE(e->offsetR, 0.0f);
    EXPECT_GT(e->offsetR, -1.0f);
}

struct ScrollCase {
    bool u, v;
    Vec2 left; ///< expected with offsetL = 0.25, untouched start (9, 9)
};
class Scroll : public ExcavatorFixture, public ::testing::WithParamInterface<ScrollCase> {};
TEST_P(Scroll, AxesChooseWhereTheOffsetGoes) {
    ExcavatorScript* e = excavator();
    e->U = GetParam().u;
    e->V = GetParam().v;
    // 9 lies outside any wrapped offset, which tells an axis written as 0 from one left alone.
    // With one axis on, the other is written as 0; with both off, neither is touched.
    e->TreadsL->getComponent<Renderer>()->material.textureOffset = {9, 9};
    // No button is pressed, so this value survives the frame and reaches the material as it is.
    e->offsetL = 0.25f;
    frames(1);
    Vec2 o = e->TreadsL->getComponent<Renderer>()->material.textureOffset;
    EXPECT_FLOAT_EQ(o.x, GetParam().left.x);
    EXPECT_FLOAT_EQ(o.y, GetParam().left.y);
}
INSTANTIATE_TEST_SUITE_P(Excavator, Scroll,
                         ::testing::Values(ScrollCase{true, true, {0.25f, 0.25f}}, ScrollCase{true, false, {0.25f, 0}},
                                           ScrollCase{false, true, {0, 0.25f}}, ScrollCase{false, false, {9, 9}}),
                         [](const auto& pi) { return std::string(pi.param.u ? "U" : "") + (pi.param.v ? "V" : "") + (pi.param.u || pi.param.v ? "" : "Neither"); });

TEST_F(ExcavatorFixture, WheelsSpinFourTimesTheTurningRate) {
    ExcavatorScript* e = excavator();
    e->DriveForward(true);
    frames(30); // a = 0.5 deg a frame: right wheels +2, left wheels -2 deg a frame
    EXPECT_NEAR(e->WheelFrontRight->transform().localEulerAngles().z, 60.0f, 0.05f);
    EXPECT_NEAR(e->WheelBackRight->transform().localEulerAngles().z, 60.0f, 0.05f);
    // The left wheels turn 30 x -2 = -60 degrees, which reads back as 300.
    EXPECT_NEAR(e->WheelFrontLeft->transform().localEulerAngles().z, 300.0f, 0.05f);
    EXPECT_NEAR(e->WheelBackLeft->transform().localEulerAngles().z, 300.0f, 0.05f);
}

TEST_F(ExcavatorFixture, KeyFTogglesTheDoor) {
    ExcavatorScript* e = excavator();
    auto* anim = e->gameObject().addComponent<Animator>();
    // Holds BigArmSpeed and BigOpen as well as the door parameter, because the script uses both on
    // its first frame.
    anim->setController(AnimatorController::fromJson(
        json::parse(R"({"parameters": [{"name": "DoorOpen", "type": "bool"}, {"name": "BigArmSpeed", "type": "float"}],
                        "layers": [{"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "BigOpen", "length": 2}]}]})")));
    e->anim.reset(anim);
    frames(1);
    EXPECT_FLOAT_EQ(anim->GetFloat("BigArmSpeed"), 10.0f) << "set up on the first frame";
    EXPECT_EQ(anim->currentState(), "BigOpen");
    // Each press is released and given a frame of its own, so the next one counts as a new press.
    // Three rounds show the door going both ways.
    for (bool want : {true, false, true}) {
        input().pressKey("f");
        frames(1);
        input().releaseKey("f");
        frames(1);
        EXPECT_EQ(e->opened, want);
        EXPECT_EQ(anim->GetBool("DoorOpen"), want);
    }
}

TEST_F(ExcavatorFixture, KinematicBodyPushesABoxItDrivesInto) {
    auto& phys = world->service<PhysicsWorld>();
    (void)phys;
    SceneObject* g = world->createObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->size = {100, 1, 100};
    // The box is 2 m high, so a centre at 1.01 leaves 1 cm between it and the ground, whose top is
    // at 0. Its front face is at z = 2 and the crate's near face at 2.5.
    ExcavatorScript* e = excavator({0, 1.01f, 0});
    e->gameObject().addComponent<BoxCollider>()->size = {3, 2, 4};
    auto* rb = e->gameObject().addComponent<RigidBody>();
    rb->isKinematic = true;
    rb->mass = 20000;
    SceneObject* crate = world->createObject("Crate");
    crate->transform().setPosition({0, 0.5f, 3.0f});
    crate->addComponent<BoxCollider>()->size = {1, 1, 1};
    crate->addComponent<RigidBody>()->mass = 50;
    // 1.5 degrees a frame moves it 2 sin 1.5 deg = 0.052 m, so 120 frames cover about 6.3 m.
    e->rotSpeed = 90.0f; // about 3 m/s
    e->DriveForward(true);
    frames(120);
    EXPECT_GT(e->transform().position().z, 5.0f);
    // 2 m is half the machine's length, so the crate's centre must lie beyond the front face.
    EXPECT_GT(crate->transform().position().z, e->transform().position().z + 2.0f) << "pushed ahead of the machine";
}

TEST_F(ExcavatorFixture, ChainOffsetIsTheSpeedItselfNotASum) {
    SceneObject* m = world->createObject("Machine");
    auto* rb = m->addComponent<RigidBody>();
    // Without gravity the body keeps the velocity set below: (3, 0, 4) has length 5, the offset
    // expected after 30 frames. A sum would keep growing and could not drop to 1 afterwards.
    rb->useGravity = false;
    m->addComponent<BoxCollider>();
    SceneObject* chain = world->createObject("Chain");
    auto* r = chain->addComponent<Renderer>();
    auto* c = m->addComponent<Excavatorchain>();
    c->chainMaterial.reset(r);
    rb->setVelocity({3, 0, 4});
    frames(30);
    EXPECT_FLOAT_EQ(r->material.textureOffset.x, 0.0f);
    EXPECT_NEAR(r->material.textureOffset.y, 5.0f, 1e-3f);
    rb->setVelocity({0, 0, 1});
    frames(3);
    EXPECT_NEAR(r->material.textureOffset.y, 1.0f, 1e-3f);
}

} // namespace
} // namespace sw::test
