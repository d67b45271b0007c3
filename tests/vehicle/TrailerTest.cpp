// Trailer brakes with its tractor; the centre of mass is set once.
#include <gtest/gtest.h>

#include "VehicleTestUtil.h"
#include "engine/physics/Joint.h"
#include "src/vehicle/CentreOfMass.h"
#include "src/vehicle/TrailerController.h"
#include "tests/TestNames.h"

using namespace sw;

namespace {

// Checks the trailer's braking, its warnings when the link to the tractor is broken, its wheel
// visuals, and a component that sets a body's centre of mass. The fixture builds a trailer in
// code, hitches it through a hinge joint and keeps its wheels in a list that the tests read back.
// Trailer tests call fixedUpdate directly, so only the controller runs; the centre of mass test
// ticks the whole world instead. Tests set the tractor's brake flag by hand and then step the
// trailer to see the effect.
class Trailer : public ::testing::Test {
protected:
    void SetUp() override {
        freshVehicleState();
        // Set by hand because the trailer tests step the controller without ticking the world.
        world.time().deltaTime = 0.02f;
    }

    /// A trailer of `axles` axles, hitched to `tractorBody` (none: no joint at all).
    TrailerController* makeTrailer(int axles, RigidBody* tractorBody, bool withJoint = true) {
        SceneObject* o = world.createObject("Trailer");
        o->addComponent<RigidBody>()->isKinematic = true;
        // Without a joint, tractorBody is ignored; with a joint and a null body, the hinge
        // connects to nothing. These are two separate failure cases.
        if (withJoint) o->addComponent<HingeJoint>()->connectedBody = tractorBody;
        auto* tc = o->addComponent<TrailerController>();
        tc->trailerAxleInfos.resize(static_cast<size_t>(axles));
        for (int a = 0; a < axles; ++a)
            for (WheelInfo* w : {&tc->trailerAxleInfos[a].leftWheel, &tc->trailerAxleInfos[a].rightWheel}) {
                SceneObject* wo = world.createObject("TW" + std::to_string(wheels.size()));
                wo->setParent(o);
                auto* wp = wo->addComponent<TestWheel>();
                w->collider = wp;
                SceneObject* vis = world.createObject("Vis");
                vis->setParent(wo);
                w->visual = &vis->transform();
                // Left goes in before right for each axle, so axle a has its wheels at 2a and 2a +
                // 1.
                wheels.push_back(wp);
            }
        // Called by hand, and last, so the joint, axles and wheel colliders are already in place
        // when the controller starts.
        tc->start();
        return tc;
    }

