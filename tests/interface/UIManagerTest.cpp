// The panels' handlers, reached through the hub as the game reaches them.
#include <gtest/gtest.h>

#include "InterfaceTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "src/events/EventManager.h"
#include "src/ui/UIManager.h"
#include "tests/TestNames.h"

using namespace sw;

namespace {

// Raises interface events and checks which panels they show or hide. The fixture builds a small
// world by hand, with a canvas, stand-alone panel objects and a UIManager whose fields point at
// them, then enables the manager so that its handlers attach. A test raises an event and reads
// back active flags, the dialog text, the time scale or the bar's fill. Events, stored preferences
// and the time scale are reached through static calls and do not belong to a world, so a test must
// start from freshState and a new world.
class Panels : public ::testing::Test {
protected:
    // freshState runs before the world is built, so nothing the new objects read comes from an
    // earlier test. Tests that loop over cases call this again to get the same clean start.
    void SetUp() override {
        iface::freshState("panels");
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        world->activateScene(std::make_unique<Scene>("Gameplay", 3));
        canvas = world->createObject("Canvas");
        canvas->addComponent<Canvas>();
        SceneObject* o = world->createObject("UIManager");
        o->setActive(false); // fields first, then enable, as a loaded scene does
        ui = o->addComponent<UIManager>();
        // Takes the manager's field by reference and points it at the new object, so creating a
        // panel and wiring it are one step. It returns the object so that the caller can add a
        // component or children. Panels start hidden unless the third argument says otherwise.
        auto panel = [&](Ref<SceneObject>& field, const char* n, bool active = false) {
            SceneObject* p = world->createObject(n);
            p->setParent(canvas, false);
            p->setActive(active);
            field = p;
            return p;
        };
        panel(ui->EngineOnButton, "EngineOnButton");
        panel(ui->SteerButtons, "SteerButtons");
        panel(ui->SteeringWheel, "SteeringWheel");
        // The brake needs a RectLayout because the steering tests read and write its pivot,
        // anchors and position.
        panel(ui->BrakeButton, "BreakPressed", true)->addComponent<RectLayout>();
        panel(ui->HandBrakeButton, "HandBrakeButton", true);
        panel(ui->gearBox, "gearBox");
        panel(ui->VehicleControls, "VehicleControls", true);
        SceneObject* tools = panel(ui->VehicleToolControls, "VehicleToolControls");
        // Creation order matters: the tool selection test expects index 0 to be the first child
        // and index 1 the second.
        for (const char* n : {"DumperTools", "ExcavatorTools"}) {
            SceneObject* t = world->createObject(n);
            t->setParent(tools, false);
            t->setActive(false);
        }
        SceneObject* bar = panel(ui->parkingBar, "parkingBar", true);
        SceneObject* fill = world->createObject("Fill");
        fill->setParent(bar, false);
        barFill = fill->addComponent<Image>();
        // The fill has to start at 0, since the expected sums in the parking bar tests count from
        // there.
        barFill->setFillAmount(0);
        panel(ui->HowToPlayDialoge, "HowToPlayDialoge");
        SceneObject* objective = panel(ui->ObjectiveDialoge, "ObjectiveDialoge");
        SceneObject* text = world->createObject("objectiveDialogeText");
        text->setParent(objective, false);
        ui->objectiveDialogeText = text->addComponent<Text>();
        panel(ui->PauseDialoge, "PauseDialoge");
        panel(ui->GameCompleteDialoge, "GameCompleteDialoge");
        panel(ui->GameCompleteDialoge2, "GameCompleteDialoge2");
        panel(ui->GameFailDialoge, "GameFailDialoge");
        panel(ui->TimeUpDialoge, "TimeUpDialoge");
        panel(ui->RateUsDialoge, "RateUsDialoge");
        panel(ui->helpScreen, "helpScreen");
        panel(ui->revivePanel, "revivePanel");
        // Every field is set by now, so the manager can be enabled; the tick then gives the new
        // components one frame before a test raises anything.
        o->setActive(true);
        world->tick(1.0f / 60);
    }
    void TearDown() override { world.reset(); }
    // Reads the panel's own flag and not that of its parents, so a test sees what the handler set
    // on this very object.
    bool on(const Ref<SceneObject>& r) const { return r->activeSelf(); }
    // Runs whole frames at 60 per second. Adding 0.5 before the cast rounds to the nearest frame,
    // so 13.25 s gives 795 ticks and 0.2 s gives 12 even if the product falls a little short.
    void seconds(float s) {
        int n = static_cast<int>(s * 60 + 0.5f);
        for (int i = 0; i < n; ++i) world->tick(1.0f / 60);
    }

