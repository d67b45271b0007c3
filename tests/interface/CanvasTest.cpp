// The gameplay canvas as the scene data has it, driven through the pointer dispatch: names that
// scripts rely on, the start-of-level chain, modal dialogs, the held driving controls, the tool
// sticks, and a layout that fits wide and tall screens.
#include <gtest/gtest.h>

#include <functional>

#include "InterfaceTestUtil.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "src/events/EventManager.h"
#include "src/machines/ExcavatorScript.h"
#include "src/vehicle/CarController.h"

using namespace sw;

namespace {

// Panels that sit directly under the canvas and must block what is behind them. A new modal dialog
// added here is covered by both the blocking test and the screen-size test.
const char* const kDialogs[] = {"helpScreen", "revivePanel", "ObjectiveDialoge", "HowToPlayDialoge", "PauseDialoge",
                                "GameCompleteDialoge", "GameCompleteDialoge2", "GameFailDialoge", "TimeUpDialoge",
                                "RateUsDialoge"};

// Fixture that assembles a small gameplay scene from the real templates and works it the way a
// player does: find a point where the widget can be hit, press there, let a frame run, then look
// at the state.
class GameplayCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        iface::freshState("canvas");
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        // The scene is built before activateScene receives it, so the world is made current first.
        World::setCurrent(world.get());
        // Holds the event, game and UI managers together with the objects that the canvas bindings
        // refer to. The canvas template is renamed "Canvas" because at() looks it up under that
        // name.
        json doc = {{"name", "Gameplay"},
                    {"objects", json::array({
                                    {{"name", "EventManager"}, {"components", {{{"type", "EventManager"}}}}},
                                    {{"name", "GameController"},
                                     {"components", {{{"type", "GameController"}}, {{"type", "Constants"}}}}},
                                    {{"template", "CameraRig"}},
                                    // The excavator's travel buttons are bound to it.
                                    {{"name", "VehicleManager"},
                                     {"children", json::array({{{"name", "Excavator"},
                                                                {"components", {{{"type", "ExcavatorScript"}}}}}})}},
                                    {{"template", "GameplayCanvas"}, {"name", "Canvas"}},
                                    {{"template", "UIManager"}},
                                    {{"template", "MinimapCanvas"}},
                                    {{"template", "MapCanvas"}},
                                    {{"template", "Map"}},
                                })}};
        world->activateScene(SceneLoader::build(*world, doc, "canvas_test.json", 3));
        // One frame runs before any test touches the widgets, so each test starts from a canvas
        // that has been through an update.
        frames(1);
    }
    void TearDown() override { world.reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->tick(1.0f / 60);
    }
    // Paths are relative to the canvas. A missing object marks the test as failed but does not
    // stop it, so null is returned and a caller that uses the result straight away relies on the
    // path existing.
    SceneObject* at(const std::string& path) {
        SceneObject* o = world->find("Canvas")->findChild(path);
        if (!o) ADD_FAILURE() << "no Canvas/" << path;
        return o;
    }
    UiEventSystem& ui() { return world->service<UiEventSystem>(); }
    /// A finger's click, as a play script gives it: it must reach the widget first.
    void click(const std::string& path) {
        SceneObject* o = at(path);
        ASSERT_NE(o, nullptr);
        // reach() supplies the point to press or the reason there is none, so a covered or hidden
        // button fails here instead of being clicked through its cover. ASSERT leaves only this
        // helper; the calling test runs on.
        PointerReach r = ui().reach(*o);
        ASSERT_TRUE(r.ok) << path << ": " << r.reason;
        ui().pointerDown(0, r.point);
        ui().pointerUp(0, r.point);
        frames(1);
    }
    // A missing path counts as not reachable, but at() has then already failed the test, so a
    // typing error can't satisfy an EXPECT_FALSE.
    bool reachable(const std::string& path) {
        SceneObject* o = at(path);
        return o && ui().reach(*o).ok;
    }
    // Names the object lying on top, or gives the plain reason when nothing covers the widget.
    // Used for failure messages and to check which backdrop does the blocking.
    std::string coveredBy(const std::string& path) {
        PointerReach r = ui().reach(*at(path));
        return r.covering ? r.covering->path() : r.reason;
    }
    // Looks at the whole parent chain. Tests that ask about something inside a closed dialog use
    // activeSelf() instead, as this would be false whatever its own flag.
    bool active(const std::string& path) {
        SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }

    std::unique_ptr<World> world;
};

