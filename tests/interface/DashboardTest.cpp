// The dashboard: needle angle from the smoothed rpm, speed in both units (halves to even), gear
// labels, the axle buttons and their switch rule, and its blindness to a camera-mount target.
#include <gtest/gtest.h>

#include "InterfaceTestUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/vehicle/CameraDefault.h"
#include "src/vehicle/CarController.h"
#include "src/vehicle/GUIController.h"
#include "tests/TestNames.h"

using namespace sw;

namespace {

// Fixture with one two-axle truck, an orbit camera aimed at it and a dashboard wired to plain text
// objects. The dashboard finds its vehicle through the camera's target, so a test changes vehicles
// by moving that target.
class Dashboard : public ::testing::Test {
protected:
    void SetUp() override {
        iface::freshState("dash");
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        world->activateScene(std::make_unique<Scene>("Dash", 0));
        truck = world->createObject("Truck");
        car = truck->addComponent<CarController>();
        car->setEnabled(false); // the test sets what the driving model would measure
        // Only the first axle is driven at the start; the button and switch-rule tests depend on
        // this.
        car->axleInfos.resize(2);
        car->axleInfos[0].motor = true;
        car->axleInfos[1].motor = false;
        SceneObject* mount = world->createObject("campos");
        mount->setParent(truck, false);
        SceneObject* cam = world->createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        orbit = cam->addComponent<CameraDefault>();
        orbit->TargetLookAt = &truck->transform();
        SceneObject* canvas = world->createObject("Canvas");
        canvas->addComponent<Canvas>();
        auto text = [&](const char* n) {
            SceneObject* o = world->createObject(n);
            o->setParent(canvas, false);
            return o->addComponent<Text>();
        };
        SceneObject* needle = world->createObject("rpmNeedle");
        needle->setParent(canvas, false);
        SceneObject* dash = world->createObject("Dashboard");
        gui = dash->addComponent<GUIController>();
        gui->rpmNeedle = needle;
        gui->unitUI = text("unitUI");
        gui->speedUI = text("speedUI");
        gui->gearUI = text("gearUI");
        gui->canvas = canvas;
        gui->transaxleButtonTemplate = "AxleButton";
    }
    void TearDown() override { world.reset(); }
    // The default step of 0.2 s is long on purpose: the needle covers 6 * 0.2 = 1.2 of the way,
    // limited to all of it, so a single frame reaches the target rpm.
    void frames(int n, float dt = 0.2f) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }
    // Euler angles are read back in 0..360, so a needle at -45 degrees reads 315.
    float needle() const { return gui->rpmNeedle->transform().eulerAngles().z; }
    // An entry whose button has been destroyed gives "(gone)", so a comparison fails with a
    // readable message instead of a crash.
    std::string label(int axle) const {
        SceneObject* b = gui->transaxleButtons.at(static_cast<size_t>(axle)).get();
        return b ? b->getComponentInChildren<Text>(true)->text : "(gone)";
    }

    std::unique_ptr<World> world;
    SceneObject* truck = nullptr;
    CarController* car = nullptr;
    CameraDefault* orbit = nullptr;
    GUIController* gui = nullptr;
};

// The needle turns back 27 degrees per 1000 rpm from 225: 5000 gives 225 - 135 = 90, and 10000
// gives -45, read as 315. At 12000 it is -99, read as 261, so the sweep doesn't stop at 10000.
TEST_F(Dashboard, TheNeedleSweepsFrom225ClockwiseWithTheRpm) {
    struct Case {
        float rpm, angle;
    };
    for (Case c : {Case{0, 225}, Case{5000, 90}, Case{10000, 315}, Case{2500, 157.5f}, Case{12000, 261}}) {
        car->engine.currentRpm = c.rpm;
        frames(1); // a frame longer than 1/6 s jumps to the target
        EXPECT_NEAR(needle(), c.angle, 1e-2) << c.rpm;
    }
}

