// The dumper truck template: how it is put together, and how it drives on flat ground and up a
// ramp, in physical terms.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleTestUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoader.h"

using namespace sw;

namespace {

// Builds the dumper truck from its template, first inside a scene to inspect its parts, then on a
// floor in a running world to measure how it moves. The structure test follows the controller's
// references to wheels, sounds, lights and exhaust and checks that they lead to the right objects.
// The driving tests set the controller's inputs, tick the world at 60 frames per second and read
// the rigid body and transform. The template cache is cleared before each test, so none depends on
// a template loaded earlier.
class DumperTruckTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        freshVehicleState(); // Android: the truck steers only by its (released) buttons
        SceneLoader::clearTemplateCache();
    }
    World world{{SW_DATA_DIR}};
};

TEST_F(DumperTruckTemplate, IsBuiltFromItsParts) {
    std::string text = R"({"name":"S","objects":[{"name":"VehicleManager","children":[
        {"template":"DumperTruck","name":"DumperTruck","active":false}]}]})";
    auto scene = SceneLoader::build(world, SceneLoader::parseText(text, "s.json"), "s.json", 3);
    SceneObject* truck = scene->roots()[0]->child(0);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name(), "DumperTruck");
    EXPECT_FALSE(truck->activeSelf()) << "the instance's settings win";

    auto* body = truck->getComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_GE(body->mass, 8000.0f);
    EXPECT_LE(body->mass, 15000.0f);
    auto* car = truck->getComponent<CarController>();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->axleInfos.size(), 2u);
    // Same order as axleInfos: axle 0 is the rear and axle 1 the front, each with left before
    // right.
    const char* names[2][2] = {{"WheelRL", "WheelRR"}, {"WheelFL", "WheelFR"}};
    for (int a = 0; a < 2; ++a) {
        const WheelInfo* w[2] = {&car->axleInfos[a].leftWheel, &car->axleInfos[a].rightWheel};
        for (int s = 0; s < 2; ++s) {
            ASSERT_TRUE(w[s]->collider) << names[a][s];
            EXPECT_EQ(w[s]->collider->gameObject().name(), names[a][s]);
            // The colliders sit directly below the truck, and each visual hangs below its own
            // collider's transform.
            EXPECT_EQ(w[s]->collider->gameObject().parent(), truck);
            ASSERT_TRUE(w[s]->visual) << names[a][s];
            EXPECT_EQ(w[s]->visual->parent(), &w[s]->collider->transform());
        }
    }
    // Driven at the rear and steered at the front.
    EXPECT_TRUE(car->axleInfos[0].motor);
    EXPECT_FALSE(car->axleInfos[0].steering);
    EXPECT_FALSE(car->axleInfos[1].motor);
    EXPECT_TRUE(car->axleInfos[1].steering);
    EXPECT_LT(car->axleInfos[0].leftWheel.collider->transform().localPosition().x, 0.0f) << "left is -x";

    ASSERT_TRUE(car->engine.sound);
    EXPECT_EQ(car->engine.sound->clip, "engine");
    ASSERT_TRUE(car->engine.turbine.sound);
    EXPECT_EQ(car->engine.turbine.sound->clip, "turbo");
    EXPECT_TRUE(car->lights.rearLeft && car->lights.rearRight);
    EXPECT_GT(car->lights.rearRight->transform().localPosition().x, 0.0f);
    EXPECT_TRUE(car->smoke.exhaust);
    // An empty string means no complaint: the power table is long enough for the engine's maxRpm.
    EXPECT_EQ(car->engine.checkPowerTable(), "");
    EXPECT_FALSE(truck->getComponentsInChildren<BoxCollider>(true).empty());
}

// --- Driving in physical terms --------------------------------------------------------------

class DumperTruckDriving : public DumperTruckTemplate {
protected:
    // Hides the base version, so it has to call that one itself. The floor must exist before the
    // truck is created and settles on it.
    void SetUp() override {
        DumperTruckTemplate::SetUp();
        floor = world.createObject("Floor");
        // A flat triangle plane 60 m x 1200 m, long enough for 50 s at full throttle (ray casts
        // against one huge box lose precision far from its centre).
        floor->transform().setPosition({0, 0, 550});
        floor->transform().setLocalScale({6, 1, 120});
        floor->addComponent<MeshCollider>()->primitive = "plane";
        // Created 0.3 m above the floor and then dropped by settle. If creation fails, the
        // assertion below ends the set-up and gtest skips the test body.
        truck = world.instantiate("DumperTruck", Vec3{0, 0.3f, 0}, Quat::identity());
        ASSERT_NE(truck, nullptr);
        truck->setTag("Vehicle");
        car = truck->getComponent<CarController>();
        body = truck->getComponent<RigidBody>();
        settle();
    }
    // 120 frames are 2 s, time for the suspension to come to rest. Without it the tests would
    // begin with the truck still falling or bouncing.
    void settle() {
        for (int i = 0; i < 120; ++i) frame();
    }
    void frame() { world.tick(1.0f / 60.0f); }
    // Speed along the truck's own forward axis in m/s, negative when it rolls backwards. Sideways
    // and vertical motion does not count, unlike in velocity.length().
    float forwardSpeed() const { return Vec3::dot(body->velocity, truck->transform().forward()); }

