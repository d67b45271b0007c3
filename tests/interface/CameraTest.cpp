// Cameras: the three views and the view button, the vehicle switch, the orbit camera's input,
// limits and zoom, and the follow camera trailing its target.
#include <gtest/gtest.h>

#include "InterfaceTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "src/events/EventManager.h"
#include "src/vehicle/CameraControler.h"
#include "src/vehicle/CameraDefault.h"

using namespace sw;

namespace {

// Fixture for the camera tests. One camera object carries both the follow and the orbit behaviour,
// and the controller is wired to the two by hand, so a test can raise a switch event or press the
// view button without loading real scene data.
class Cameras : public ::testing::Test {
protected:
    void SetUp() override {
        iface::freshState("cam");
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        world->activateScene(std::make_unique<Scene>("Cam", 0));
        SceneObject* cam = world->createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        // Both behaviours move the same transform, so tests that check a position first disable
        // the one they don't want.
        follow = cam->addComponent<FollowCamera>();
        orbit = cam->addComponent<CameraDefault>();
        controler = world->createObject("CameraControler")->addComponent<CameraControler>();
        controler->cam = follow;
        controler->orbitCam = orbit;
        truck = makeVehicle("DumperTruck", {0, 0, 0});
    }
    // The raw pointers below are borrowed from the world and dangle once it is reset; SetUp
    // assigns them anew for the next test.
    void TearDown() override { world.reset(); }
    // Builds the hierarchy the controller looks for: a vehicle with a "campos" child holding the
    // camera mounts. Creation order matters, since the mounts are picked by child index: chase is
    // 0, close is 1.
    SceneObject* makeVehicle(const std::string& n, Vec3 at) {
        SceneObject* v = world->createObject(n);
        v->transform().setPosition(at);
        SceneObject* campos = world->createObject("campos");
        campos->setParent(v, false);
        for (const char* m : {"chase", "close"}) {
            SceneObject* mount = world->createObject(m);
            mount->setParent(campos, false);
        }
        return v;
    }
    // Works only for vehicles from makeVehicle, as neither the "campos" lookup nor the index is
    // checked.
    Transform* mount(SceneObject* v, int i) { return &v->findChild("campos")->child(i)->transform(); }
    // At the default step 60 frames are one simulated second, so the longer waits below amount to
    // 2 to 5 seconds.
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }

    std::unique_ptr<World> world;
    FollowCamera* follow = nullptr;
    CameraDefault* orbit = nullptr;
    CameraControler* controler = nullptr;
    SceneObject* truck = nullptr;
};

// No frame runs between the event and the checks: the switch has to take effect inside raise()
// itself.
TEST_F(Cameras, AVehicleSwitchAimsBothCamerasAtTheChaseMount) {
    EventManager::SwitchVehicleControlsEvent.raise(truck);
    EXPECT_EQ(follow->target.get(), mount(truck, 0));
    EXPECT_EQ(orbit->TargetLookAt.get(), mount(truck, 0));
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(orbit->enabled());
    EXPECT_TRUE(Log::containsSince("player name : DumperTruck"));
}

// Walks the button through more than a full cycle, then switches vehicles in the middle of the
// next one.
TEST_F(Cameras, TheViewButtonStepsCloseOrbitChase) {
    EventManager::SwitchVehicleControlsEvent.raise(truck);
    struct View {
        bool followOn;
        int mountIndex;
        float distance, height;
    };
    // One row per press. The second row is the orbit view: the follow camera is off and still
    // aimed at the close mount, yet its distance and height are already back at 10 and 5. The
    // fourth row equals the first, which proves that the cycle has three steps.
    const View expected[] = {{true, 1, 1.0f, 0.1f}, {false, 1, 10, 5}, {true, 0, 10, 5}, {true, 1, 1.0f, 0.1f}};
    for (const View& v : expected) {
        controler->ChangeCamera();
        EXPECT_EQ(follow->enabled(), v.followOn);
        EXPECT_EQ(orbit->enabled(), !v.followOn);
        EXPECT_EQ(follow->target.get(), mount(truck, v.mountIndex)); // the orbit view leaves it
        EXPECT_FLOAT_EQ(follow->distance, v.distance);
        EXPECT_FLOAT_EQ(follow->height, v.height);
    }
    // A switch shows the chase view but the button goes on from where it was (1 -> 2).
    SceneObject* other = makeVehicle("Excavator", {5, 0, 0});
    EventManager::SwitchVehicleControlsEvent.raise(other);
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(follow->target.get(), mount(other, 0));
    // The fourth press left the close view, so the fifth must give orbit. Had the vehicle switch
    // restarted the cycle, this press would show the close view again.
    controler->ChangeCamera();
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(controler->viewCount(), 2);
}

