// Rigid bodies: forces, freezing constraints, kinematic bodies, teleports, centre of mass,
// compound shapes, sleeping, enable/disable and determinism.
#include <cmath>
#include <cstring>

#include "PhysicsTestUtil.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint.h"

namespace sw::test {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, BoxFallsAndRestsOnTheGround) {
    ground(0.0f);
    SceneObject* b = box("Box", {0, 3, 0}, {1, 1, 1}, 10.0f);
    seconds(3.0f);
    // At rest the centre is half the box's height above the ground, 0.5. The 2.5 m fall takes
    // about 0.7 s, which leaves over 2 s to settle; the speed check below rejects a box that is
    // still bouncing.
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(b->getComponent<RigidBody>()->velocity.length(), 0.05f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vec3 applied;
    Vec3 expectedDeltaV; ///< after one step of a 2 kg body without gravity
};

// PhysicsFixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Forces : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ChangeVelocityByMode) {
    SceneObject* b = box("Box", {0, 10, 0}, {1, 1, 1}, 2.0f);
    auto* rb = b->getComponent<RigidBody>();
    rb->useGravity = false;
    // Brings the body into the simulation before any force is applied. With gravity off its
    // velocity is still zero afterwards, so the change equals the final velocity.
    step();
    rb->addForce(GetParam().applied, GetParam().mode);
    step();
    Vec3 want = GetParam().expectedDeltaV;
    EXPECT_NEAR(rb->velocity.x, want.x, 1e-4f);
    EXPECT_NEAR(rb->velocity.y, want.y, 1e-4f);
    EXPECT_NEAR(rb->velocity.z, want.z, 1e-4f);
    // Nothing is applied before this step. If the force were kept, the "force" case would go from
    // 1 to 2 m/s.
    step();
    EXPECT_NEAR(rb->velocity.x, want.x, 1e-4f) << "a force acts for one step only";
}

// Expected values for 2 kg and a 0.02 s step: a force gives 100 * 0.02 / 2 = 1, an acceleration 50
// * 0.02 = 1 whatever the mass, an impulse 4 / 2 = 2, and a velocity change is taken as it is, 3.
INSTANTIATE_TEST_SUITE_P(Body, Forces,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, {100, 0, 0}, {1, 0, 0}},
                                           ForceCase{"acceleration", ForceMode::Acceleration, {50, 0, 0}, {1, 0, 0}},
                                           ForceCase{"impulse", ForceMode::Impulse, {0, 0, 4}, {0, 0, 2}},
                                           ForceCase{"velocityChange", ForceMode::VelocityChange, {0, 3, 0}, {0, 3, 0}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Bodies, ForceAtAnOffsetPointSpinsTheBody) {
    SceneObject* b = box("Box", {0, 10, 0}, {1, 1, 1}, 2.0f);
    auto* rb = b->getComponent<RigidBody>();
    rb->useGravity = false;
    step();
    rb->addForceAtPosition({0, 0, 100}, {1, 10, 0}); // pushes +z at +x: spins about -y
    step();
    // The offset does not weaken the push: the centre still gains 100 * 0.02 / 2 = 1 m/s. The
    // torque is the offset (1, 0, 0) crossed with (0, 0, 100), that is (0, -100, 0), hence the
    // negative spin about y.
    EXPECT_NEAR(rb->velocity.z, 1.0f, 1e-4f);
    EXPECT_LT(rb->angularVelocity.y, -0.1f);
    rb->addTorque({0, 0, 5}, ForceMode::Impulse);
    step();
    EXPECT_GT(rb->angularVelocity.z, 0.1f);
}

TEST_F(Bodies, FreezeAllHoldsABodyThatIsPushed) {
    ground(0.0f);
    SceneObject* target = box("Target", {0, 0.5f, 0}, {1, 1, 1}, 50.0f);
    auto* rb = target->getComponent<RigidBody>();
    // Lets the target settle first, so the pose saved below is its resting pose and not one it
    // would still drift from.
    seconds(0.5f);
    rb->setConstraints(FreezeAll);
    Vec3 pos = target->transform().position();
    Quat rot = target->transform().rotation();
    SceneObject* ram = box("Ram", {-3, 0.5f, 0}, {1, 1, 1}, 500.0f);
    ram->getComponent<RigidBody>()->velocity = {8, 0, 0};
    for (int i = 0; i < 60; ++i) {
        // Far more than the weight of 50 kg, about 490 N, so without the constraint the target
        // would take off. The ram, ten times as heavy, tests the sideways hold at the same time.
        rb->addForce({0, 20000, 0});
        step();
    }
    EXPECT_LT(Vec3::distance(target->transform().position(), pos), 1e-4f);
    EXPECT_LT(Quat::angle(target->transform().rotation(), rot), 0.01f);
    // Two 1 m cubes touch when their centres are 1 m apart, so the ram should stop near x = -1;
    // past -0.9 it would have sunk into the target.
    EXPECT_LT(ram->transform().position().x, -0.9f) << "the ram was stopped by the frozen body";
}

