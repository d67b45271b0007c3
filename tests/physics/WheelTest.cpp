// Wheel physics on the 1500 kg test chassis: the four faults a ray-cast vehicle is known for
// (creep on a braked slope, jitter at rest, sinking, flipping at speed), spin-up on ice, and
// the wheel's own reports (pose, sub-steps, rpm).
#include <algorithm>
#include <cmath>

#include "PhysicsTestUtil.h"

namespace sw::test {
namespace {

// Puts a test chassis on flat, sloped or slippery terrain, sets torque, brake and steer on its
// wheel components and checks both the body's motion and the wheels' own readings. car() has to
// run before drive() or upY(), since it fills rb and wheels, which the helpers and tests share. A
// typical test builds the terrain, places the truck slightly above its rest height, steps until
// the suspension settles and only then drives or measures. What drive() sets stays in force until
// it is set again.
class WheelFixture : public PhysicsFixture {
protected:
    SceneObject* flat() { return terrain({{"resolution", 65}, {"size", {200, 20, 200}}, {"generator", {{"type", "flat"}, {"height", 0}}}}); }

    // rb and wheels point at components owned by the world, so they are valid only as long as that
    // world; after replacing it, call car() again before touching them.
    SceneObject* car(Vec3 pos, float yaw = 0.0f, const TestChassisSettings& settings = {}) {
        SceneObject* c = buildTestChassis(*world, pos, yaw, settings);
        rb = c->getComponent<RigidBody>();
        wheels = c->getComponentsInChildren<WheelPhysics>();
        return c;
    }
    // Overwrites all three inputs on each call: drive(0, 7500) brakes, but also cuts the motor and
    // straightens the steering. Steering goes to indices 0 and 1, so the tests depend on the order
    // in which car() collected the wheels.
    void drive(float motor, float brake = 0.0f, float steer = 0.0f) {
        for (auto* w : wheels) {
            w->motorTorque = motor;
            w->brakeTorque = brake;
        }
        wheels[0]->steerAngle = wheels[1]->steerAngle = steer;
    }
    // This is the cosine of the body's tilt: 1 upright, 0 on its side, negative upside down. A
    // limit of 0.97 allows about 14 degrees and 0.9 about 26.
    float upY() const { return (rb->transform().rotation() * Vec3::up()).y; }
    RigidBody* rb = nullptr;
    std::vector<WheelPhysics*> wheels;
};

TEST_F(WheelFixture, BrakedTruckHoldsOnATenDegreeSlope) {
    // Slope rising along +x; the truck faces up the hill.
    terrain({{"resolution", 129}, {"size", {200, 60, 200}}, {"generator", {{"type", "slope"}, {"degrees", 10}, {"axis", "x"}}}});
    // The terrain is centred on the origin and starts to rise at x = -100, so at x = 0 the ground
    // is 100 m * tan(10°), about 17.6 m high.
    float y = std::tan(10.0f * mathf::Deg2Rad) * 100.0f;
    car({0, y + testChassisRestHeight() + 0.4f, 0}, 90.0f);
    drive(0.0f, 7500.0f);
    seconds(3.0f);
    ASSERT_TRUE(wheels[0]->isGrounded() && wheels[3]->isGrounded());
    // The start is taken after three seconds so that the drop and the suspension's travel do not
    // count as creep.
    Vec3 start = rb->transform().position();
    seconds(10.0f);
    Vec3 end = rb->transform().position();
    EXPECT_LE(Vec3::distance(start, end), 0.01f) << "crept from " << start.x << " to " << end.x;
    // Standing square on the slope already gives cos(10°), about 0.985.
    EXPECT_GT(upY(), 0.95f);
}

TEST_F(WheelFixture, UnbrakedTruckRollsDownTheSlope) {
    // The hold is for brakes only: a free truck must still roll.
    terrain({{"resolution", 129}, {"size", {200, 60, 200}}, {"generator", {{"type", "slope"}, {"degrees", 10}, {"axis", "x"}}}});
    float y = std::tan(10.0f * mathf::Deg2Rad) * 100.0f;
    car({0, y + testChassisRestHeight() + 0.4f, 0}, 90.0f);
    drive(0.0f, 0.0f);
    seconds(3.0f);
    EXPECT_LT(rb->transform().position().x, -1.0f);
}

// The name becomes the suffix of the test's name, so it must be unique and a valid identifier
// part; brake is passed to drive().
struct RestCase {
    const char* name;
    float brake;
};

class RestJitter : public WheelFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestJitter, SpeedAtRestStaysBelowOneCentimetrePerSecond) {
    flat();
    car({0, testChassisRestHeight() + 0.3f, 0});
    drive(0.0f, GetParam().brake);
    seconds(3.0f);
    float worst = 0.0f;
    Vec3 start = rb->transform().position();
    // Five seconds, checked at each step because jitter can cancel out between two distant
    // samples. The distance check below adds what speed misses: a steady 0.01 m/s would pass the
    // speed limit yet drift 5 cm.
    for (int i = 0; i < 250; ++i) {
        step();
        worst = std::max(worst, rb->velocity.length());
    }
    EXPECT_LE(worst, 0.01f);
    EXPECT_LE(Vec3::distance(start, rb->transform().position()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Wheels, RestJitter, ::testing::Values(RestCase{"braked", 7500.0f}, RestCase{"free", 0.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WheelFixture, DroppedTruckSettlesOnItsSuspensionAndDoesNotSink) {
    flat();
    car({0, testChassisRestHeight() + 1.0f, 0});
    seconds(3.0f);
    float settled = rb->transform().position().y;
    EXPECT_NEAR(settled, testChassisRestHeight(), 0.03f);
    float lowest = settled;
    // Ten more seconds, to expose slow sinking that the first height check would still accept.
    for (int i = 0; i < 500; ++i) {
        step();
        lowest = std::min(lowest, rb->transform().position().y);
    }
    EXPECT_GT(lowest, settled - 0.005f);
    for (auto* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
        EXPECT_NEAR(w->compression(), 0.15f, 0.03f);
        Vec3 pos;
        Quat rot;
        w->getWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, w->radius, 0.01f) << "the visual wheel stands on the ground";
    }
}

// Tracks the lowest point over four seconds, since the deepest moment of the landing is over long
// before the end; the last check then asks that the truck came back to its normal height.
TEST_F(WheelFixture, HeavyLandingIsCaughtByTheBumpStop) {
    flat();
    car({0, testChassisRestHeight() + 4.0f, 0});
    float lowest = 1e9f;
    for (int i = 0; i < 200; ++i) {
        step();
        lowest = std::min(lowest, rb->transform().position().y);
    }
    // The body's underside (0.5 m below its centre) never reaches the ground.
    EXPECT_GT(lowest, 0.5f);
    EXPECT_NEAR(rb->transform().position().y, testChassisRestHeight(), 0.03f);
}

TEST_F(WheelFixture, RaisedTerrainLiftsAParkedTruck) {
    SceneObject* t = flat();
    car({0, testChassisRestHeight() + 0.2f, 0});
    drive(0.0f, 7500.0f);
    seconds(4.0f); // long enough to fall asleep
    TerrainData* d = t->getComponent<Terrain>()->data();
    // Raise a 10 x 10 m patch under the truck by 0.5 m in small steps, as a pile grows.
    int x0 = 29, n = 7;
    // Samples are 200 / 64 = 3.125 m apart, so 29 to 35 is centred on sample 32, the middle of the
    // terrain, where the truck stands.
    for (int k = 1; k <= 10; ++k) {
        // Heights are fractions of the terrain's 20 m, hence the division: k = 1 gives 0.05 m and
        // k = 10 gives 0.5 m.
        Heights2D h(static_cast<size_t>(n), std::vector<float>(static_cast<size_t>(n), 0.05f * static_cast<float>(k) / 20.0f));
        d->setHeights(x0, x0, h);
        step(5);
    }
    seconds(2.0f);
    EXPECT_NEAR(rb->transform().position().y, testChassisRestHeight() + 0.5f, 0.05f);
}

TEST_F(WheelFixture, FullTorqueOnIceSpinsTheWheelsAheadOfTheRoad) {
    flat();
    TestChassisSettings ice;
    ice.forwardFriction.stiffness = 0.1f;
    car({0, testChassisRestHeight() + 0.05f, 0}, 0.0f, ice);
    seconds(1.0f);
    drive(2000.0f);
    seconds(1.0f);
    float speed = rb->velocity.length();
    for (auto* w : wheels) {
        // 0.10472 is 2π / 60 and turns rpm into radians per second; times the radius it is the
        // speed of the tread. A 0.5 m wheel at 100 rpm gives about 5.2 m/s.
        float surface = std::fabs(w->radius * w->rpm() * 0.10472f);
        // The fixed 3 m/s keeps the check meaningful for a truck that has hardly moved, where 1.5
        // times its speed would be next to nothing.
        EXPECT_GT(surface, speed * 1.5f + 3.0f) << "rpm " << w->rpm() << " at " << speed << " m/s";
        EXPECT_GT(w->rpm(), 0.0f);
    }
    EXPECT_GT(speed, 0.3f) << "the little grip left still pushes";
}

// Counterpart of the ice test: with full grip, tread and road speed must agree. At 5 m/s the
// tolerance is 0.7 m/s.
TEST_F(WheelFixture, ModerateTorqueOnDryRoadRollsWithTheRoad) {
    flat();
    car({0, testChassisRestHeight() + 0.05f, 0});
    seconds(1.0f);
    drive(400.0f);
    seconds(3.0f);
    float speed = rb->velocity.length();
    EXPECT_GT(speed, 2.0f);
    EXPECT_LT(std::fabs(rb->transform().position().x), 0.05f) << "drove straight";
    for (auto* w : wheels) {
        float surface = w->radius * w->rpm() * 0.10472f;
        EXPECT_NEAR(surface, speed, 0.1f * speed + 0.2f);
    }
}

TEST_F(WheelFixture, BrakesStopAMovingTruckAndLockTheWheels) {
    flat();
    car({0, testChassisRestHeight() + 0.05f, -60});
    seconds(1.0f);
    drive(1500.0f);
    while (rb->velocity.z < 10.0f && world->time().time < 20.0) step();
    ASSERT_GE(rb->velocity.z, 10.0f);
    float z0 = rb->transform().position().z;
    drive(0.0f, 7500.0f);
    seconds(4.0f);
    float stop = rb->transform().position().z - z0;
    EXPECT_LT(rb->velocity.length(), 0.05f);
    // 10 m/s at a friction of about 1 stops in about 5 m.
    EXPECT_GT(stop, 3.0f);
    EXPECT_LT(stop, 9.0f);
    // Compared exactly: a locked wheel must stand at zero, not keep a small leftover spin.
    for (auto* w : wheels) EXPECT_EQ(w->rpm(), 0.0f);
}

TEST_F(WheelFixture, DoesNotFlipAtSpeedStraightOrInAModerateTurn) {
    flat();
    // Starting at z = -90 leaves room: 3 s straight and 2 s turning at about 25 m/s cover some 125
    // m, and the terrain ends at z = 100.
    SceneObject* c = car({0, testChassisRestHeight() + 0.02f, -90});
    step();
    rb->velocity = {0, 0, 25};
    drive(300.0f);
    float lowestUp = 1.0f;
    for (int i = 0; i < 150; ++i) {
        step();
        lowestUp = std::min(lowestUp, upY());
    }
    EXPECT_GT(lowestUp, 0.97f);
    EXPECT_GT(rb->velocity.length(), 20.0f);
    EXPECT_LT(std::fabs(rb->transform().position().x), 0.5f);
    // Heading stays; now a moderate steer at speed.
    drive(300.0f, 0.0f, 6.0f);
    float heading0 = c->transform().eulerAngles().y;
    for (int i = 0; i < 100; ++i) {
        step();
        lowestUp = std::min(lowestUp, upY());
    }
    EXPECT_GT(lowestUp, 0.9f);
    // deltaAngle takes the signed short way round, so a heading that passes 360 degrees does not
    // spoil the difference.
    float turned = mathf::deltaAngle(heading0, c->transform().eulerAngles().y);
    EXPECT_GT(turned, 15.0f) << "a positive steer turns right";
}

TEST_F(WheelFixture, SubstepsFollowTheSpeedThreshold) {
    flat();
    car({0, testChassisRestHeight() + 0.05f, -60});
    // Twelve sub-steps below 5 m/s and three above it.
    for (auto* w : wheels) w->configureVehicleSubsteps(5.0f, 12, 3);
    seconds(1.0f);
    EXPECT_EQ(wheels[0]->lastSubsteps(), 12);
    drive(1500.0f);
    while (rb->velocity.length() < 6.0f && world->time().time < 20.0) step();
    // One more step, so that the count read next comes from a step that began well above the
    // threshold.
    step();
    EXPECT_EQ(wheels[0]->lastSubsteps(), 3);
}

TEST_F(WheelFixture, SubstepsChangeTheWheelIntegration) {
    // The same spin-up with one and with twenty sub-steps gives a different wheel speed: the
    // sub-steps are integrated, not merely counted.
    auto run = [&](int steps) {
        // Each run gets a fresh world so both start from the same state. This destroys the old
        // one, and rb and wheels are stale until car() fills them again.
        world = std::make_unique<World>(WorldConfig{"."});
        flat();
        TestChassisSettings ice;
        ice.forwardFriction.stiffness = 0.3f;
        car({0, testChassisRestHeight() + 0.05f, 0}, 0.0f, ice);
        // The same count on both sides of the threshold keeps the truck's speed from changing it.
        for (auto* w : wheels) w->configureVehicleSubsteps(5.0f, steps, steps);
        seconds(1.0f);
        drive(900.0f);
        // Only 0.2 s of torque, so the wheel speeds are compared during spin-up, where the
        // integration step matters.
        step(10);
        return wheels[2]->rpm();
    };
    float one = run(1), twenty = run(20);
    EXPECT_GT(one, 0.0f);
    EXPECT_GT(twenty, 0.0f);
    EXPECT_NE(one, twenty);
}

TEST_F(WheelFixture, WheelPoseFollowsSuspensionSteerAndSpin) {
    flat();
    car({0, testChassisRestHeight() + 0.05f, 0});
    seconds(2.0f);
    WheelPhysics* fl = wheels[0];
    fl->steerAngle = 30.0f;
    Vec3 pos;
    Quat rot;
    // No step runs between setting the angle and reading the pose, so the pose has to use the
    // current steerAngle.
    fl->getWorldPose(pos, rot);
    Vec3 mount = fl->transform().position();
    EXPECT_NEAR(pos.x, mount.x, 1e-3f);
    // The wheel's centre hangs below its mount by the part of the travel that is not compressed;
    // with no compression that is the whole suspensionDistance.
    EXPECT_NEAR(mount.y - pos.y, fl->suspensionDistance - fl->compression(), 1e-3f);
    Vec3 fwd = rot * Vec3::forward();
    EXPECT_NEAR(std::atan2(fwd.x, fwd.z) * mathf::Rad2Deg, 30.0f, 0.5f) << "steering right turns the wheel right";
}

TEST_F(WheelFixture, WheelInTheAirReportsNoGround) {
    flat();
    car({0, 10.0f, 0});
    step();
    for (auto* w : wheels) {
        WheelHit hit;
        EXPECT_FALSE(w->isGrounded());
        EXPECT_FALSE(w->getGroundHit(hit));
        EXPECT_EQ(w->compression(), 0.0f);
    }
    wheels[2]->motorTorque = 100.0f;
    // A tenth of a second of falling is only a few centimetres from 10 m up, so the wheel is still
    // in the air.
    step(5);
    EXPECT_GT(wheels[2]->rpm(), 0.0f) << "a free wheel spins up under torque";
}

TEST_F(WheelFixture, WheelRaysIgnoreTheirOwnBodyAndTriggers) {
    flat();
    // A trigger slab the wheels pass through, standing in the air under the truck.
    SceneObject* t = world->createObject("Slab");
    t->transform().setPosition({0, 0.5f, 0});
    auto* bc = t->addComponent<BoxCollider>();
    // The slab fills y from 0.4 to 0.6, so a ray that stopped at it would report a hit near 0.6
    // instead of 0.
    bc->size = {10, 0.2f, 10};
    bc->isTrigger = true;
    car({0, testChassisRestHeight() + 0.05f, 0});
    seconds(2.0f);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->getGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().tag(), "terrain");
}

} // namespace
} // namespace sw::test
