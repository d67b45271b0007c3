// A box resting on a kinematic body away from the body's origin stays on top: the kinematic
// body has no inverse inertia, so contact impulses cannot turn it and let the box sink.
#include "tests/excavator/ExcavatorTestUtil.h"
#include "tests/TestNames.h"

namespace sw::test {
namespace {

class KinematicRest : public ExcavatorFixture, public ::testing::WithParamInterface<float> {};

TEST_P(KinematicRest, BoxRestsOnTopWhereverItLands) {
    SceneObject* g = world->createObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->size = {100, 1, 100};
    SceneObject* k = world->createObject("Kinematic");
    auto* rb = k->addComponent<RigidBody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    SceneObject* c = world->createObject("Deck");
    c->setParent(k, false);
    c->transform().setLocalPosition({0, 1, 0});
    c->addComponent<BoxCollider>()->size = {2, 1, 4.2f};
    frames(2);
    SceneObject* s = world->createObject("Stone");
    s->transform().setPosition({0, 2.0f, GetParam()});
    s->addComponent<RigidBody>()->mass = 150;
    s->addComponent<BoxCollider>()->size = {0.7f, 0.6f, 0.7f};
    frames(120);
    EXPECT_NEAR(s->transform().position().y, 1.8f, 0.02f) << "deck top 1.5 plus half the box";
    EXPECT_NEAR(rb->angularVelocity.y, 0.0f, 1e-6f);
}
INSTANTIATE_TEST_SUITE_P(Offsets, KinematicRest, ::testing::Values(0.0f, 0.6f, 1.5f),
                         [](const auto& p) { return sw::test::caseName("offset", p.param); });

} // namespace
} // namespace sw::test