TEST_F(Bodies, FreezingOneAxisKeepsTheOthersFree) {
    SceneObject* b = box("Box", {0, 10, 0}, {1, 1, 1}, 1.0f);
    auto* rb = b->getComponent<RigidBody>();
    // Set through the field here, while the test above uses setConstraints(); both ways must take
    // effect.
    rb->constraints = FreezePositionY | FreezeRotation;
    rb->velocity = {2, 5, 0};
    seconds(0.5f);
    EXPECT_NEAR(b->transform().position().y, 10.0f, 1e-4f) << "no fall, no rise";
    // The y part of the velocity is held back by the constraint, while x moves on freely: 2 m/s *
    // 0.5 s = 1 m.
    EXPECT_NEAR(b->transform().position().x, 1.0f, 0.03f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    ground(0.0f);
    SceneObject* pusher = box("Pusher", {-2, 0.6f, 0}, {1, 1.2f, 3}, 100.0f);
    pusher->getComponent<RigidBody>()->isKinematic = true;
    SceneObject* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 20.0f);
    seconds(0.5f);
    for (int i = 0; i < 100; ++i) {
        pusher->transform().translate({0.04f, 0, 0}); // 2 m/s
        step();
    }
    // 100 moves of 0.04 m take the pusher from -2 to 2. Its front face is then at 2.5, so a crate
    // pushed ahead has its centre near 3 or beyond, clear of the 2.4 asked for below.
    EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f) << "a kinematic body ignores gravity and contacts";
    EXPECT_NEAR(pusher->transform().position().y, 0.6f, 1e-4f);
    EXPECT_GT(crate->transform().position().x, 2.4f) << "the crate was pushed ahead";
}

TEST_F(Bodies, KinematicMovePositionMovesThroughTheStep) {
    SceneObject* k = box("K", {0, 5, 0}, {1, 1, 1}, 1.0f);
    auto* rb = k->getComponent<RigidBody>();
    rb->isKinematic = true;
    step();
    // The move is a target for the next step and not a jump of the transform, which is why the
    // body also gets a velocity: 1 m / 0.02 s = 50 m/s.
    rb->MovePosition({1, 5, 0});
    step();
    EXPECT_NEAR(k->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity.x, 50.0f, 0.01f) << "moved 1 m in one 0.02 s step";
}

TEST_F(Bodies, TurningKinematicStopsTheBodyWhereItIs) {
    SceneObject* b = box("Box", {0, 10, 0}, {1, 1, 1}, 1.0f);
    auto* rb = b->getComponent<RigidBody>();
    seconds(0.5f);
    // By now the body falls at about 4.9 m/s. The switch has to drop that speed, or the body would
    // carry on with it when it turns dynamic again.
    rb->setIsKinematic(true);
    float y = b->transform().position().y;
    seconds(0.5f);
    // Compared exactly, with no tolerance: a kinematic body that nobody moves must not drift at
    // all.
    EXPECT_EQ(b->transform().position().y, y);
    EXPECT_EQ(rb->velocity.length(), 0.0f);
    rb->setIsKinematic(false);
    seconds(0.5f);
    EXPECT_LT(b->transform().position().y, y - 0.5f) << "dynamic again: falls";
}

TEST_F(Bodies, MovedTransformTeleportsTheBody) {
    ground(0.0f);
    SceneObject* b = box("Box", {0, 0.5f, 0}, {1, 1, 1}, 5.0f);
    seconds(1.0f);
    // Written to the transform and not to the body. The step has to take this over as the body's
    // new pose and must not write the old simulated pose back over it.
    b->transform().setPosition({10, 4, -3});
    b->transform().setEulerAngles({0, 45, 0});
    step();
    Vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.z, -3.0f, 1e-3f);
    EXPECT_LT(p.y, 4.0f);
    // One step of falling from rest is only about 0.004 m, so y stays just under 4.
    EXPECT_GT(p.y, 3.9f) << "one step of falling from the new place";
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({10, 10, -3}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(&hit.collider->gameObject(), b) << "the collider moved with the body";
    // The ray ends at y = 0.5, above the ground but below the old box's top at 1.0, so only a
    // collider left behind could be hit.
    EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, -1, 0}, 9.5f, hit)) << "nothing left at the old place";
}