    SceneObject* floor = nullptr;
    SceneObject* truck = nullptr;
    CarController* car = nullptr;
    RigidBody* body = nullptr;
};

TEST_F(DumperTruckDriving, RestsLevelOnItsWheels) {
    EXPECT_LT(body->velocity.length(), 0.05f);
    Vec3 up = truck->transform().up();
    // 0.999 is the cosine of about 2.6 degrees, the largest tilt that still passes as level.
    EXPECT_GT(up.y, 0.999f) << "level";
    for (auto& a : car->axleInfos) {
        EXPECT_TRUE(a.leftWheel.collider->isGrounded());
        EXPECT_TRUE(a.rightWheel.collider->isGrounded());
    }
    float y = truck->transform().position().y;
    EXPECT_GT(y, -0.2f);
    EXPECT_LT(y, 0.3f);
}

TEST_F(DumperTruckDriving, AcceleratesLikeAHeavyTruckAndTopsOutBelow80) {
    car->inputs.yAxis = 1.0f;
    // t40 stays at -1 until 40 km/h is first reached. If that never happens, the lower bound of 8
    // s fails.
    float t = 0.0f, t40 = -1.0f, top = 0.0f;
    const Vec3 start = truck->transform().position();
    while (t < 50.0f) {
        frame();
        t += 1.0f / 60.0f;
        float v = forwardSpeed();
        // Dividing by 3.6 turns km/h into m/s: 40 km/h is 11.1 m/s.
        if (t40 < 0.0f && v >= 40.0f / 3.6f) t40 = t;
        top = std::max(top, v);
    }
    EXPECT_GE(t40, 8.0f) << "0 to 40 km/h";
    EXPECT_LE(t40, 20.0f) << "0 to 40 km/h";
    EXPECT_LT(top, 80.0f / 3.6f) << "top speed, m/s";
    EXPECT_GT(top, 50.0f / 3.6f) << "it does get going";
    Vec3 moved = truck->transform().position() - start;
    // Sideways drift may be at most 2 % of the way forward, 10 m after 500 m for instance. A truck
    // that went backwards fails too, since the bound is then negative.
    EXPECT_LT(std::fabs(moved.x), 0.02f * moved.z) << "straight ahead";
}

TEST_F(DumperTruckDriving, BrakesFrom40WithinThirtyMetres) {
    car->inputs.yAxis = 1.0f;
    // At most 30 s of full throttle, so a truck that cannot reach the speed fails the assertion
    // below instead of looping forever.
    for (int i = 0; i < 60 * 30 && forwardSpeed() < 40.0f / 3.6f; ++i) frame();
    ASSERT_GE(forwardSpeed(), 40.0f / 3.6f);
    car->inputs.yAxis = 0.0f;
    car->inputs.BreakPress = true;
    const Vec3 from = truck->transform().position();
    int frames = 0;
    // Measured down to 0.05 m/s and not zero, which a simulated body may never reach exactly. The
    // limit is 20 s.
    while (forwardSpeed() > 0.05f && frames < 60 * 20) {
        frame();
        ++frames;
    }
    float d = Vec3::distance(truck->transform().position(), from);
    // Stopping from 11.1 m/s within 30 m takes a mean deceleration of at least about 2.1 m/s².
    EXPECT_LE(d, 30.0f);
    EXPECT_GT(d, 5.0f) << "a heavy truck does not stop dead";
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_LT(body->velocity.length(), 0.05f) << "held by the brake";
}

TEST_F(DumperTruckDriving, ClimbsARamp) {
    // A 10 degree ramp ahead, rising 4.3 m over 25 m.
    SceneObject* ramp = world.createObject("Ramp");
    const float deg = 10.0f, len = 25.0f;
    // 25 x sin 10° is about 4.34 m.
    float rise = len * std::sin(deg * mathf::Deg2Rad);
    // The box is 1 m thick and placed by its centre, so half its thickness times the cosine is
    // taken off the height. The middle of its top face then lies at half the rise, and its lower
    // edge meets the floor near z = 25, with no step in front of the wheels.
    ramp->transform().setPosition({0, rise * 0.5f - 0.5f * std::cos(deg * mathf::Deg2Rad), 25.0f + 0.5f * len * std::cos(deg * mathf::Deg2Rad)});
    // A negative turn about x lifts the far end, so the ramp rises in the driving direction.
    ramp->transform().setLocalEulerAngles({-deg, 0, 0});
    ramp->addComponent<BoxCollider>()->size = {12, 1, len};
    car->inputs.yAxis = 1.0f;
    float best = 0.0f;
    for (int i = 0; i < 60 * 40; ++i) {
        frame();
        // The highest point is kept because the truck may drive off the far end and drop again
        // within the 40 s.
        best = std::max(best, truck->transform().position().y);
    }
    EXPECT_GT(best, rise - 1.0f) << "reached the top of the ramp";
}

} // namespace
