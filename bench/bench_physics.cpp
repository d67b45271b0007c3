// Physics benchmarks, ours against a reference in the same run:
//  - one 0.02 s physics step of our four-wheel vehicle (WheelPhysics) against Bullet's own
//    btRaycastVehicle on the same chassis, heights and step (goal: at most 1.0x its cost at 20
//    sub-steps);
//  - a 10 x 10 height write with the collider refresh against rebuilding the whole collider
//    of a 513 x 513 terrain (goal: at least 50x faster).
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TestChassis.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"

namespace {

using namespace sw;

// The 257 samples span 256 cells, so neighbours are 500 / 256 = 1.953 m apart; the Bullet
// reference below repeats these numbers by hand, so change both together.
const json kFlat = {{"resolution", 257}, {"size", {500, 40, 500}}, {"generator", {{"type", "flat"}, {"height", 0}}}};

// A ticking world with one terrain and, if asked, the test chassis on it. The raw pointers refer
// to objects living in `world`, so use them only while this struct exists.
struct OurScene {
    std::unique_ptr<World> world;
    SceneObject* car = nullptr;
    TerrainData* data = nullptr;
    TerrainCollider* collider = nullptr;
    explicit OurScene(const json& terrainDesc, bool withCar = true) {
        registerPhysicsTypes();
        registerTerrainTypes();
        world = std::make_unique<World>(WorldConfig{"."});
        SceneObject* t = world->createObject("Terrain");
        // The terrain extends from its corner, so half of its 500 m size is taken off to put the
        // world origin, where the car starts, in the middle.
        t->transform().setPosition({-250, 0, -250});
        auto* terr = t->addComponent<Terrain>();
        terr->terrainData = TerrainData::fromJson(terrainDesc, ".");
        data = terr->data();
        collider = t->addComponent<TerrainCollider>();
        // The surface is queried because the noise terrain is not at height 0 there; the extra
        // 0.05 m lets the car drop onto its springs.
        if (withCar) car = buildTestChassis(*world, {0, terr->surfaceY({0, 0, 0}) + testChassisRestHeight() + 0.05f, 0});
        for (int i = 0; i < 100; ++i) world->tick(0.02f); // settled on its wheels
    }
};

// Times the bare physics step, not `World::tick`, so that component updates do not count against
// our vehicle in the comparison.
void BM_OurVehicleStep(benchmark::State& state) {
    Log::setEcho(false);
    OurScene s(kFlat);
    auto wheels = s.car->getComponentsInChildren<WheelPhysics>();
    int sub = static_cast<int>(state.range(0));
    for (auto* w : wheels) {
        // Both counts are equal, so the work per step stays at `sub` whichever side of the speed
        // threshold the car is on.
        w->configureVehicleSubsteps(5.0f, sub, sub);
        w->motorTorque = 250.0f;
    }
    wheels[0]->steerAngle = wheels[1]->steerAngle = 15.0f; // circles: stays on the terrain
    auto& pw = s.world->service<PhysicsWorld>();
    for (int i = 0; i < 300; ++i) pw.fixedStep(0.02f); // up to cruising
    for (auto _ : state) pw.fixedStep(0.02f);
    // Shows the speed reached, to check against the same counter of the Bullet run that both
    // vehicles were really driving.
    state.counters["speed_mps"] = s.car->getComponent<RigidBody>()->velocity.length();
}
BENCHMARK(BM_OurVehicleStep)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

/// Bullet's own vehicle: same chassis box, mass, centre of mass, wheel geometry, springs and
/// heights (a rigid body of mass 0, as btRaycastVehicle needs).
void BM_BulletRaycastVehicleStep(benchmark::State& state) {
    TestChassisSettings settings;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 10;
    TerrainData data(257, {500, 40, 500});
    // The shape keeps a pointer to the heights, so `data` must outlive it. Bullet centres the
    // shape on the middle of the given range, (-0.5 + 1.5) / 2 = 0.5, hence the ground is raised
    // by 0.5 * 40 below: a height of 0 ends at (0 - 0.5) * 40 + 20 = 0.
    btHeightfieldTerrainShape field(257, 257, data.heightData(), -0.5f, 1.5f, 1, false);
    field.setLocalScaling(btVector3(500.0f / 256, 40, 500.0f / 256));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &field));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f * 40, 0)));
    world.addRigidBody(&ground);

    btBoxShape box(btVector3(settings.bodySize.x, settings.bodySize.y, settings.bodySize.z) * 0.5f);
    btCompoundShape chassisShape;
    btVector3 com(settings.centerOfMass.x, settings.centerOfMass.y, settings.centerOfMass.z);
    // A Bullet body's origin is its centre of mass, so the box moves by -com here, the start
    // position adds com, and the wheel mounts subtract it.
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), -com), &box);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(settings.mass, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, testChassisRestHeight(settings), 0) + com));
    btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(settings.mass, &motion, &chassisShape, inertia));
    // A sleeping chassis would be skipped by the solver and make the timed steps look cheaper.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    chassis.setDamping(0.05f, 0.5f);
    world.addRigidBody(&chassis);

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = settings.spring.spring / (settings.mass / 4);
    tuning.m_suspensionDamping = settings.spring.damper / (settings.mass / 4);
    tuning.m_suspensionCompression = tuning.m_suspensionDamping;
    tuning.m_maxSuspensionTravelCm = settings.suspensionDistance * 100;
    tuning.m_frictionSlip = 1.2f;
    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    vehicle.setCoordinateSystem(0, 1, 2);
    world.addAction(&vehicle);
    for (int i = 0; i < 4; ++i) {
        // Wheels 0 and 1 are the front axle and odd ones sit on +x: i = 0 gives (-track / 2,
        // +wheelBase / 2) in x and z, i = 3 gives (+track / 2, -wheelBase / 2).
        btVector3 mount((i % 2 ? 0.5f : -0.5f) * settings.track, settings.mountHeight, (i < 2 ? 0.5f : -0.5f) * settings.wheelBase);
        vehicle.addWheel(mount - com, btVector3(0, -1, 0), btVector3(-1, 0, 0), settings.suspensionDistance, settings.wheelRadius, tuning, i < 2);
    }
    // Bullet takes a force, so the 250 torque of our wheels is divided by the wheel radius.
    for (int i = 0; i < 4; ++i) vehicle.applyEngineForce(250.0f / settings.wheelRadius, i);
    vehicle.setSteeringValue(-15.0f * SIMD_RADS_PER_DEG, 0);
    vehicle.setSteeringValue(-15.0f * SIMD_RADS_PER_DEG, 1);
    // With 0 as the sub-step limit Bullet advances by exactly the time passed, one step per call;
    // its accumulator could otherwise run none or two.
    for (int i = 0; i < 300; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    for (auto _ : state) world.stepSimulation(0.02f, 0, 0.02f);
    state.counters["speed_mps"] = chassis.getLinearVelocity().length();
    // The world does not own these locals, and they are destroyed before it, so they must be taken
    // out first.
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    world.removeRigidBody(&ground);
}
BENCHMARK(BM_BulletRaycastVehicleStep)->Unit(benchmark::kMicrosecond);

