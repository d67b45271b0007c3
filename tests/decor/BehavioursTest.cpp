// Turning and facing: the spin about the object's own axes at its rate, the look-at turns toward
// a target and toward the main camera (upright), and the scrolling texture.
#include <cmath>

#include "DecorTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "src/decor/LookAtBehaviour.h"
#include "src/decor/LookAtCameraBehaviour.h"
#include "src/decor/RotateBehaviour.h"
#include "src/decor/ScrollBehaviour.h"

using namespace sw;
using namespace decortest;

namespace {

using Behaviours = Fixture;

void expectDir(Vec3 got, Vec3 want, const char* what) { expectNear(got, want.normalized(), 1e-3f, what); }

} // namespace

TEST_F(Behaviours, RotationIsAboutTheObjectsOwnAxesAtItsRatePerSecond) {
    struct Case {
        Vec3 start;  // Euler angles of the object
        Vec3 amount; // degrees per second
        float dt;
        int frames;
        Vec3 forward; // where the object's forward points after
    } cases[] = {
        {{0, 0, 0}, {0, 90, 0}, 1.0f / 60, 60, {1, 0, 0}}, // a quarter turn clockwise seen from above
        {{0, 0, 0}, {0, 90, 0}, 1.0f / 20, 20, {1, 0, 0}}, // the same at another frame rate
        {{0, 0, 0}, {0, -45, 0}, 1.0f / 60, 120, {-1, 0, 0}},
        // Rolled onto its side, its own up is world x: a turn about it tips forward onto the
        // vertical (about world up it would stay level).
        {{0, 0, 90}, {0, 90, 0}, 1.0f / 60, 60, Quat::euler(0, 0, 90) * Vec3{1, 0, 0}},
    };
    for (const Case& c : cases) {
        SceneObject* o = world->createObject("Beacon");
        o->transform().setLocalEulerAngles(c.start);
        o->addComponent<RotateBehaviour>()->RotationAmount = c.amount;
        frames(c.frames, c.dt);
        expectDir(o->transform().forward(), c.forward, "forward");
        world->destroy(o);
        frames(1, 0.0f);
    }
}

TEST_F(Behaviours, LookAtTurnsToTheTargetWithWorldUpAndHoldsWithoutOne) {
    SceneObject* o = world->createObject("Head");
    o->transform().setPosition({1, 2, 3});
    SceneObject* t = world->createObject("Truck");
    auto* look = o->addComponent<LookAtBehaviour>();
    look->Target = &t->transform();
    struct Case {
        Vec3 target;
    } cases[] = {{{11, 2, 3}}, {{1, 2, -7}}, {{1, 12, 13}}, {{-4, -3, 3}}};
    for (const Case& c : cases) {
        t->transform().setPosition(c.target);
        frames(1);
        expectDir(o->transform().forward(), c.target - Vec3{1, 2, 3}, "facing the target");
        EXPECT_NEAR(o->transform().right().y, 0.0f, 1e-4f) << "no roll: right stays level";
        EXPECT_GT(o->transform().up().y, 0.0f);
    }
    // A target that goes away leaves the object facing where it last looked.
    Quat before = o->transform().rotation();
    world->destroy(t);
    frames(2);
    EXPECT_EQ(o->transform().rotation(), before);
}

TEST_F(Behaviours, LookAtCameraTurnsOnlyAboutTheVerticalAndWaitsForACamera) {
    SceneObject* sign = world->createObject("Sign");
    sign->transform().setPosition({0, 2, 0});
    sign->transform().setEulerAngles({0, 30, 0});
    sign->addComponent<LookAtCameraBehaviour>();
    frames(2);
    // No main camera: nothing happens.
    expectDir(sign->transform().forward(), Quat::euler(0, 30, 0) * Vec3::forward(), "without a camera");

    SceneObject* cam = world->createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    struct Case {
        Vec3 camera;
        Vec3 facing;
    } cases[] = {{{10, 50, 0}, {1, 0, 0}}, {{0, -3, -8}, {0, 0, -1}}, {{-5, 2, 5}, {-1, 0, 1}}};
    for (const Case& c : cases) {
        cam->transform().setPosition(c.camera);
        frames(1);
        expectDir(sign->transform().forward(), c.facing, "toward the camera, level");
        expectDir(sign->transform().up(), {0, 1, 0}, "upright");
    }
}

TEST_F(Behaviours, ScrollMovesOneTextureWidthASecondAndOnlyWritesWhileTheRendererIsOn) {
    SceneObject* belt = world->createObject("Belt");
    auto* r = belt->addComponent<Renderer>();
    r->material.texture = "belt";
    auto* s = belt->addComponent<ScrollBehaviour>();
    frames(60);
    EXPECT_NEAR(r->material.textureOffset.x, 1.0f, 1e-4f);
    EXPECT_NEAR(r->material.textureOffset.y, 0.0f, 1e-6f);
    frames(90); // no wrap at one width
    EXPECT_NEAR(r->material.textureOffset.x, 2.5f, 1e-3f);

    r->setEnabled(false);
    frames(30);
    EXPECT_NEAR(r->material.textureOffset.x, 2.5f, 1e-3f) << "written while the renderer is off";
    EXPECT_NEAR(s->offset().x, 3.0f, 1e-3f) << "the offset keeps counting while the renderer is off";
    r->setEnabled(true);
    frames(1);
    EXPECT_NEAR(r->material.textureOffset.x, 3.0f + 1.0f / 60, 1e-3f);

    // Time stopped by a dialog stops the belt.
    Time::setTimeScale(0.0f);
    frames(30);
    EXPECT_NEAR(r->material.textureOffset.x, 3.0f + 1.0f / 60, 1e-3f);
}

TEST_F(Behaviours, ScrollWritesAfterTheFramesOtherWork) {
    // Something else setting the offset during the frame is overwritten the same frame.
    class Other : public Component {
    public:
        void update() override { getComponent<Renderer>()->material.textureOffset = {9, 9}; }
    };
    SceneObject* belt = world->createObject("Belt");
    auto* r = belt->addComponent<Renderer>();
    auto* s = belt->addComponent<ScrollBehaviour>();
    s->uvAnimationRate = {0.0f, -0.5f};
    belt->addComponent<Other>();
    frames(30);
    EXPECT_NEAR(r->material.textureOffset.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r->material.textureOffset.y, -0.25f, 1e-4f);
}
