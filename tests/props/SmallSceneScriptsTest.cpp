// The small scene scripts: flowing water, the point under the mouse, markers on left clicks and
// the renaming contact.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAudioTypes.h"
#include "src/GameTypes.h"
#include "src/props/SmallSceneScripts.h"
#include "tests/physics/PhysicsTestUtil.h"

namespace sw::test {
namespace {

class SmallScripts : public PhysicsFixture {
protected:
    void SetUp() override {
        registerGameTypes();
        registerRenderAudioTypes();
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        world->activateScene(std::make_unique<Scene>("Props", 9));
    }
    void TearDown() override {
        // The time scale is global and outlives a test, so the zero set by the water test is put
        // back to 1 here.
        Time::setTimeScale(1.0f);
        PhysicsFixture::TearDown();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }
    Camera* mainCamera(Vec3 at) {
        SceneObject* o = world->createObject("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(at);
        return o->addComponent<Camera>();
    }
};

TEST_F(SmallScripts, WaterFlowsAHundredAndOneStepsInThreeSecondsAndStandsStillAtTimeScaleZero) {
    SceneObject* pond = world->createObject("Water");
    auto* surface = pond->addComponent<Renderer>();
    auto* flow = pond->addComponent<WaterMovement>();
    flow->water = surface;
    // 180 frames of 1/60 s make 3 s, and 3 / 0.03 is 100 steps after the first. The tolerance of
    // 0.015 admits one step of 0.01 more or fewer, but not two.
    frames(180);
    // Once at the start, then every 0.03 s: about 101 calls of 0.01 each.
    EXPECT_NEAR(surface->material.textureOffset.x, 1.01f, 0.015f);
    EXPECT_EQ(surface->material.textureOffset.y, 0.0f);
    float before = surface->material.textureOffset.x;
    Time::setTimeScale(0.0f);
    frames(60);
    // The comparison is exact because not even one step may run at time scale zero, although 60
    // frames were ticked.
    EXPECT_EQ(surface->material.textureOffset.x, before);
}

TEST_F(SmallScripts, TheMousePointIsTheLastHitUnderTheCursor) {
    mainCamera({0, 0, -10});
    // The wall's centre is at z 5 and it is 1 deep, so the face the cursor's ray meets is at 5 -
    // 0.5 = 4.5.
    box("Wall", {0, 0, 5}, {4, 4, 1}, 0.0f);
    world->createObject("Mouse")->addComponent<mouse>();
    // mousepos is a static member, so it is cleared to keep a point left from elsewhere from
    // passing the checks.
    mouse::mousepos = {};
    Input& in = world->service<Input>();
    in.setMousePosition({640, 360}); // the screen's centre, straight at the wall
    frames(2);
    EXPECT_NEAR(mouse::mousepos.z, 4.5f, 1e-3f);
    EXPECT_NEAR(mouse::mousepos.x, 0.0f, 1e-3f);
    in.setMousePosition({0, 720}); // the top-left corner: past the wall, nothing within 1000 m
    frames(2);
    // A miss keeps the previous point instead of clearing it, so z is still the wall's 4.5.
    EXPECT_NEAR(mouse::mousepos.z, 4.5f, 1e-3f);
}

TEST_F(SmallScripts, OnlyALeftPressDropsAMarkerAtTheCursorsOwnPlaceOncePerPress) {
    SceneObject* dropper = world->createObject("Dropper");
    dropper->transform().setPosition({3, 1, 7});
    dropper->transform().setEulerAngles({0, 45, 0});
    dropper->addComponent<Cursors>()->PointofI = "RescuePoint";
    Input& in = world->service<Input>();
    // Counts markers by name among the scene's roots; the dropper is a root too but has another
    // name.
    auto copies = [&] {
        int n = 0;
        for (auto& o : world->activeScene()->roots())
            if (o->name() == "RescuePoint") ++n;
        return n;
    };
    // Each of the other two buttons goes through a full press and release, so a marker dropped on
    // either edge would be counted.
    for (int b : {1, 2}) {
        in.setMouseButton(b, true);
        frames(2);
        in.setMouseButton(b, false);
        frames(1);
    }
    EXPECT_EQ(copies(), 0);
    in.setMouseButton(0, true);
    frames(5); // held: one press
    // A frame with the button up separates the two presses; without it the second would look like
    // one long hold.
    in.setMouseButton(0, false);
    frames(1);
    in.setMouseButton(0, true);
    frames(1);
    in.setMouseButton(0, false);
    frames(1);
    ASSERT_EQ(copies(), 2);
    for (auto& o : world->activeScene()->roots())
        if (o->name() == "RescuePoint") {
            EXPECT_NEAR(Vec3::distance(o->transform().position(), {3, 1, 7}), 0.0f, 1e-4f);
            // The dropper is turned by 45 degrees but the marker stands at 0, so the position is
            // taken over and the rotation is not.
            EXPECT_NEAR(o->transform().eulerAngles().y, 0.0f, 1e-3f);
        }
}

TEST_F(SmallScripts, AContactRenamesThisObjectOkAndTheOtherY) {
    SceneObject* g = ground(0.0f);
    // The leading :: picks the global component, because a bare test would name the enclosing
    // namespace sw::test.
    g->addComponent<::test>();
    box("Crate", {0, 2, 0}, {1, 1, 1}, 5.0f);
    seconds(1.5f);
    EXPECT_EQ(g->name(), "ok");
    EXPECT_TRUE(world->find("y")) << "the crate that landed";
}

} // namespace
} // namespace sw::test