// Nothing else in the fixture sets the follow target, so a null target shows that the disabled
// controller ignored the event.
TEST_F(Cameras, DisabledItNoLongerFollowsSwitches) {
    controler->setEnabled(false);
    EventManager::SwitchVehicleControlsEvent.raise(truck);
    EXPECT_EQ(follow->target.get(), nullptr);
}

// Whole turns are removed before the limits apply: 370 becomes 10 and -730 becomes -10, both
// inside -40..80. The last two cases use limits too wide to matter and so show the wrapping alone:
// 1000 loses two turns and gives 280, while exactly 360 is left as it is.
TEST_F(Cameras, ClampAngleWrapsThenClamps) {
    struct Case {
        float in, lo, hi, out;
    };
    for (Case c : {Case{90, -40, 80, 80}, Case{-50, -40, 80, -40}, Case{370, -40, 80, 10}, Case{-730, -40, 80, -10},
                   Case{1000, -1000, 1000, 280}, Case{360, -1000, 1000, 360}})
        EXPECT_FLOAT_EQ(CameraDefault::ClampAngle(c.in, c.lo, c.hi), c.out) << c.in;
}

// Adds a target one unit above the origin and aims the orbit camera at it directly, without the
// controller. The follow camera is switched off so that it can't overwrite the position under
// test.
class Orbit : public Cameras {
protected:
    void SetUp() override {
        Cameras::SetUp();
        follow->setEnabled(false);
        target = world->createObject("Target");
        target->transform().setPosition({0, 1, 0});
        orbit->TargetLookAt = &target->transform();
    }
    SceneObject* target = nullptr;
};

// The start distance is held to 3..10 on a camera's first frame, so each case needs a new camera
// with Distance set before that frame. Reset must then bring back the clamped value, not the 7
// written afterwards: a given 25 comes back as 10.
TEST_F(Orbit, FirstFrameClampsTheDistanceAndResetRestoresIt) {
    for (auto [given, clamped] : std::vector<std::pair<float, float>>{{0, 3}, {25, 10}, {6, 6}}) {
        SceneObject* cam = world->createObject("Cam2");
        auto* o = cam->addComponent<CameraDefault>();
        o->Distance = given;
        frames(1);
        EXPECT_FLOAT_EQ(o->goalDistance(), clamped);
        EXPECT_FLOAT_EQ(o->pitch(), 10);
        o->Distance = 7;
        o->Reset();
        EXPECT_FLOAT_EQ(o->Distance, clamped);
        world->destroy(cam);
        frames(1);
    }
}

TEST_F(Orbit, PitchIsHeldToItsLimitsAndYawGrowsWithoutWrapping) {
    Input& in = Input::get();
    // The axis counts five degrees per unit with the sign turned round: -100 takes the pitch from
    // 10 to 510, held at 80. The opposite push goes from 80 to -420, held at -40.
    in.setVirtualAxis("Vertical2", -100); // pitch += 500 per frame
    frames(1);
    EXPECT_FLOAT_EQ(orbit->pitch(), 80);
    in.setVirtualAxis("Vertical2", 100);
    frames(1);
    EXPECT_FLOAT_EQ(orbit->pitch(), -40);
    in.setVirtualAxis("Vertical2", 0);
    in.setVirtualAxis("Horizontal2", 30); // 150 degrees a frame, not scaled by the frame time
    frames(3);
    EXPECT_FLOAT_EQ(orbit->yaw(), 450);
    // A single frame of half a second adds the same 150 degrees as a short one, taking 450 to 600.
    world->tick(0.5f);
    EXPECT_FLOAT_EQ(orbit->yaw(), 600);
    in.setVirtualAxis("Horizontal2", 0);
}