    std::unique_ptr<World> world;
    // These plain pointers refer to objects inside the world. They are not valid after TearDown
    // until SetUp fills them again.
    SceneObject* canvas = nullptr;
    UIManager* ui = nullptr;
    Image* barFill = nullptr;
};

// The sum runs over all registered events, so a handler attached by anything else in the world
// would change the count too. Adding or removing a handler in the manager means changing the 18.
TEST_F(Panels, AttachesEighteenHandlersAndDetachesThemAll) {
    size_t total = 0;
    for (EventBase* e : EventBase::all()) total += e->handlerCount();
    EXPECT_EQ(total, 18u);
    ui->setEnabled(false);
    total = 0;
    for (EventBase* e : EventBase::all()) total += e->handlerCount();
    EXPECT_EQ(total, 0u);
}

// The help screen is closed through its own event before the second switch to tools; otherwise it
// would still be open from the first one and the last check could not tell the difference.
TEST_F(Panels, TheFirstSwitchToToolsShowsTheHelpScreenOnce) {
    EventManager::SwitchToolControlsEvent.raise(true);
    EXPECT_TRUE(on(ui->helpScreen));
    EXPECT_TRUE(on(ui->VehicleToolControls));
    EXPECT_FALSE(on(ui->VehicleControls));
    EventManager::ShowHelpScreenEvent.raise(false);
    EventManager::SwitchToolControlsEvent.raise(false);
    EXPECT_TRUE(on(ui->VehicleControls));
    EXPECT_FALSE(on(ui->VehicleToolControls));
    EventManager::SwitchToolControlsEvent.raise(true);
    EXPECT_FALSE(on(ui->helpScreen));
    EXPECT_TRUE(on(ui->VehicleToolControls));
}

TEST_F(Panels, BackToDrivingLeavesAnOpenHelpScreenOpen) {
    EventManager::SwitchToolControlsEvent.raise(true);
    EventManager::SwitchToolControlsEvent.raise(false);
    EXPECT_TRUE(on(ui->helpScreen));
}

// Parking with tasks left switches to the bed and posts the next objective; either order of the
// two must leave one panel on screen at a time, the help screen after the objective's OK.
TEST_F(Panels, TheHelpScreenNeverSharesTheScreenWithTheObjective) {
    // Each order needs a fresh fixture, because the help screen comes up on the first switch to
    // tools and the first pass has used that up.
    for (bool objectiveFirst : {false, true}) {
        SetUp();
        if (objectiveFirst) EventManager::ObjectiveDialogeEvent.raise(true, "Tip the load");
        EventManager::SwitchToolControlsEvent.raise(true);
        if (!objectiveFirst) EventManager::ObjectiveDialogeEvent.raise(true, "Tip the load");
        EXPECT_TRUE(on(ui->ObjectiveDialoge)) << objectiveFirst;
        EXPECT_FALSE(on(ui->helpScreen)) << objectiveFirst;
        // Closing the objective is what brings up the waiting help screen. The second open and
        // close below shows that nothing is left waiting after the help has been shown and closed.
        EventManager::ObjectiveDialogeEvent.raise(false, "");
        EXPECT_TRUE(on(ui->helpScreen)) << objectiveFirst;
        EventManager::ShowHelpScreenEvent.raise(false);
        EventManager::ObjectiveDialogeEvent.raise(true, "Again");
        EventManager::ObjectiveDialogeEvent.raise(false, "");
        EXPECT_FALSE(on(ui->helpScreen)) << "closed help stays closed";
        TearDown();
    }
}

// One control type with the expected result: whether the wheel and the buttons are shown, and
// where the brake ends up. The pivot value is expected for both anchors as well.
struct SteerCase {
    int type;
    bool wheel, buttons;
    Vec2 pivot, pos;
};
class SteerLayout : public Panels, public ::testing::WithParamInterface<SteerCase> {};
TEST_P(SteerLayout, ShowsTheChosenControlAndMovesTheBrake) {
    const SteerCase& c = GetParam();
    RectLayout* brake = ui->BrakeButton->getComponent<RectLayout>();
    // The start values differ from those any known type sets, and both controls are switched on. A
    // type that is not handled must therefore leave exactly this state behind, which is what the
    // cases for 0 and 4 expect.
    brake->pivot = {0.5f, 0.5f};
    brake->anchoredPosition = {1, 2};
    brake->anchorMin = brake->anchorMax = {0.5f, 0.5f};
    ui->SteeringWheel->setActive(true);
    ui->SteerButtons->setActive(true);
    // The type is a plain int cast to the enum so that the values on either side of 1 to 3 can be
    // sent as well.
    EventManager::SwitchSteerControlEvent.raise(static_cast<eSteerControlType>(c.type));
    EXPECT_EQ(on(ui->SteeringWheel), c.wheel);
    EXPECT_EQ(on(ui->SteerButtons), c.buttons);
    EXPECT_EQ(brake->pivot, c.pivot);
    EXPECT_EQ(brake->anchorMin, c.pivot);
    EXPECT_EQ(brake->anchorMax, c.pivot);
    EXPECT_EQ(brake->anchoredPosition, c.pos);
}
// Types 1 and 2 share one brake position, {-139.4, 7} from the {1, 0} anchor, and differ in the
// control they leave on. Type 3 hides both controls and moves the brake to {50, 7} from {0, 0}.
INSTANTIATE_TEST_SUITE_P(Types, SteerLayout,
                         ::testing::Values(SteerCase{1, true, false, {1, 0}, {-139.4f, 7}},
                                           SteerCase{2, false, true, {1, 0}, {-139.4f, 7}},
                                           SteerCase{3, false, false, {0, 0}, {50, 7}},
                                           SteerCase{0, true, true, {0.5f, 0.5f}, {1, 2}},
                                           SteerCase{4, true, true, {0.5f, 0.5f}, {1, 2}}),
                         [](const auto& p) { return sw::test::caseName("type", p.param.type); });

TEST_F(Panels, EngineButtonAndTransmissionLayouts) {
    EventManager::StartEngineEvent.raise(true);
    EXPECT_TRUE(on(ui->EngineOnButton));
    EventManager::StartEngineEvent.raise(false);
    EXPECT_FALSE(on(ui->EngineOnButton));
    // Hidden first, so that the check after the event proves the transmission handler shows the
    // controls again.
    ui->VehicleControls->setActive(false);
    EventManager::VehicleTransmitionTypeEvent.raise(eVehicleTransmitionType::Manual);
    EXPECT_TRUE(on(ui->VehicleControls));
    EXPECT_TRUE(on(ui->gearBox));
    EXPECT_FALSE(on(ui->HandBrakeButton));
    // A value that is neither Manual nor Automatic must leave the gear box as the last valid event
    // set it.
    EventManager::VehicleTransmitionTypeEvent.raise(static_cast<eVehicleTransmitionType>(7));
    EXPECT_TRUE(on(ui->gearBox));
    EventManager::VehicleTransmitionTypeEvent.raise(eVehicleTransmitionType::Automatic);
    EXPECT_FALSE(on(ui->gearBox));
    EXPECT_TRUE(on(ui->HandBrakeButton));
}

TEST_F(Panels, TheObjectiveDialogHoldsTimeAndCarriesTheText) {
    EventManager::ObjectiveDialogeEvent.raise(true, "Park the truck");
    EXPECT_TRUE(on(ui->ObjectiveDialoge));
    // With the time scale at 0 the game stands still behind the dialog; closing it has to put the
    // scale back to 1.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(ui->objectiveDialogeText->text, "Park the truck");
    EventManager::ObjectiveDialogeEvent.raise(true, "Second task");
    EXPECT_EQ(ui->objectiveDialogeText->text, "Second task");
    // The text sent along with a close is dropped and the label is emptied, so the old objective
    // cannot flash up with the next dialog.
    EventManager::ObjectiveDialogeEvent.raise(false, "ignored");
    EXPECT_FALSE(on(ui->ObjectiveDialoge));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ui->objectiveDialogeText->text, "");
}