TEST_F(Bodies, CompoundBodyCollectsChildCollidersAtTheirPoses) {
    ground(0.0f);
    // A dumbbell: two child boxes 3 m apart under one body, none on the body's own object.
    SceneObject* root = world->createObject("Dumbbell");
    root->transform().setPosition({0, 3, 0});
    for (float x : {-1.5f, 1.5f}) {
        SceneObject* c = world->createObject(x < 0 ? "Left" : "Right");
        c->setParent(root, false);
        c->transform().setLocalPosition({x, 0, 0});
        c->addComponent<BoxCollider>()->size = {1, 1, 1};
    }
    // Added after the children, so the body has to gather colliders that already exist below it.
    // The root has none of its own.
    auto* rb = root->addComponent<RigidBody>();
    rb->mass = 10;
    seconds(3.0f);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.02f) << "rests on both child boxes";
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({1.5f, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Right");
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
    // The boxes cover x from -2 to -1 and from 1 to 2. The ray goes down between them and stops at
    // y = 0.1, above the ground, so it would hit only if the gap had been filled, for example by
    // one hull around both.
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 4.9f, hit)) << "no collider between the two";
}

TEST_F(Bodies, ChildColliderWithItsOwnBodyIsNotPartOfTheParent) {
    SceneObject* root = box("Root", {0, 5, 0}, {1, 1, 1}, 1.0f);
    root->getComponent<RigidBody>()->isKinematic = true;
    SceneObject* child = world->createObject("Loose");
    child->setParent(root, false);
    child->transform().setLocalPosition({3, 0, 0});
    child->addComponent<BoxCollider>();
    auto* crb = child->addComponent<RigidBody>();
    seconds(0.5f);
    // A collider belongs to the nearest body going up from its own object, here the child's own
    // and not the root's.
    EXPECT_EQ(child->getComponent<BoxCollider>()->attachedRigidbody(), crb);
    // The child drops about 1.2 m in half a second, from 5 to below 4, while the kinematic parent
    // stays where it is.
    EXPECT_LT(child->transform().position().y, 4.0f) << "the child body falls on its own";
    EXPECT_NEAR(root->transform().position().y, 5.0f, 1e-5f);
}

TEST_F(Bodies, CentreOfMassChangedAtRunTimeShiftsTheBody) {
    // A plank hinged to the world at its origin balances while its centre of mass is there; moved
    // 1 m along x at run time, gravity swings it down about the hinge.
    SceneObject* plank = box("Plank", {0, 5, 0}, {3, 0.2f, 0.5f}, 10.0f);
    auto* rb = plank->getComponent<RigidBody>();
    // No connectedBody is set, so the hinge pins the plank's origin to the world. The axis along z
    // lets it swing in the x-y plane.
    auto* hinge = plank->addComponent<HingeJoint>();
    hinge->axis = {0, 0, 1};
    seconds(1.0f);
    EXPECT_NEAR(plank->transform().eulerAngles().z, 0.0f, 0.5f);
    rb->centerOfMass = {1, 0, 0};
    step();
    // Moving the centre of mass changes the point the body turns and is weighed about, not the
    // object's pose; only worldCenterOfMass() moves, by 1 m.
    EXPECT_NEAR(plank->transform().position().x, 0.0f, 1e-3f) << "the object stays where it was";
    Vec3 com = rb->worldCenterOfMass();
    EXPECT_NEAR(com.x, 1.0f, 1e-3f);
    seconds(1.0f);
    // This point, 1 m along the plank, is where the centre of mass now is. With the origin held at
    // y = 5, falling below 4.5 means a swing of more than 30 degrees.
    Vec3 tip = plank->transform().transformPoint({1, 0, 0});
    EXPECT_LT(tip.y, 4.5f) << "the heavy end went down";
    EXPECT_NEAR(plank->transform().position().y, 5.0f, 0.02f) << "still on the hinge";
}

TEST_F(Bodies, RestingBodyFallsAsleepAndWakesOnRequest) {
    ground(0.0f);
    SceneObject* b = box("Box", {0, 0.6f, 0}, {1, 1, 1}, 5.0f);
    auto* rb = b->getComponent<RigidBody>();
    seconds(4.0f);
    EXPECT_TRUE(rb->isSleeping());
    rb->wakeUp();
    // Checked before any step: wakeUp() takes effect at once.
    EXPECT_FALSE(rb->isSleeping());
    rb->addForce({0, 0, 2000}, ForceMode::Impulse);
    step();
    EXPECT_FALSE(rb->isSleeping());
    // The impulse gives 2000 / 5 = 400 m/s, so the low bound only asks whether the woken body
    // reacts at all.
    EXPECT_GT(rb->velocity.z, 1.0f);
}

TEST_F(Bodies, DeactivatedObjectLeavesTheSimulationAndComesBack) {
    SceneObject* b = box("Box", {0, 10, 0}, {1, 1, 1}, 1.0f);
    seconds(0.2f);
    b->setActive(false);
    float y = b->transform().position().y;
    seconds(0.5f);
    EXPECT_EQ(b->transform().position().y, y);
    RaycastHit hit;
    // There is no ground in this test, so the ray can hit nothing but the box; a miss shows that
    // its collider left together with the body.
    EXPECT_FALSE(physics().raycast({0, 20, 0}, {0, -1, 0}, 30, hit));
    b->setActive(true);
    seconds(0.2f);
    EXPECT_LT(b->transform().position().y, y);
    EXPECT_TRUE(physics().raycast({0, 20, 0}, {0, -1, 0}, 30, hit));
}

