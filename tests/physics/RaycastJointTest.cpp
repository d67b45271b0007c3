// Ray casts (closest hit, filters, layers) and the joints a trailer hangs on.
#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/physics/Joint.h"

namespace sw::test {
namespace {

// These tests mostly cast straight down at a stack of objects whose heights are known, so the
// object that is hit shows which ones the filter skipped. Several cast without any step first, so
// a query has to see objects made since the last tick.
class Rays : public PhysicsFixture {};

TEST_F(Rays, ClosestHitGivesPointNormalDistanceAndCollider) {
    ground(0.0f);
    SceneObject* b = world->createObject("Block");
    b->transform().setPosition({0, 2, 0});
    b->addComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -3, 0}, 100, hit)) << "the direction need not be unit length";
    EXPECT_EQ(&hit.collider->gameObject(), b);
    // The block is 1 m high and centred at y = 2, so its top is at 2.5 and the ray from y = 10
    // travels 7.5 m. The distance is in metres even though the direction given has length 3.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The block has a collider but no rigid body, so the hit has a collider and a transform but a
    // null rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform(), &b->transform());
    EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, -1, 0}, 7.0f, hit)) << "beyond the maximum distance";
    EXPECT_FALSE(physics().raycast({0, 10, 0}, {0, 0, 0}, 10.0f, hit)) << "no direction, no hit";
}

// From the top down the ray meets the layer 5 box at y = 6, the trigger at 4, the body at 2 and
// the ground at 0. Each cast should return the first of these that its filter lets through.
TEST_F(Rays, FiltersSkipTriggersIgnoredBodiesAndMaskedLayers) {
    ground(0.0f);
    SceneObject* trig = world->createObject("Trig");
    trig->transform().setPosition({0, 4, 0});
    trig->addComponent<BoxCollider>()->isTrigger = true;
    SceneObject* body = box("Body", {0, 2, 0}, {1, 1, 1}, 1.0f);
    body->getComponent<RigidBody>()->isKinematic = true;
    SceneObject* layered = world->createObject("Layered");
    layered->transform().setPosition({0, 6, 0});
    layered->addComponent<BoxCollider>()->layer = 5;
    RaycastHit hit;
    RaycastFilter f;
    // A set bit means the layer can be hit; this clears bit 5 and leaves the others set.
    f.layerMask = ~(1u << 5);
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 100, hit, f));
    EXPECT_EQ(&hit.collider->gameObject(), body) << "trigger and layer 5 skipped";
    // The mask still hides layer 5, so the trigger is now the highest object left.
    f.hitTriggers = true;
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 100, hit, f));
    EXPECT_EQ(&hit.collider->gameObject(), trig);
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 100, hit, uint32_t{1}));
    EXPECT_EQ(&hit.collider->gameObject(), body) << "mask with layer 0 only";
    // Starting at y = 3 puts the ray below the layered box and the trigger, so with the body
    // ignored only the ground remains.
    ASSERT_TRUE(physics().raycast({0, 3, 0}, {0, -1, 0}, 100, hit, body->getComponent<RigidBody>()));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
}

// A machine whose tool is a kinematic body of its own under the machine's root: a ray from the
// tool must pass through both the machine and the tool to reach the ground.
TEST_F(Rays, IgnoreUnderSkipsAWholeHierarchyWhateverBodyHoldsItsColliders) {
    // World heights add up along the hierarchy: machine 3, arm 3 + 2 = 5, tool 5 + 1.5 = 6.5, wall
    // 6.5 + 1.2 = 7.7. The other body lies below them all at 0.5, just above the ground.
    ground(0.0f);
    SceneObject* machine = box("Machine", {0, 3, 0}, {2, 1, 2}, 500.0f);
    machine->getComponent<RigidBody>()->isKinematic = true;
    SceneObject* arm = world->createObject("Arm");
    arm->setParent(machine);
    arm->transform().setLocalPosition({0, 2, 0});
    arm->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f}; // held by the machine's body
    SceneObject* tool = world->createObject("Tool");
    tool->setParent(arm);
    tool->transform().setLocalPosition({0, 1.5f, 0});
    tool->addComponent<RigidBody>()->isKinematic = true;
    SceneObject* wall = world->createObject("Wall");
    wall->setParent(tool);
    wall->transform().setLocalPosition({0, 1.2f, 0});
    wall->addComponent<BoxCollider>()->size = {1, 0.2f, 1}; // held by the tool's own body
    SceneObject* other = box("Other", {0, 0.5f, 0}, {1, 0.2f, 1}, 1.0f);
    other->getComponent<RigidBody>()->isKinematic = true;
    step();

    RaycastHit hit;
    RaycastFilter f;
    // This drops the colliders of the machine and the arm, which share one body. The wall belongs
    // to the tool's body and is still in the way.
    f.ignoreBody = machine->getComponent<RigidBody>();
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 100, hit, f));
    EXPECT_EQ(&hit.collider->gameObject(), wall) << "ignoring the machine's body leaves the tool's walls";
    f.ignoreUnder = machine;
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 100, hit, f));
    EXPECT_EQ(&hit.collider->gameObject(), other) << "the whole machine skipped, other bodies not";
    f.ignoreUnder = tool;
    // Has to be cleared here: the arm is held by the machine's body, so with the body still
    // ignored the ray would pass the arm as well and reach the other body.
    f.ignoreBody = nullptr;
    ASSERT_TRUE(physics().raycast({0, 10, 0}, {0, -1, 0}, 100, hit, f));
    EXPECT_EQ(&hit.collider->gameObject(), arm) << "only the tool and below skipped";
}