// Walks the whole canvas and checks that each object with a click or press binding carries the
// name of one of its bindings, argument included: GamePause with true is "GamePause.true",
// SwitchSteer with 1 is "SwitchSteer.1". Renaming a bound method or an object without the other
// breaks this test.
TEST_F(GameplayCanvas, EveryControlIsNamedAfterTheMethodItCalls) {
    int checked = 0;
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
        std::vector<std::string> names;
        // Collects the acceptable names. Only boolean and integer arguments add a suffix; with any
        // other argument, or none, the bare method name stands.
        auto note = [&](const UiEvent& e) {
            for (const auto& b : e.bindings()) {
                std::string n = b->method;
                if (b->arg.is_boolean()) n += b->arg.get<bool>() ? ".true" : ".false";
                else if (b->arg.is_number_integer()) n += "." + std::to_string(b->arg.get<int>());
                names.push_back(n);
            }
        };
        if (auto* button = o.getComponent<Button>()) note(button->onClick);
        if (auto* trigger = o.getComponent<PointerTrigger>())
            for (const auto& e : trigger->entries)
                if (e.eventID == PointerEventKind::PointerDown) {
                    note(e.callback);
                    // A hold button passing true on down (and false on up) is named after its method.
                    for (const auto& b : e.callback.bindings())
                        if (b->arg == json(true)) names.push_back(b->method);
                }
        // Objects without bindings are free to have any name and are not counted.
        if (!names.empty()) {
            EXPECT_NE(std::find(names.begin(), names.end(), o.name()), names.end()) << o.path();
            ++checked;
        }
        for (auto& c : o.children()) walk(*c);
    };
    walk(*world->find("Canvas"));
    // A lower bound on the count, so the test can't pass because the walk found hardly anything to
    // check.
    EXPECT_GE(checked, 30);
}