TEST_F(Panels, ShowAndHidePanels) {
    struct Case {
        std::function<void(bool)> raise;
        // A pointer to member lets one loop look up a different panel of the same manager for each
        // event.
        Ref<SceneObject> UIManager::*field;
    };
    std::vector<Case> cases = {
        {[](bool b) { EventManager::GamePauseEvent.raise(b); }, &UIManager::PauseDialoge},
        {[](bool b) { EventManager::HowToplayDialogeEvent.raise(b); }, &UIManager::HowToPlayDialoge},
        {[](bool b) { EventManager::ShowHelpScreenEvent.raise(b); }, &UIManager::helpScreen},
        {[](bool b) { EventManager::RescueEvent.raise(b); }, &UIManager::revivePanel},
        {[](bool b) { EventManager::ParkingBarActiveEvent.raise(b); }, &UIManager::parkingBar},
    };
    for (auto& c : cases) {
        // Showing twice must leave the panel shown; a handler that toggled would hide it on the
        // second call.
        c.raise(true);
        c.raise(true);
        EXPECT_TRUE(on(ui->*c.field)) << (ui->*c.field)->name();
        c.raise(false);
        EXPECT_FALSE(on(ui->*c.field)) << (ui->*c.field)->name();
    }
    // These two events carry no flag, so there is just the showing to check.
    EventManager::GameFailEvent.raise();
    EXPECT_TRUE(on(ui->GameFailDialoge));
    EventManager::GameTimeUpEvent.raise();
    EXPECT_TRUE(on(ui->TimeUpDialoge));
}