TEST_F(Bodies, ColliderChangedAtRunTimeIsRebuilt) {
    ground(0.0f);
    SceneObject* b = box("Box", {0, 0.5f, 0}, {1, 1, 1}, 5.0f);
    seconds(1.0f);
    // A plain field write with no call to announce it, so the change has to be noticed during a
    // later step. At this height the taller box reaches 1 m into the ground and must be pushed up
    // until its centre is at 3 / 2 = 1.5.
    b->getComponent<BoxCollider>()->size = {1, 3, 1};
    seconds(2.0f);
    EXPECT_NEAR(b->transform().position().y, 1.5f, 0.03f);
}

TEST_F(Bodies, MeshCollidersFromDataAndPrimitives) {
    // A static triangle pair as the floor; a convex mesh cube on a body lands on it.
    SceneObject* floor = world->createObject("Floor");
    auto* mc = floor->addComponent<MeshCollider>();
    mc->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The two triangles share the edge 0-2 and form a 10 m square. The order matters: in both, the
    // edge to the second vertex crossed with the edge to the third points to +y, so the floor
    // faces the falling cube.
    mc->triangles = {0, 2, 1, 0, 3, 2};
    SceneObject* cube = world->createObject("Cube");
    cube->transform().setPosition({0, 2, 0});
    cube->addComponent<MeshCollider>()->primitive = "cube";
    cube->addComponent<RigidBody>()->mass = 3;
    seconds(2.0f);
    EXPECT_NEAR(cube->transform().position().y, 0.5f, 0.03f);
}

TEST_F(Bodies, BadMeshIsReportedAndCollidesWithNothing) {
    SceneObject* o = world->createObject("Broken");
    auto* mc = o->addComponent<MeshCollider>();
    mc->vertices = {{0, 0, 0}, {1, 0, 0}};
    // Only the indices 0 and 1 exist, so 5 is out of range. The step must log this, naming the
    // index, and leave the object without a shape.
    mc->triangles = {0, 1, 5};
    step();
    EXPECT_TRUE(Log::containsSince("triangle index 5"));
    RaycastHit hit;
    EXPECT_FALSE(physics().raycast({0.5f, 5, 0}, {0, -1, 0}, 10, hit));
}

/// A tumbling pile and a vehicle, hashed pose by pose.
std::vector<float> runPile() {
    // A world of its own for each call, so both runs start from the same empty state and share
    // nothing with the fixture's world.
    World w(WorldConfig{"."});
    auto& pw = w.service<PhysicsWorld>();
    (void)pw;
    SceneObject* g = w.createObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->size = {100, 1, 100};
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 12; ++i) {
        SceneObject* b = w.createObject("B");
        // Small shifts that repeat every 3 and every 2 boxes, and a different tilt for each, make
        // the stack topple, with many contacts whose order could affect the result. The lowest box
        // starts at y = 1.0, the last at 13.1.
        b->transform().setPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
        b->transform().setEulerAngles({7.0f * static_cast<float>(i), 13.0f * static_cast<float>(i), 0});
        b->addComponent<BoxCollider>();
        b->addComponent<RigidBody>()->mass = 1.0f + static_cast<float>(i);
        objs.push_back(b);
    }
    // Dropped from 0.3 m above its rest height and well to the side of the pile. Driving all
    // wheels and steering one brings the wheel code into the comparison as well.
    SceneObject* car = buildTestChassis(w, {6, testChassisRestHeight() + 0.3f, 0});
    for (auto* wh : car->getComponentsInChildren<WheelPhysics>()) wh->motorTorque = 200.0f;
    car->getComponentsInChildren<WheelPhysics>()[0]->steerAngle = 10.0f;
    objs.push_back(car);
    for (int i = 0; i < 200; ++i) w.tick(0.02f);
    std::vector<float> out;
    for (SceneObject* o : objs) {
        Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        // Seven floats for each object, in the order of creation: 12 boxes and the car give 91
        // values.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST_F(Bodies, SameRunTwiceGivesBitIdenticalPoses) {
    std::vector<float> a = runPile(), b = runPile();
    ASSERT_EQ(a.size(), b.size());
    // Compares the bytes, which is stricter than comparing floats: even 0 and -0 would count as
    // different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // a[1] is the y of the first box, which started at 1.0. Without this check, two runs in which
    // nothing was simulated would pass as identical.
    EXPECT_NE(a[1], 1.0f) << "the pile did move";
}

} // namespace
} // namespace sw::test