    World world{{SW_DATA_DIR}};
    // Non-owning pointers to components created in the world.
    std::vector<TestWheel*> wheels;
};

class BrakeShare : public Trailer, public ::testing::WithParamInterface<int> {};

TEST_P(BrakeShare, EachWheelBrakesWithItsShareWhileTheTractorBrakes) {
    TestTruck tractor(world, "Tractor");
    TrailerController* tc = makeTrailer(GetParam(), tractor.body);
    // Checked before any step: the link must already be there after start, and the rest of the
    // test depends on it.
    ASSERT_EQ(tc->tractor.get(), tractor.obj);
    // axleNo counts wheels, two per axle, so three axles give 6.
    EXPECT_EQ(tc->axleNo, 2.0f * GetParam());

    tc->fixedUpdate();
    for (TestWheel* w : wheels) {
        EXPECT_EQ(w->brakeTorque, 0.0f);
        EXPECT_EQ(w->motorTorque, 5.0f);
    }
    tractor.car->brake = true;
    tc->fixedUpdate();
    for (TestWheel* w : wheels) {
        // A total of 100000 is split evenly over the wheels: 50000 each for one axle, 25000 for
        // two, about 16667 for three.
        EXPECT_FLOAT_EQ(w->brakeTorque, 100000.0f / (2.0f * GetParam()));
        EXPECT_EQ(w->motorTorque, 5.0f) << "the motor torque of the last rolling step stays";
    }
    tractor.car->brake = false;
    tc->fixedUpdate();
    for (TestWheel* w : wheels) EXPECT_EQ(w->brakeTorque, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Axles, BrakeShare, ::testing::Values(1, 2, 3),
                         [](const auto& p) { return sw::test::caseName(p.param, "axles"); });

TEST_F(Trailer, FollowsTheBrakeFlagEvenWhenTheTractorIsNotDriven) {
    TestTruck tractor(world, "Tractor");
    TrailerController* tc = makeTrailer(1, tractor.body);
    tractor.car->brake = true;
    // TestTruck tags its object "Vehicle"; dropping the tag after the hitch must not stop the
    // trailer from reading the brake flag.
    tractor.obj->setTag("Untagged");
    tc->fixedUpdate();
    EXPECT_FLOAT_EQ(wheels[0]->brakeTorque, 50000.0f);
}

struct MissingCase {
    const char* name;
    bool joint;
    bool tractorBody;
    bool tractorCar;
    const char* says;
};
// Lets gtest print the case name in its output instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const MissingCase& c) { return os << c.name; }
class MissingLink : public Trailer, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingLink, WarnsOnceAndDoesNotBrake) {
    const MissingCase& c = GetParam();
    SceneObject* tractorObj = world.createObject("Tractor");
    auto* body = tractorObj->addComponent<RigidBody>();
    body->isKinematic = true;
    // The brake is held on, so zero trailer torque comes from the broken link and not from a
    // released pedal.
    if (c.tractorCar) tractorObj->addComponent<CarController>()->brake = true;
    TrailerController* tc = makeTrailer(2, c.tractorBody ? body : nullptr, c.joint);
    // Taken after makeTrailer, so only warnings logged during the ten steps are counted.
    uint64_t before = Log::lastSeq();
    for (int i = 0; i < 10; ++i) tc->fixedUpdate();
    int warnings = 0;
    for (const LogLine& l : Log::lines())
        if (l.seq > before && l.level == LogLevel::Warning && l.text.find("TrailerController") != std::string::npos) {
            ++warnings;
            EXPECT_NE(l.text.find(c.says), std::string::npos) << l.text;
        }
    EXPECT_EQ(warnings, 1);
    for (TestWheel* w : wheels) EXPECT_EQ(w->brakeTorque, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Trailer, MissingLink,
    ::testing::Values(MissingCase{"NoJoint", false, true, true, "no joint"},
                      MissingCase{"JointToNothing", true, false, true, "no tractor"},
                      MissingCase{"TractorWithoutController", true, true, false, "no CarController"}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_F(Trailer, WheelModelsFollowTheWheelPhysics) {
    TestTruck tractor(world, "Tractor");
    TrailerController* tc = makeTrailer(1, tractor.body);
    tc->gameObject().transform().setPosition({4, 1, -6});
    tc->fixedUpdate();
    Vec3 pos;
    Quat rot;
    // Index 1 is the right wheel of axle 0, matching the visual fetched below.
    wheels[1]->getWorldPose(pos, rot);
    Transform* vis = tc->trailerAxleInfos[0].rightWheel.visual.get();
    EXPECT_LT(Vec3::distance(vis->position(), pos), 1e-4f);
}

TEST_F(Trailer, CentreOfMassIsSetOnceOnTheFirstFrame) {
    SceneObject* o = world.createObject("Body");
    auto* rb = o->addComponent<RigidBody>();
    rb->isKinematic = true;
    auto* com = o->addComponent<CentreOfMass>();
    com->com = {0, -0.5f, 0.25f};
    world.tick(0.02f);
    EXPECT_EQ(rb->centerOfMass, Vec3(0, -0.5f, 0.25f));
    EXPECT_EQ(com->rb.get(), rb);
    // Changed after the first tick; the body must keep the old value, which shows the component
    // does not copy it every frame.
    com->com = {1, 1, 1};
    world.tick(0.02f);
    EXPECT_EQ(rb->centerOfMass, Vec3(0, -0.5f, 0.25f));

    SceneObject* bare = world.createObject("Bare");
    bare->addComponent<CentreOfMass>();
    world.tick(0.02f); // no rigid body: a warning, no crash
    EXPECT_TRUE(Log::containsSince("no RigidBody"));
}

} // namespace
