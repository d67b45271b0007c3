// The on-screen wheel: pointer angle about its centre, the 20 px dead circle, the clamp at full
// lock, the return to centre at its speed, and the value the input step reads.
#include <gtest/gtest.h>

#include "InterfaceTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

using namespace sw;

namespace {

// A real canvas, image and script are set up so that pointer events take the whole way through the
// UI event system to the wheel. The angle itself is static, shared through `SteeringWheelAccess`,
// so tests can set it directly and read it back without going through the script.
class Wheel : public ::testing::Test {
protected:
    void SetUp() override {
        iface::freshState("wheel");
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        world->activateScene(std::make_unique<Scene>("Wheel", 0));
        SceneObject* canvas = world->createObject("Canvas");
        canvas->addComponent<Canvas>();
        SceneObject* img = world->createObject("SteeringWheel");
        img->setParent(canvas, false);
        auto* r = img->addComponent<RectLayout>();
        r->sizeDelta = {500, 500}; // centred: the wheel's centre is the screen's, (640, 360)
        image = img->addComponent<Image>();
        script = img->addComponent<SteeringWheelScript>();
        script->UI_Element = image;
        // The first tick has to come before any pointer event: after it the script's `centerPoint`
        // is known, and drag angles are measured about that point.
        world->tick(1.0f / 60);
    }
    void TearDown() override {
        world.reset();
        // The angle outlives the world, so without this the next test would start with a turned
        // wheel.
        SteeringWheelAccess::wheelAngle() = 0;
    }
    UiEventSystem& ui() { return world->service<UiEventSystem>(); }
    void frame(float dt = 1.0f / 60) { world->tick(dt); }
    float angle() const { return SteeringWheelAccess::wheelAngle(); }

    std::unique_ptr<World> world;
    Image* image = nullptr;
    SteeringWheelScript* script = nullptr;
};

TEST_F(Wheel, TheCentreIsTheRectanglesMidpointOnScreen) {
    EXPECT_NEAR(script->centerPoint.x, 640.0f, 1e-3);
    EXPECT_NEAR(script->centerPoint.y, 360.0f, 1e-3);
}

// `moves` must not be empty, since the release uses its last entry.
struct DragCase {
    const char* name;
    Vec2 press;
    std::vector<Vec2> moves; ///< drag positions, then the release at the last one
    float expected;          ///< degrees after the release
};
std::ostream& operator<<(std::ostream& os, const DragCase& c) { return os << c.name; }
class WheelDrag : public Wheel, public ::testing::WithParamInterface<DragCase> {};

TEST_P(WheelDrag, TurnsByThePointersAngleAboutTheCentre) {
    const DragCase& c = GetParam();
    // The press sets the reference direction and does not turn the wheel; each move then adds the
    // change of angle since the one before.
    ui().pointerDown(0, c.press);
    frame();
    EXPECT_TRUE(script->isHeld());
    for (Vec2 p : c.moves) {
        ui().pointerMove(0, p);
        frame();
    }
    ui().pointerUp(0, c.moves.back());
    // Delivers the release without a tick, because a frame would already let the freed wheel turn
    // back and spoil the angle being checked.
    world->service<UiEventSystem>().dispatchPending();
    EXPECT_FALSE(script->isHeld());
    EXPECT_NEAR(angle(), c.expected, 1e-3);
}

// Screen y points up and the centre is (640, 360), so (640, 560) is straight above it and (840,
// 360) is a quarter turn clockwise. In the dead circle case the offset (10, 5) lies 63.43 degrees
// from the top, which leaves 26.57 to the right-hand point. The full lock case makes nearly a
// whole turn, 90, then about 180, and is held at 200 from there; its point at x 641 stays just
// right of the vertical.
INSTANTIATE_TEST_SUITE_P(
    Cases, WheelDrag,
    ::testing::Values(
        DragCase{"up_to_right_is_clockwise", {640, 560}, {{840, 360}}, 90},
        DragCase{"up_to_left_is_anticlockwise", {640, 560}, {{440, 360}}, -90},
        DragCase{"right_down_on_the_right_half", {840, 360}, {{640 + 1e-3f, 160}}, 90},
        // Within 20 px nothing turns but the reference angle moves: 90 - atan2(10, 5) from there.
        DragCase{"dead_circle_moves_only_the_reference", {640, 560}, {{650, 365}, {840, 360}}, 26.56505f},
        DragCase{"exactly_20px_is_still_dead", {640, 560}, {{660, 360}}, 0},
        DragCase{"past_full_lock_stays_at_200", {640, 560}, {{840, 360}, {641, 160}, {440, 360}, {640, 560}}, 200},
        DragCase{"the_release_position_counts_as_a_last_drag", {640, 560}, {{840, 360}, {840, 360}}, 90}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Wheel, ReleasedItReturnsAtItsSpeedAndStopsAtCentre) {
    struct Case {
        float start, speed, seconds, expected;
    };
    // 100 degrees at 200 per second for 0.25 s leaves 50. In the case of 30 degrees the time would
    // be enough for 100, so the wheel has to stop at 0 and not swing over to the other side.
    for (Case c : {Case{100, 200, 0.25f, 50}, Case{-100, 200, 0.25f, -50}, Case{200, 200, 1.0f, 0},
                   Case{30, 200, 0.5f, 0}, Case{100, 100, 0.5f, 50}}) {
        SteeringWheelAccess::wheelAngle() = c.start;
        script->wheelReleasedSpeed = c.speed;
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one.
        int n = static_cast<int>(c.seconds * 60 + 0.5f);
        for (int i = 0; i < n; ++i) frame();
        EXPECT_NEAR(angle(), c.expected, 0.05f) << c.start << " at " << c.speed;
        EXPECT_NEAR(SteeringWheelScript::GetClampedValue(), c.expected / 200.0f, 1e-3);
    }
}

TEST_F(Wheel, HeldOrWithTimeStoppedItStays) {
    SteeringWheelAccess::wheelAngle() = 120;
    ui().pointerDown(0, {640, 560});
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FLOAT_EQ(angle(), 120);
    ui().pointerUp(0, {640, 560});
    // Time stops before any frame follows the release, so the return has had no step yet and the
    // angle must stay exactly 120.
    Time::setTimeScale(0);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FLOAT_EQ(angle(), 120);
}

TEST_F(Wheel, TheGraphicShowsAPositiveAngleTurnedClockwise) {
    SteeringWheelAccess::wheelAngle() = 90;
    // A speed of 0 keeps the released wheel at 90 during the frame that updates the graphic.
    script->wheelReleasedSpeed = 0;
    frame();
    EXPECT_NEAR(image->transform().localEulerAngles().z, 270.0f, 1e-3); // -90 normalised
}

TEST_F(Wheel, ClampedValueIsTheAngleOverFullLock) {
    for (auto [deg, v] : std::vector<std::pair<float, float>>{{100, 0.5f}, {200, 1}, {-50, -0.25f}, {0, 0}}) {
        // No frame is needed, as the value is worked out from the shared angle at the time of the
        // call.
        SteeringWheelAccess::wheelAngle() = deg;
        EXPECT_FLOAT_EQ(SteeringWheelScript::GetClampedValue(), v);
    }
}

TEST_F(Wheel, AWheelWithoutItsGraphicWarnsAndDoesNotCrash) {
    SceneObject* o = world->createObject("Bare");
    // `UI_Element` is left unset, unlike in `SetUp`, so the frame below has to get through without
    // a graphic to turn.
    o->addComponent<SteeringWheelScript>();
    frame();
    EXPECT_TRUE(Log::containsSince("no UI_Element"));
}

} // namespace