const json k513 = {{"resolution", 513}, {"size", {500, 40, 500}}, {"generator", {{"type", "noise"}, {"base", 10}, {"amplitude", 4}, {"scale", 40}, {"seed", 2}}}};

void BM_TerrainWrite10x10WithRefresh(benchmark::State& state) {
    Log::setEcho(false);
    OurScene s(k513);
    Heights2D patch(10, std::vector<float>(10, 0.0f));
    int k = 0;
    for (auto _ : state) {
        // Under the truck, so the refresh has bodies to wake and contacts to drop.
        float h = 0.25f + 0.001f * static_cast<float>(k++ % 16);
        // Cycling through 16 values, 0.25 to 0.265, makes each write differ from the one before
        // without the ground drifting over a long run.
        for (auto& row : patch) std::fill(row.begin(), row.end(), h);
        // Samples 250 to 259 include 256, the middle of the 513, which lies at the world origin
        // under the car.
        s.data->setHeights(250, 250, patch);
    }
}
BENCHMARK(BM_TerrainWrite10x10WithRefresh)->Unit(benchmark::kMicrosecond);

// The reference for the patch write: same terrain and car, but the heights stay unchanged and the
// full collider is built each time.
void BM_TerrainRebuildWholeCollider(benchmark::State& state) {
    Log::setEcho(false);
    OurScene s(k513);
    for (auto _ : state) s.collider->rebuild();
}
BENCHMARK(BM_TerrainRebuildWholeCollider)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