TEST_F(Rays, RayInTheSameFrameSeesAnObjectPlacedByGameCode) {
    ground(0.0f);
    step();
    SceneObject* b = world->createObject("Late");
    b->addComponent<BoxCollider>();
    b->transform().setPosition({20, 1, 0});
    RaycastHit hit;
    // No step runs between placing the block and casting. The ground reaches x = 100, so a cast
    // that missed the new pose would still hit something, and the check on the object below tells
    // the two apart.
    ASSERT_TRUE(physics().raycast({20, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(&hit.collider->gameObject(), b);
}

class Joints : public PhysicsFixture {};

TEST_F(Joints, HingedTrailerFollowsItsTractorWithinACentimetre) {
    ground(0.0f);
    SceneObject* tractor = box("Tractor", {0, 0.6f, 0}, {2, 1, 3}, 1500.0f);
    tractor->getComponent<BoxCollider>()->friction = 0.0f;
    SceneObject* trailer = box("Trailer", {0, 0.6f, -3.6f}, {2, 1, 3}, 800.0f);
    trailer->getComponent<BoxCollider>()->friction = 0.1f;
    auto* hinge = trailer->addComponent<HingeJoint>();
    hinge->connectedBody = tractor->getComponent<RigidBody>();
    // In the trailer's space. With the trailer at z = -3.6 the hitch is at -3.6 + 1.8 = -1.8,
    // which is the point (0, 0, -1.8) of the tractor compared in the loop.
    hinge->anchor = {0, 0, 1.8f};
    hinge->axis = {0, 1, 0};
    // Both boxes start 0.1 m above their resting height; they land before the pull begins.
    seconds(0.5f);
    EXPECT_TRUE(hinge->isActive());
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
        // The run lasts 150 * 0.02 = 3 s. It pulls straight ahead first, then also sideways from i
        // = 76 on, so the hitch is loaded in a turn too. The gap is measured after each step, as a
        // check at the end alone would miss a brief stretch.
        tractor->getComponent<RigidBody>()->addForce({i > 75 ? 3000.0f : 0.0f, 0, 9000.0f});
        step();
        Vec3 a = trailer->transform().transformPoint(hinge->anchor);
        Vec3 b = tractor->transform().transformPoint({0, 0, -1.8f});
        worst = std::max(worst, Vec3::distance(a, b));
    }
    EXPECT_LT(worst, 0.01f);
    EXPECT_GT(trailer->transform().position().z, 2.0f) << "towed forward";
    EXPECT_GT(std::fabs(hinge->angle()), 1.0f) << "it swings about the hitch";
    EXPECT_EQ(hinge->connectedBody->gameObject().name(), "Tractor");
}

TEST_F(Joints, FixedJointKeepsTheRelativePose) {
    SceneObject* a = box("A", {0, 5, 0}, {1, 1, 1}, 5.0f);
    a->getComponent<RigidBody>()->isKinematic = true;
    SceneObject* b = box("B", {1.5f, 5, 0}, {1, 1, 1}, 5.0f);
    // There is no ground: without the joint, B would drop several metres in the second that
    // follows.
    b->addComponent<FixedJoint>()->connectedBody = a->getComponent<RigidBody>();
    seconds(1.0f);
    EXPECT_NEAR(b->transform().position().y, 5.0f, 0.02f) << "held up by the fixed joint";
    EXPECT_NEAR(b->transform().position().x, 1.5f, 0.02f);
}

TEST_F(Joints, JointToAMissingBodyWaitsAndDisabledJointReleases) {
    SceneObject* a = box("A", {0, 5, 0}, {1, 1, 1}, 5.0f);
    a->getComponent<RigidBody>()->isKinematic = true;
    SceneObject* b = box("B", {0, 3.5f, 0}, {1, 1, 1}, 5.0f);
    auto* j = b->addComponent<FixedJoint>();
    j->connectedBody = a->getComponent<RigidBody>();
    // Done before the first step, so connectedBody is set but its body is not in the simulation.
    // The joint must wait without holding B, which falls about 0.2 m in 0.2 s, from 3.5 to below
    // 3.4.
    a->setActive(false);
    seconds(0.2f);
    EXPECT_FALSE(j->isActive());
    EXPECT_LT(b->transform().position().y, 3.4f);
    j->setEnabled(false);
    EXPECT_FALSE(j->isActive());
}

} // namespace
} // namespace sw::test