TEST_F(Dashboard, TheNeedleGlidesAtSixPerSecond) {
    frames(1);
    car->engine.currentRpm = 6000;
    // 6 * 0.1 = 0.6 of the gap from 0 to 6000 is closed in this frame, which gives 3600.
    world->tick(0.1f);
    EXPECT_NEAR(gui->smoothedRpm(), 3600.0f, 1e-2); // 60 % of the way
}

// One row: the car's speed, the unit setting, and the two texts expected on the dashboard.
struct SpeedCase {
    float unitsPerSecond;
    bool metric;
    const char* shown;
    const char* unit;
};
class DashboardSpeed : public Dashboard, public ::testing::WithParamInterface<SpeedCase> {};
// 10 units give 30 km/h, or about 18.6 mph, shown as 19. The metric cases 2.5 and 0.5 give 7.5 and
// 1.5, halves whose even neighbours are 8 and 2.
TEST_P(DashboardSpeed, ShowsThreeTimesTheSpeedRoundedHalfToEven) {
    const SpeedCase& c = GetParam();
    gui->isMetric = c.metric;
    car->speed = c.unitsPerSecond;
    frames(2); // the texts show what the previous frame computed
    EXPECT_EQ(gui->speedUI->text, c.shown);
    EXPECT_EQ(gui->unitUI->text, c.unit);
}
INSTANTIATE_TEST_SUITE_P(Cases, DashboardSpeed,
                         ::testing::Values(SpeedCase{10, true, "30", "km/h"}, SpeedCase{10, false, "19", "mph"},
                                           SpeedCase{2.5f, true, "8", "km/h"}, SpeedCase{0.5f, true, "2", "km/h"}, SpeedCase{0, false, "0", "mph"}),
                         [](const auto& p) { return sw::test::caseName(p.param.unitsPerSecond, p.param.metric ? "kmh" : "mph"); });