TEST_F(Panels, TheRateDialogClosesEitherWay) {
    // Both answers are tried after a fresh opening, since the first one has already closed the
    // dialog.
    for (auto* closing : {&EventManager::RateUSLikeitEvent, &EventManager::RateUSNotNowEvent}) {
        EventManager::RateUSEvent.raise();
        EXPECT_TRUE(on(ui->RateUsDialoge));
        closing->raise();
        EXPECT_FALSE(on(ui->RateUsDialoge)) << closing->name();
    }
}

TEST_F(Panels, TheCompletionDialogFollowsTheStoredLevel) {
    struct Case {
        int levelno;
        bool absent;
        bool second;
    };
    // The change lies between 10 and 11: a stored level up to 10 shows the first dialog, 11 and
    // above the second. A missing key counts as the first; the 0 in that case is never stored and
    // just labels a failure.
    for (Case c : {Case{0, true, false}, Case{10, false, false}, Case{1, false, false}, Case{11, false, true},
                   Case{31, false, true}}) {
        // Both dialogs are hidden before each case, or one left open by the previous case would
        // break the check.
        ui->GameCompleteDialoge->setActive(false);
        ui->GameCompleteDialoge2->setActive(false);
        if (c.absent) PreferenceStore::global().deleteKey("levelno");
        else PreferenceStore::global().setInt("levelno", c.levelno);
        EventManager::GameCompleteEvent.raise();
        EXPECT_EQ(on(ui->GameCompleteDialoge), !c.second) << c.levelno;
        EXPECT_EQ(on(ui->GameCompleteDialoge2), c.second) << c.levelno;
    }
}

TEST_F(Panels, ToolSelectionKeepsEarlierToolsAndIgnoresUnknownIndices) {
    // Selecting tool 1 after tool 0 leaves both shown, since selecting does not hide the earlier
    // one. Indices 2 and -1 lie outside the two children and must end in a log line.
    EventManager::ToolSelectEvent.raise(0);
    EventManager::ToolSelectEvent.raise(1);
    EXPECT_TRUE(ui->VehicleToolControls->child(0)->activeSelf());
    EXPECT_TRUE(ui->VehicleToolControls->child(1)->activeSelf());
    EventManager::ToolSelectEvent.raise(2);
    EventManager::ToolSelectEvent.raise(-1);
    EXPECT_TRUE(Log::containsSince("no tool controls for vehicle index 2"));
    EXPECT_TRUE(Log::containsSince("no tool controls for vehicle index -1"));
}

// Step k adds k x 0.0001 and a step comes every 0.1 s, so the fill after n steps is n(n+1)/2 x
// 0.0001. Step 133 gives 0.8911 and step 134 gives 0.9045, the first value above 0.9, where the
// level completes and the bar returns to 0.
TEST_F(Panels, TheParkingBarFillsStepByStepAndEndsTheLevelOnce) {
    int completions = 0;
    // The event takes a component and a member function, so the count is kept through a small
    // component that writes to the test's variable.
    struct Counter : Component {
        int* n = nullptr;
        void done() { ++*n; }
    };
    auto* counter = world->createObject("Counter")->addComponent<Counter>();
    counter->n = &completions;
    EventManager::GameCompleteEvent.add(counter, &Counter::done);
    EventManager::ParkingBarProgressEvent.raise(1.0f);
    EventManager::ParkingBarProgressEvent.raise(1.0f); // replaces the running step, adds none
    seconds(13.25f);                                   // 132 steps: sum k x 0.0001 = 0.8778
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(barFill->fillAmount(), 0.8778f, 1e-3);
    seconds(0.2f); // the 134th step passes 0.9
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(barFill->fillAmount(), 0.0f);
    // Twenty more seconds would be enough for another full run, so an unchanged count shows that
    // the stepping has stopped.
    seconds(20);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(barFill->fillAmount(), 0.0f);
}

// With the same growing steps, 99 of them give 0.495 and 100 give 0.505, so the bar passes the
// target by less than one step after about 10 s. The 12 s leave room for that.
TEST_F(Panels, TheParkingBarStopsJustAboveAHalfTargetAndPausesWithTime) {
    EventManager::ParkingBarProgressEvent.raise(0.5f);
    seconds(12);
    float f = barFill->fillAmount();
    EXPECT_GT(f, 0.5f);
    EXPECT_LT(f, 0.52f);
    Time::setTimeScale(0);
    // The step value is compared across two seconds of ticks at time scale 0, which shows that the
    // stepping follows game time and not the number of frames.
    float step = ui->barStep();
    seconds(2);
    EXPECT_FLOAT_EQ(ui->barStep(), step);
    Time::setTimeScale(1);
    EventManager::ParkingBarProgressEvent.raise(0.0f); // the falling step, not the rising one
    seconds(5);
    EXPECT_LT(barFill->fillAmount(), 0.01f);
}

} // namespace
