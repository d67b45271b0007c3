// Contact-begin and trigger enter/stay/exit: counted once per pair, delivered to the collider's
// object and to its body's object, kept while a body sleeps inside.
#include "PhysicsTestUtil.h"

namespace sw::test {
namespace {

// Steps small worlds and reads what Recorder components counted, to pin down which trigger and
// contact callbacks arrive, where and how often. Each test builds its objects and attaches its
// recorders before the first step, so the totals cover the whole run. Triggers puts trigger
// volumes in the way of moving, sleeping, kinematic and compound bodies; the tests further down do
// the same for solid contacts. Expected counts rest on a step of 0.02 s, so two seconds are 100
// steps.
class Triggers : public PhysicsFixture {
protected:
    /// A static trigger box centred at `pos`.
    SceneObject* zone(Vec3 pos, Vec3 size, const char* name = "Zone") {
        // The object gets a collider and no RigidBody, which is what makes it static. Size is the
        // full extent: {4, 2, 4} centred at y = 1 reaches from y = 0 to 2.
        SceneObject* z = world->createObject(name);
        z->setTag("parking");
        z->transform().setPosition(pos);
        auto* bc = z->addComponent<BoxCollider>();
        bc->size = size;
        bc->isTrigger = true;
        return z;
    }
};

// The zone covers x from -2 to 2 and the puck is 1 m wide, so they overlap while its centre is
// between -2.5 and 2.5. At 6 m/s that takes about 0.8 s, or some 40 steps, well over the 5 stays
// asked for.
TEST_F(Triggers, SlidingBodyEntersStaysAndExitsOnce) {
    ground(0.0f);
    SceneObject* z = zone({0, 1, 0}, {4, 2, 4});
    auto* zr = z->addComponent<Recorder>();
    SceneObject* b = box("Puck", {-8, 0.5f, 0}, {1, 1, 1}, 10.0f);
    auto* br = b->addComponent<Recorder>();
    b->getComponent<BoxCollider>()->friction = 0.0f;
    step();
    b->getComponent<RigidBody>()->velocity = {6, 0, 0};
    seconds(4.0f);
    // Without this stop, a puck stuck short of the far side would show up only as a puzzling exit
    // count.
    ASSERT_GT(b->transform().position().x, 4.0f) << "passed through";
    for (Recorder* r : {zr, br}) {
        EXPECT_EQ(r->enters, 1);
        EXPECT_EQ(r->exits, 1);
        EXPECT_GT(r->stays, 5);
        // Totals alone would not reveal callbacks in the wrong order, hence the two counters for
        // stays outside the enter-exit span.
        EXPECT_EQ(r->staysBeforeEnter, 0);
        EXPECT_EQ(r->staysAfterExit, 0);
    }
    EXPECT_EQ(&zr->lastOther->gameObject(), b);
    EXPECT_EQ(&br->lastOther->gameObject(), z);
    EXPECT_EQ(zr->collisions, 0) << "triggers do not collide";
}

// The zone covers z from -3 to 3. The run starts at -15 and goes on to 12, so the rear of the
// truck is out as well before exits are counted.
TEST_F(Triggers, TruckDrivingThroughReportsToTheBodyObjectOnce) {
    terrain({{"resolution", 65}, {"size", {200, 20, 200}}, {"generator", {{"type", "flat"}, {"height", 0}}}});
    SceneObject* z = zone({0, 1, 0}, {6, 2, 6});
    auto* zr = z->addComponent<Recorder>();
    SceneObject* car = buildTestChassis(*world, {0, testChassisRestHeight() + 0.05f, -15});
    auto* cr = car->addComponent<Recorder>();
    auto wheels = car->getComponentsInChildren<WheelPhysics>();
    seconds(0.5f);
    for (auto* w : wheels) w->motorTorque = 600.0f;
    while (car->transform().position().z < 12.0f && world->time().time < 30.0) step();
    // The loop also gives up at 30 s of world time, so a truck that never arrives fails here and
    // cannot hang the run.
    ASSERT_GE(car->transform().position().z, 12.0f);
    EXPECT_EQ(zr->enters, 1);
    EXPECT_EQ(zr->exits, 1);
    EXPECT_EQ(cr->enters, 1);
    EXPECT_EQ(cr->exits, 1);
    EXPECT_GT(cr->stays, 0);
}

TEST_F(Triggers, SleepingBodyInsideKeepsStayingWithoutExit) {
    ground(0.0f);
    SceneObject* z = zone({0, 1, 0}, {4, 2, 4});
    auto* zr = z->addComponent<Recorder>();
    SceneObject* b = box("Crate", {0, 1.5f, 0}, {1, 1, 1}, 5.0f);
    auto* rb = b->getComponent<RigidBody>();
    seconds(5.0f);
    ASSERT_TRUE(rb->isSleeping());
    // The baseline is taken once the crate is asleep, so the 100 further stays all come from steps
    // in which it did not move.
    int stays = zr->stays;
    seconds(2.0f);
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_EQ(zr->enters, 1);
    EXPECT_EQ(zr->exits, 0);
    EXPECT_EQ(zr->stays, stays + 100) << "one stay per step while asleep";
    // Woken and pushed out, it leaves once.
    rb->addForce({0, 0, 120}, ForceMode::VelocityChange);
    seconds(1.0f);
    EXPECT_EQ(zr->exits, 1);
}

TEST_F(Triggers, KinematicBodyFiresTriggers) {
    SceneObject* z = zone({0, 0, 0}, {2, 2, 2});
    auto* zr = z->addComponent<Recorder>();
    SceneObject* k = box("Mover", {-5, 0, 0}, {1, 1, 1}, 1.0f);
    k->getComponent<RigidBody>()->isKinematic = true;
    // 50 moves of 0.2 m carry the mover from x = -5 to 5. It overlaps the zone between -1.5 and
    // 1.5, a stretch too long for one move to jump.
    for (int i = 0; i < 50; ++i) {
        k->transform().translate({0.2f, 0, 0});
        step();
    }
    EXPECT_EQ(zr->enters, 1);
    EXPECT_EQ(zr->exits, 1);
}

TEST_F(Triggers, TriggerOnABodyMeetsStaticGround) {
    // A bucket's trigger (child of a kinematic body) dipping into the ground, as digging does.
    SceneObject* g = ground(0.0f);
    g->setTag("terrain");
    SceneObject* arm = box("Arm", {0, 3, 0}, {1, 1, 1}, 10.0f);
    arm->getComponent<RigidBody>()->isKinematic = true;
    SceneObject* bucket = world->createObject("Bucket");
    bucket->setParent(arm, false);
    // The bucket's centre starts at y = 3 - 1.5 = 1.5 and its sphere ends at 1.1, clear of the
    // ground, so the first steps must give no enter.
    bucket->transform().setLocalPosition({0, -1.5f, 0});
    auto* bt = bucket->addComponent<SphereCollider>();
    bt->radius = 0.4f;
    bt->isTrigger = true;
    auto* br = bucket->addComponent<Recorder>();
    auto* ar = arm->addComponent<Recorder>();
    step(5);
    EXPECT_EQ(br->enters, 0);
    // The bucket has no RigidBody of its own; its collider has to find the arm's through the
    // parent.
    EXPECT_EQ(bt->attachedRigidbody(), arm->getComponent<RigidBody>());
    arm->transform().setPosition({0, 1.8f, 0}); // bucket centre at 0.3: inside the ground's top
    step(3);
    EXPECT_EQ(br->enters, 1);
    EXPECT_EQ(ar->enters, 1) << "the body's object hears its child's trigger too";
    EXPECT_EQ(br->lastOther->gameObject().tag(), "terrain");
    arm->transform().setPosition({0, 3, 0});
    step(3);
    EXPECT_EQ(br->exits, 1);
    EXPECT_EQ(br->collisions, 0) << "a trigger never collides with its own body";
}

TEST_F(Triggers, ColliderTurnedIntoTriggerLetsABodyFallThrough) {
    SceneObject* g = ground(0.0f);
    SceneObject* b = box("Box", {0, 0.5f, 0}, {1, 1, 1}, 5.0f);
    auto* br = b->addComponent<Recorder>();
    seconds(1.0f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    g->getComponent<BoxCollider>()->isTrigger = true;
    // The box may have fallen asleep in the first second, and a sleeping body would not start to
    // fall; the test does not count on the flag change to wake it.
    b->getComponent<RigidBody>()->wakeUp();
    seconds(1.0f);
    EXPECT_LT(b->transform().position().y, -1.0f);
    EXPECT_EQ(br->enters, 1);
    g->getComponent<BoxCollider>()->isTrigger = false;
    seconds(0.5f);
    // Exits are read only after the ground is solid again, so the count must be one whether the
    // pair ended by the box leaving or by the switch.
    EXPECT_EQ(br->exits, 1) << "a solid ground is no trigger";
}

// Switching the zone off drops the pair silently, so the crate, which never moved out, is met as
// new when the zone returns: two enters and no exit.
TEST_F(Triggers, DisabledTriggerSendsNoExit) {
    ground(0.0f);
    SceneObject* z = zone({0, 1, 0}, {4, 2, 4});
    auto* zr = z->addComponent<Recorder>();
    box("Crate", {0, 1.5f, 0}, {1, 1, 1}, 5.0f);
    seconds(0.5f);
    ASSERT_EQ(zr->enters, 1);
    z->setActive(false);
    seconds(0.5f);
    z->setActive(true);
    seconds(0.5f);
    EXPECT_EQ(zr->exits, 0);
    EXPECT_EQ(zr->enters, 2) << "re-enabled inside: a new enter";
}

// Adds nothing to the fixture; it gives the solid-contact tests a suite name of their own.
class Contacts : public PhysicsFixture {};

// The stone's underside falls 1.5 m, which gives about 5.4 m/s at normal gravity, so -3 leaves a
// margin. It then lies on the ground for the rest of the run, and that must not begin a second
// contact.
TEST_F(Contacts, LandingBeginsOneContactWithTheOtherObjectAndCollider) {
    SceneObject* g = ground(0.0f);
    auto* gr = g->addComponent<Recorder>();
    SceneObject* b = box("Stone", {0, 2, 0}, {1, 1, 1}, 5.0f);
    auto* br = b->addComponent<Recorder>();
    seconds(3.0f);
    EXPECT_EQ(br->collisions, 1);
    EXPECT_EQ(gr->collisions, 1);
    EXPECT_EQ(br->lastCollision.gameObject, g);
    EXPECT_EQ(br->lastCollision.collider, g->getComponent<BoxCollider>());
    EXPECT_EQ(gr->lastCollision.gameObject, b);
    EXPECT_NEAR(br->lastCollision.point.y, 0.0f, 0.05f);
    EXPECT_GT(br->lastCollision.normal.y, 0.9f) << "the normal points at the receiver";
    EXPECT_LT(br->lastCollision.relativeVelocity.y, -3.0f) << "it was falling onto the ground";
}

TEST_F(Contacts, CompoundChildContactReachesChildThenBody) {
    SceneObject* g = ground(0.0f);
    SceneObject* truck = world->createObject("Truck");
    truck->transform().setPosition({0, 3, 0});
    SceneObject* bed = world->createObject("Bed");
    bed->setParent(truck, false);
    bed->transform().setLocalPosition({0, -1, 0});
    bed->addComponent<BoxCollider>()->size = {2, 1, 2};
    // The body is added after the child's collider, so this also covers a collider that exists
    // before the body it belongs to.
    truck->addComponent<RigidBody>()->mass = 100;
    // Both instances append to one shared log, which shows the sequence of calls across objects;
    // separate counters could not.
    struct Order : Component {
        std::vector<std::string>* log = nullptr;
        void onCollisionEnter(const Collision&) override { log->push_back(gameObject().name()); }
    };
    std::vector<std::string> order;
    bed->addComponent<Order>()->log = &order;
    truck->addComponent<Order>()->log = &order;
    auto* gr = g->addComponent<Recorder>();
    seconds(2.0f);
    // Must stop the test on failure, because the next lines index the log. Exactly two entries
    // also means neither object was told twice.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "Bed");
    EXPECT_EQ(order[1], "Truck");
    EXPECT_EQ(gr->lastCollision.gameObject, truck) << "the other side names the body's object";
    EXPECT_EQ(gr->lastCollision.collider, bed->getComponent<BoxCollider>());
}

// The box reaches down to y = -0.1, so the two shapes do overlap and the zero is not for want of
// touching.
TEST_F(Contacts, StaticAgainstKinematicBeginsNoContact) {
    SceneObject* g = ground(0.0f);
    auto* gr = g->addComponent<Recorder>();
    SceneObject* k = box("K", {0, 0.4f, 0}, {1, 1, 1}, 1.0f);
    k->getComponent<RigidBody>()->isKinematic = true;
    seconds(0.5f);
    EXPECT_EQ(gr->collisions, 0);
}

} // namespace
} // namespace sw::test