TEST_F(Dashboard, SpeedRoundsHalvesToEven) {
    // Calls SetSpeed directly with the value to be shown, without the factor of three. 0.5 and 2.5
    // are the telling cases: rounding halves up would give 1 and 3.
    for (auto [value, shown] : std::vector<std::pair<float, int>>{{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {7.5f, 8}, {7.4f, 7}}) {
        gui->SetSpeed(value);
        EXPECT_EQ(gui->shownSpeed(), shown) << value;
    }
}

TEST_F(Dashboard, GearLabels) {
    struct Case {
        int gear;
        const char* text;
    };
    // Gear 0 is reverse and 1 is neutral, so forward gears are shown one lower: 6 reads "5". 21
    // and 22 show that high gears follow the same rule, while a negative gear is printed
    // unchanged.
    for (Case c : {Case{0, "R"}, Case{1, "N"}, Case{2, "1"}, Case{6, "5"}, Case{21, "20"}, Case{22, "21"}, Case{-1, "-1"}}) {
        car->transmission.gear = c.gear;
        frames(2);
        EXPECT_EQ(gui->gearUI->text, c.text) << c.gear;
    }
}

TEST_F(Dashboard, OneButtonPerAxleLabelledByItsFlag) {
    frames(1);
    ASSERT_EQ(gui->transaxleButtons.size(), 2u);
    EXPECT_EQ(label(0), "Axle 1 [powered]");
    EXPECT_EQ(label(1), "Axle 2 [passive]");
    Vec3 p0 = gui->transaxleButtons[0]->transform().position(), p1 = gui->transaxleButtons[1]->transform().position();
    EXPECT_NEAR(p0.x, 100, 1e-3);
    // Heights count from the bottom of the 720 pixel screen: the first button is 200 below the top
    // and each further one 50 lower.
    EXPECT_NEAR(p0.y, 720 - 200, 1e-3);
    EXPECT_NEAR(p1.y, 720 - 250, 1e-3);
}

// Follows the motor flags through the switch rule: an axle may be freed only while another one is
// driven, and a passive axle can always be driven. The order of the calls matters, as each starts
// from the state the last one left.
TEST_F(Dashboard, TheLastDrivenAxleStaysDriven) {
    frames(1);
    gui->transaxleButtons[0]->getComponent<Button>()->click(); // the only driven axle
    EXPECT_TRUE(car->axleInfos[0].motor);
    EXPECT_EQ(label(0), "Axle 1 [powered]");
    gui->ToggleAxle(1); // free -> driven
    EXPECT_TRUE(car->axleInfos[1].motor);
    gui->ToggleAxle(0); // two driven: may be freed
    EXPECT_FALSE(car->axleInfos[0].motor);
    EXPECT_EQ(label(0), "Axle 1 [passive]");
    // Axle 2 is now the only driven one, so the same refusal applies to it as to axle 1 before.
    gui->ToggleAxle(1);
    EXPECT_TRUE(car->axleInfos[1].motor);
    car->axleInfos[1].motor = false; // none driven: a button drives its axle
    gui->ToggleAxle(0);
    EXPECT_TRUE(car->axleInfos[0].motor);
    // An index past the last axle must simply be ignored; the test passes by getting through this
    // call.
    gui->ToggleAxle(7); // no such axle
}

TEST_F(Dashboard, AbsAndAwdFlipWhateverTheArgument) {
    frames(1);
    gui->ToggleAbs(true);
    EXPECT_FALSE(car->abs);
    // The same argument a second time gives the opposite result, so the value passed in plays no
    // part.
    gui->ToggleAbs(true);
    EXPECT_TRUE(car->abs);
    gui->ToggleAwd(false);
    EXPECT_FALSE(car->awd);
}

TEST_F(Dashboard, ANewTargetRebuildsTheButtonsForItsAxles) {
    frames(1);
    SceneObject* other = world->createObject("Other");
    CarController* c2 = other->addComponent<CarController>();
    c2->setEnabled(false);
    c2->axleInfos.resize(3);
    // The driven axle is the last one here, unlike on the truck, so the labels below can only be
    // right if they were read from the new vehicle.
    c2->axleInfos[0].motor = c2->axleInfos[1].motor = false;
    c2->axleInfos[2].motor = true;
    orbit->TargetLookAt = &other->transform();
    frames(2);
    // Three and not five: the truck's two buttons are replaced, not added to.
    ASSERT_EQ(gui->transaxleButtons.size(), 3u);
    EXPECT_EQ(label(2), "Axle 3 [powered]");
    EXPECT_EQ(label(0), "Axle 1 [passive]");
}

// The cameras aim at mounts inside the machine: the dashboard shows the machine carrying the mount.
TEST_F(Dashboard, ACameraMountTargetShowsTheVehicleThatCarriesIt) {
    // The mount has no CarController of its own, so the dashboard has to look up through its
    // parents to the truck. Speed 20 then shows as 60 and gear 3 as "2".
    orbit->TargetLookAt = &truck->findChild("campos")->transform();
    car->speed = 20;
    car->transmission.gear = 3;
    frames(3);
    EXPECT_EQ(gui->speedUI->text, "60");
    EXPECT_EQ(gui->gearUI->text, "2");
    EXPECT_EQ(gui->transaxleButtons.size(), 2u);
    // The buttons have to find the vehicle in the same way as the display does.
    gui->ToggleAbs(true);
    EXPECT_FALSE(car->abs);
}

TEST_F(Dashboard, ATargetOutsideAnyVehicleLeavesEverythingAsItWas) {
    car->speed = 10;
    frames(2);
    ASSERT_EQ(gui->speedUI->text, "30");
    SceneObject* post = world->createObject("Post");
    // The target has a parent, so the search climbs a level and still finds no vehicle at the top.
    world->createObject("Top")->setParent(post, false);
    orbit->TargetLookAt = &post->findChild("Top")->transform();
    car->speed = 20;
    car->engine.currentRpm = 5000;
    frames(3);
    // The text keeps the value from speed 10; 60 here would mean that the dashboard still read the
    // truck. The ABS call below likewise leaves the truck's flag alone.
    EXPECT_EQ(gui->speedUI->text, "30");
    gui->ToggleAbs(true);
    EXPECT_TRUE(car->abs);
}

} // namespace