// One dialog leads to the next: the objective stops time, its OK button starts time again and
// opens the how-to-play dialog, and picking a steering mode closes that and swaps the driving
// controls.
TEST_F(GameplayCanvas, TheStartOfALevelRunsThroughObjectiveHowToPlayAndTheSteeringChoice) {
    EventManager::ObjectiveDialogeEvent.raise(true, "Carry the sand to the site");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(at("ObjectiveDialoge/Box/objectiveDialogeText")->getComponent<Text>()->text, "Carry the sand to the site");
    // The click has to work although the time scale is 0 here, otherwise the player could never
    // leave the dialog.
    click("ObjectiveDialoge/Box/ObjectiveOk");
    EXPECT_FALSE(active("ObjectiveDialoge"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(active("HowToPlayDialoge"));
    click("HowToPlayDialoge/Box/SwitchSteer.1");
    EXPECT_FALSE(active("HowToPlayDialoge"));
    EXPECT_TRUE(Constants::isSteeringWheel);
    EXPECT_TRUE(active("VehicleControls/Drive/DumperDrive/SteeringWheel"));
    EXPECT_FALSE(active("VehicleControls/Drive/DumperDrive/SteerButtons"));
    // The dialog has just closed, so only the mark's own flag can tell that the choice was
    // recorded.
    EXPECT_TRUE(at("HowToPlayDialoge/Box/SwitchSteer.1/steerSelected")->activeSelf());
    // The wheel is a ring: its hole and the rectangle's corners are not the wheel; the ring, where
    // a thumb turning it starts (0.75 of the half-size above the centre), is.
    SceneObject* wheel = at("VehicleControls/Drive/DumperDrive/SteeringWheel");
    Vec3 c[4];
    wheel->getComponent<RectLayout>()->getWorldCorners(c);
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre and half their height
    // difference is the wheel's radius in screen pixels.
    Vec2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    float half = (c[2].y - c[0].y) / 2;
    struct Probe {
        Vec2 at;
        bool wheel;
        const char* where;
    };
    // Distances are in units of that radius: 0.75 and 0.9 lie on the ring and 0 in the hole. The
    // corner probe is at 0.95 both ways, about 1.34 from the centre, so it is inside the rectangle
    // but outside the circle.
    for (Probe p : {Probe{centre + Vec2{0, 0.75f * half}, true, "on the ring above the centre"},
                    Probe{centre + Vec2{0.9f * half, 0}, true, "on the ring at the right"},
                    Probe{centre, false, "in the hole"}, Probe{centre + Vec2{0.95f * half, 0.95f * half}, false, "in a corner"}})
        EXPECT_EQ(ui().handlerAt(p.at, PointerEventKind::PointerDown) == wheel, p.wheel) << p.where;
    EXPECT_TRUE(reachable("VehicleControls/Drive/DumperDrive/BreakPressed"));
}

TEST_F(GameplayCanvas, TiltPutsTheBrakeAtTheLeftAndHidesBothSteeringControls) {
    // Opens the how-to-play dialog directly, without going through the objective first.
    EventManager::HowToplayDialogeEvent.raise(true);
    frames(1);
    click("HowToPlayDialoge/Box/SwitchSteer.3");
    EXPECT_FALSE(active("VehicleControls/Drive/DumperDrive/SteeringWheel"));
    EXPECT_FALSE(active("VehicleControls/Drive/DumperDrive/SteerButtons"));
    Vec3 c[4];
    at("VehicleControls/Drive/DumperDrive/BreakPressed")->getComponent<RectLayout>()->getWorldCorners(c);
    // 640 is the middle of the 1280 pixel wide screen, so the brake's left edge has to lie in the
    // left half.
    EXPECT_LT(c[0].x, 640.0f);
    EXPECT_TRUE(reachable("VehicleControls/Drive/DumperDrive/BreakPressed"));
}

TEST_F(GameplayCanvas, AnOpenDialogBlocksEverythingBehindIt) {
    for (const char* d : kDialogs) {
        // Dialogs are switched on directly rather than through their events, so the test is about
        // the panels alone: whatever opens them, the backdrop has to cover the controls.
        at(d)->setActive(true);
        frames(1);
        EXPECT_FALSE(reachable("VehicleControls/Drive/DumperDrive/RacePressed")) << d;
        EXPECT_FALSE(reachable("GamePause.true")) << d;
        // Being unreachable is not enough. The covering object must be this dialog's own backdrop,
        // which rules out a button that is blocked by something else or merely hidden.
        EXPECT_NE(coveredBy("VehicleControls/Drive/DumperDrive/RacePressed").find(std::string(d) + "/Backdrop"), std::string::npos) << d;
        // Closed again before the next round, so that each dialog is tested without another one
        // open.
        at(d)->setActive(false);
    }
    frames(1);
    // The counterpart to the loop: with all dialogs closed the pedal can be pressed again, so the
    // blocking did come from them.
    EXPECT_TRUE(reachable("VehicleControls/Drive/DumperDrive/RacePressed"));
}

// Two buttons call the same method with opposite arguments: the one on the canvas pauses, the one
// inside the dialog resumes. The second click also shows that the dialog's own button lies above
// its backdrop.
TEST_F(GameplayCanvas, PauseAndResume) {
    click("GamePause.true");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(active("PauseDialoge"));
    click("PauseDialoge/Box/GamePause.false");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(active("PauseDialoge"));
}

TEST_F(GameplayCanvas, HeldDrivingControlsWriteTheInputsUntilReleased) {
    SceneObject* truck = world->createObject("DumperTruck");
    auto* car = truck->addComponent<CarController>();
    // With the driving model off, the inputs show only what the buttons write.
    car->setEnabled(false);
    // The switch event makes this truck the one the driving controls act on; without it the car
    // would receive no input.
    EventManager::SwitchVehicleControlsEvent.raise(truck);
    struct Case {
        const char* path;
        float Inputs::*field;
        float down;
    };
    // Each row pairs a button with the input it writes and the value while held. The pedals share
    // one axis with opposite signs, and so do the steering buttons.
    for (Case c : {Case{"VehicleControls/Drive/DumperDrive/RacePressed", &Inputs::yAxis, 1}, Case{"VehicleControls/Drive/DumperDrive/ReversePressed", &Inputs::yAxis, -1},
                   Case{"VehicleControls/Drive/DumperDrive/SteerButtons/LeftTurn", &Inputs::xAxis, -1},
                   Case{"VehicleControls/Drive/DumperDrive/SteerButtons/RightTurn", &Inputs::xAxis, 1}}) {
        PointerReach r = ui().reach(*at(c.path));
        ASSERT_TRUE(r.ok) << c.path << ": " << r.reason;
        ui().pointerDown(0, r.point);
        // Several frames under one press show that the value is held rather than sent as a single
        // pulse.
        frames(3);
        EXPECT_FLOAT_EQ(car->inputs.*c.field, c.down) << c.path;
        ui().pointerUp(0, r.point);
        frames(1);
        // Letting go must bring the axis back to zero, or the vehicle would keep driving or
        // turning without a finger on the button.
        EXPECT_FLOAT_EQ(car->inputs.*c.field, 0.0f) << c.path;
    }
    // The hand brake is a flag, not an axis, and is pressed with a second pointer id, so press and
    // release are matched for an id other than 0 as well.
    PointerReach r = ui().reach(*at("VehicleControls/Drive/DumperDrive/HandBrakeButton/BreakPressed"));
    ASSERT_TRUE(r.ok) << r.reason;
    ui().pointerDown(1, r.point);
    frames(1);
    EXPECT_TRUE(car->inputs.BreakPress);
    ui().pointerUp(1, r.point);
    frames(1);
    EXPECT_FALSE(car->inputs.BreakPress);
}

TEST_F(GameplayCanvas, ToolControlsShowTheHelpOnceAndTheirSticksFeedTheAxes) {
    // Machine 1 is the excavator, so its tool panel and not the dumper's must appear after the
    // switch.
    EventManager::ToolSelectEvent.raise(1);
    click("VehicleControls/SwitchControls");
    EXPECT_TRUE(active("VehicleToolControls/ExcavatorTools"));
    EXPECT_FALSE(active("VehicleToolControls/DumperTools"));
    ASSERT_TRUE(active("helpScreen"));
    // The sticks are already active under the help screen but can't be used until it is closed.
    EXPECT_FALSE(reachable("VehicleToolControls/ExcavatorTools/ArmStick"));
    click("helpScreen/Box/HelpScreenCross");
    SceneObject* stick = at("VehicleToolControls/ExcavatorTools/ArmStick");
    PointerReach r = ui().reach(*stick);
    ASSERT_TRUE(r.ok) << r.reason;
    ui().pointerDown(0, r.point);
    frames(1);
    // The move is measured from the point of the press, so a purely upward drag must leave the
    // horizontal axis at rest.
    ui().pointerMove(0, r.point + Vec2{0, 50}); // half the radius up, in layout px at this screen
    frames(1);
    Input& in = Input::get();
    EXPECT_NEAR(in.virtualAxis("Horizontal"), 0.0f, 1e-4);
    EXPECT_GT(in.virtualAxis("Vertical"), 0.2f);
    ui().pointerUp(0, r.point);
    frames(1);
    // Compared exactly: a released stick writes a true zero, with no remainder that would let the
    // arm creep.
    EXPECT_EQ(in.virtualAxis("Vertical"), 0.0f);
    // Each control set has its own SwitchControls button; this one leads back to driving.
    click("VehicleToolControls/SwitchControls");
    EXPECT_TRUE(active("VehicleControls"));
    EXPECT_FALSE(active("VehicleToolControls"));
}

TEST_F(GameplayCanvas, OnlyTheActiveMachinesDriveButtonsAndHelpPageAreShown) {
    struct Case {
        int vehicle;
        const char* shown;
        const char* hidden;
        const char* page;
        const char* otherPage;
    };
    // The canvas starts with the dumper's controls, so asking for the excavator first makes both
    // rounds a real change.
    for (Case c : {Case{1, "ExcavatorDrive", "DumperDrive", "ExcavatorHelp", "DumperHelp"},
                   Case{0, "DumperDrive", "ExcavatorDrive", "DumperHelp", "ExcavatorHelp"}}) {
        EventManager::ToolSelectEvent.raise(c.vehicle);
        frames(1);
        EXPECT_TRUE(active(std::string("VehicleControls/Drive/") + c.shown)) << c.vehicle;
        EXPECT_FALSE(active(std::string("VehicleControls/Drive/") + c.hidden)) << c.vehicle;
        // The help screen is closed here, so the page's own flag is checked: the right page has to
        // be chosen before the player opens it.
        EXPECT_TRUE(at(std::string("helpScreen/Box/Pages/") + c.page)->activeSelf()) << c.vehicle;
        EXPECT_FALSE(at(std::string("helpScreen/Box/Pages/") + c.otherPage)->activeSelf()) << c.vehicle;
    }
}

TEST_F(GameplayCanvas, ExcavatorTravelButtonsHoldTheirFlagWhilePressed) {
    EventManager::ToolSelectEvent.raise(1);
    frames(1);
    // The travel buttons are bound to this particular object in the scene, which is why the
    // fixture includes a VehicleManager with an Excavator child.
    auto* excavator = world->find("VehicleManager")->findChild("Excavator")->getComponent<ExcavatorScript>();
    ASSERT_NE(excavator, nullptr);
    struct Case {
        const char* button;
        bool ExcavatorScript::*flag;
    };
    // The turn buttons are crossed with the flags: LeftTurn holds rightTurn, and RightTurn holds
    // leftTurn. The table fixes this pairing, so a change to either side has to keep the two in
    // step.
    for (Case c : {Case{"DriveForward", &ExcavatorScript::Drive}, Case{"DriveReverse", &ExcavatorScript::Reverse},
                   Case{"LeftTurn", &ExcavatorScript::rightTurn}, Case{"RightTurn", &ExcavatorScript::leftTurn}}) {
        std::string path = std::string("VehicleControls/Drive/ExcavatorDrive/") + c.button;
        PointerReach r = ui().reach(*at(path));
        ASSERT_TRUE(r.ok) << path << ": " << r.reason;
        ui().pointerDown(0, r.point);
        frames(1);
        EXPECT_TRUE(excavator->*c.flag) << c.button;
        ui().pointerUp(0, r.point);
        frames(1);
        EXPECT_FALSE(excavator->*c.flag) << c.button;
    }
    EXPECT_TRUE(excavator->InDriveMode);
    // Unlike the held buttons above, this one is a toggle: drive mode starts on, and a full click
    // turns it off.
    click("VehicleControls/Drive/ExcavatorDrive/DriveTogle");
    EXPECT_FALSE(excavator->InDriveMode);
}

// Screen size in pixels, the parameter of the layout tests.
struct Screen {
    int w, h;
};
class CanvasScreens : public GameplayCanvas, public ::testing::WithParamInterface<Screen> {};
TEST_P(CanvasScreens, ControlsAndDialogButtonsFitAndNoneCoversAnother) {
    // The size changes after SetUp has already run a frame at the default one, so the canvas must
    // also cope with being laid out again.
    world->setScreenSize(GetParam().w, GetParam().h);
    frames(1);
    // The rectangles are upright, so checking two opposite corners is enough. Half a pixel of
    // slack absorbs rounding in the scaled layout.
    auto inside = [&](const std::string& path) {
        Vec3 c[4];
        at(path)->getComponent<RectLayout>()->getWorldCorners(c);
        return c[0].x >= -0.5f && c[0].y >= -0.5f && c[2].x <= GetParam().w + 0.5f && c[2].y <= GetParam().h + 0.5f;
    };
    for (const char* p : {"VehicleControls/Drive/DumperDrive/RacePressed", "VehicleControls/Drive/DumperDrive/ReversePressed", "VehicleControls/Drive/DumperDrive/BreakPressed",
                          "VehicleControls/Drive/DumperDrive/HandBrakeButton/BreakPressed", "VehicleControls/Drive/DumperDrive/SteerButtons/LeftTurn",
                          "VehicleControls/Drive/DumperDrive/SteerButtons/RightTurn", "VehicleControls/SwitchControls", "CameraStick",
                          "ChangeCamera", "GamePause.true"}) {
        // Reachable means that no other widget lies over the control, while inside means that it
        // isn't cut off at an edge. A control can pass one and fail the other, so both are
        // checked.
        EXPECT_TRUE(reachable(p)) << p << ": " << coveredBy(p);
        EXPECT_TRUE(inside(p)) << p;
    }
    // The two machines' drive buttons are never shown together, so the excavator's need a pass of
    // their own.
    EventManager::ToolSelectEvent.raise(1);
    frames(1);
    for (const char* b : {"DriveForward", "DriveReverse", "LeftTurn", "RightTurn", "DriveTogle"}) {
        std::string p = std::string("VehicleControls/Drive/ExcavatorDrive/") + b;
        EXPECT_TRUE(reachable(p)) << p << ": " << coveredBy(p);
        EXPECT_TRUE(inside(p)) << p;
    }
    // Back to the dumper, the state the canvas began with, before the dialogs are tried.
    EventManager::ToolSelectEvent.raise(0);
    frames(1);
    for (const char* d : kDialogs) {
        at(d)->setActive(true);
        frames(1);
        // Finds the buttons by walking the dialog, so a button added later is checked without any
        // change here.
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            if (o.getComponent<Button>()) {
                // path() starts at the scene root while at() starts below the canvas, so the
                // leading "Canvas/" is cut off.
                std::string p = o.path().substr(std::string("Canvas/").size());
                EXPECT_TRUE(reachable(p)) << p << ": " << coveredBy(p);
                EXPECT_TRUE(inside(p)) << p;
            }
            for (auto& c : o.children()) walk(*c);
        };
        walk(*at(d));
        at(d)->setActive(false);
    }
}
// Proportions from 4:3 (960x720) through 16:9 to 20:9. The two 20:9 sizes differ only in
// resolution, which separates scaling mistakes from layout mistakes.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScreens,
                         ::testing::Values(Screen{1280, 720}, Screen{1600, 720}, Screen{2400, 1080}, Screen{960, 720}),
                         [](const auto& p) { return std::to_string(p.param.w) + "x" + std::to_string(p.param.h); });

} // namespace