TEST_F(Orbit, ScrollZoomsOnlyPastTheDeadBandAndStaysInRange) {
    frames(1); // first frame: distance 3
    Input& in = Input::get();
    struct Case {
        float scroll, goal;
    };
    // The cases build on each other. A scroll of -0.2 adds 0.2 * 5 = 1 to the goal, so 3 becomes
    // 4; -10 would add 50 and stops at 10; +10 would take off 50 and stops at 3.
    for (Case c : {Case{0.01f, 3}, Case{-0.01f, 3}, Case{-0.2f, 4}, Case{-10, 10}, Case{10, 3}}) {
        in.setAxisOverride("Mouse ScrollWheel", c.scroll);
        frames(1);
        // The scroll must last one frame only, or the 120 settling frames below would go on
        // zooming.
        in.clearAxisOverride("Mouse ScrollWheel");
        EXPECT_FLOAT_EQ(orbit->goalDistance(), c.goal) << c.scroll;
        frames(120); // let the distance arrive
    }
}

TEST_F(Orbit, TheCameraSettlesBehindTheTargetAndLooksAtIt) {
    // Four seconds let the smoothed position come to rest before it is compared with the exact
    // orbit.
    frames(240);
    // yaw 0, pitch 10, distance 3: behind (-z) and above the target.
    Vec3 p = orbit->transform().position();
    float rad = 10 * mathf::Deg2Rad;
    EXPECT_NEAR(p.x, 0, 1e-3);
    // With the target at height 1 this is 1 + 3 * 0.174 = 1.52, and z below is -3 * 0.985 = -2.95.
    EXPECT_NEAR(p.y, 1 + 3 * std::sin(rad), 1e-3);
    EXPECT_NEAR(p.z, -3 * std::cos(rad), 1e-3);
    Vec3 f = orbit->transform().forward();
    Vec3 want = (target->transform().position() - p).normalized();
    EXPECT_NEAR(Vec3::distance(f, want), 0, 1e-3);
}

TEST_F(Orbit, WithoutATargetTheFrameIsSkipped) {
    orbit->TargetLookAt = nullptr;
    orbit->transform().setPosition({7, 7, 7});
    Input::get().setVirtualAxis("Horizontal2", 1);
    frames(5);
    Input::get().setVirtualAxis("Horizontal2", 0);
    EXPECT_EQ(orbit->transform().position(), (Vec3{7, 7, 7}));
    // Input is skipped along with the movement: five frames at one unit would otherwise have
    // turned the yaw by 25 degrees.
    EXPECT_FLOAT_EQ(orbit->yaw(), 0);
}

TEST_F(Cameras, TheFollowCameraTrailsBehindAndAboveItsTarget) {
    orbit->setEnabled(false);
    follow->target = &truck->transform();
    truck->transform().setEulerAngles({0, 90, 0}); // facing +x
    // Turned towards +x, the truck has its rear at -x, so the camera belongs at x = -10 and 5 up.
    // Five seconds give the eased turn and height time to arrive.
    frames(300);
    Vec3 p = follow->transform().position();
    EXPECT_NEAR(p.x, -10, 0.05);
    EXPECT_NEAR(p.y, 5, 0.05);
    EXPECT_NEAR(p.z, 0, 0.05);
    truck->transform().setPosition({0, 0, 50});
    frames(1);
    EXPECT_NEAR(follow->transform().position().z, 50, 0.05); // distance is kept at once
}

TEST_F(Cameras, ScreenCentreRayRunsAlongTheCamerasForward) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->transform().setPosition({0, 2, -5});
    // The middle of the 1280x720 screen. The camera is not rotated, so forward is +z.
    Ray r = cam->screenPointToRay({640, 360});
    EXPECT_NEAR(Vec3::distance(r.direction, Vec3{0, 0, 1}), 0, 1e-5);
    Ray right = cam->screenPointToRay({1280, 360});
    float half = std::atan2(right.direction.x, right.direction.z) * mathf::Rad2Deg;
    // With a vertical half-angle of 30 degrees at 16:9, the horizontal one is atan(0.577 * 1.78),
    // about 45.7 degrees.
    EXPECT_GT(half, 30.0f); // horizontal half-angle exceeds the vertical 30 on a wide screen
    // Round trip: a point ten units along the right-edge ray must project back onto the pixel the
    // ray came from.
    Vec3 back = cam->worldToScreenPoint(r.origin + right.direction * 10);
    EXPECT_NEAR(back.x, 1280, 1e-2);
    EXPECT_NEAR(back.y, 360, 1e-2);
}

} // namespace
