/*
 * Builds a small gameplay scene by hand, stores a level number, and checks what level set-up makes
 * of it: the machine chosen and its place, the task counters, the active level child and the order
 * of raised events. A spy component turns events into short strings, so a whole start-up compares
 * as one list. The level number has to be stored before the managers are activated, and a frame
 * runs before results are read. The spy also plays the objective dialog by setting the time scale
 * to 0, so delayed calls wait until a test restores it.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/GameTypes.h"
#include "src/events/EventManager.h"
#include "src/game/LevelManager.h"
#include "src/vehicle/VehicleManager.h"
#include "src/GameState.h"

using namespace sw;

namespace {

/// Records what the level set-up raises.
class Spy : public Component {
public:
    std::vector<std::string> seen;
    std::string objective;
    // Starts at -1 so that an objective that was never raised cannot pass for one raised with
    // cleared counters, which gives 0.
    int countersAtObjective = -1;
    void onEnable() override {
        // The events are statics of EventManager and outlive this component, so each add here
        // needs its matching remove in onDisable; a handler left behind would point at a destroyed
        // spy.
        EventManager::ObjectiveDialogeEvent.add(this, &Spy::Objective);
        EventManager::DumperUpperColliderEvent.add(this, &Spy::Upper);
        EventManager::DumperSandScaleEvent.add(this, &Spy::Sand);
        EventManager::DumperStonesEvent.add(this, &Spy::Stones);
        EventManager::SwitchToolControlsEvent.add(this, &Spy::Tools);
        EventManager::SwitchVehicleControlsEvent.add(this, &Spy::Controls);
        EventManager::ToolSelectEvent.add(this, &Spy::ToolSelect);
        EventManager::MiniMapTargetEvent.add(this, &Spy::MiniMap);
    }
    void onDisable() override {
        EventManager::ObjectiveDialogeEvent.remove(this, &Spy::Objective);
        EventManager::DumperUpperColliderEvent.remove(this, &Spy::Upper);
        EventManager::DumperSandScaleEvent.remove(this, &Spy::Sand);
        EventManager::DumperStonesEvent.remove(this, &Spy::Stones);
        EventManager::SwitchToolControlsEvent.remove(this, &Spy::Tools);
        EventManager::SwitchVehicleControlsEvent.remove(this, &Spy::Controls);
        EventManager::ToolSelectEvent.remove(this, &Spy::ToolSelect);
        EventManager::MiniMapTargetEvent.remove(this, &Spy::MiniMap);
    }
    void Objective(bool show, std::string text) {
        seen.push_back(show ? "objective" : "objective-off");
        objective = text;
        // Samples the counters at the moment of the event. The fixture leaves 4 + 2 + 9 = 15 in
        // them, so 0 shows they were cleared first and that the new total is set only after the
        // objective opens.
        countersAtObjective = LevelManager::dumperTasks + LevelManager::excavatorTasks + LevelManager::totalTasks;
        Time::setTimeScale(0.0f); // the dialog stops time
    }
    void Upper(bool on) { seen.push_back(on ? "upper" : "upper-off"); }
    void Sand() { seen.push_back("sand"); }
    void Stones(bool on) { seen.push_back(on ? "stones" : "stones-off"); }
    void Tools(bool on) { seen.push_back(on ? "tools" : "drive"); }
    // Logs the manager's current index instead of the object passed in, which proves the index is
    // already updated when the event goes out.
    void Controls(SceneObject*) { seen.push_back("controls:" + std::to_string(VehicleManager::currentVehicleIndex)); }
    void ToolSelect(int i) { seen.push_back("toolselect:" + std::to_string(i)); }
    void MiniMap(SceneObject*) { seen.push_back("minimap:" + std::to_string(VehicleManager::currentVehicleIndex)); }
};

class LevelSetup : public ::testing::Test {
protected:
    // Also called by hand at the top of loops that try several levels. It gives each round an
    // empty preference store and stale counters again, while the same World lives on and build()
    // replaces its scene.
    void SetUp() override {
        registerGameTypes();
        std::string dir = ::testing::TempDir() + "/sw_levels-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        // Has to come before the store is constructed on the same path, or a level number saved by
        // an earlier test could be read back.
        std::filesystem::remove(dir + "/prefs.txt");
        PreferenceStore::setGlobal(std::make_unique<PreferenceStore>(dir + "/prefs.txt"));
        resetGameClassState();
        // Counters left over from an earlier level.
        LevelManager::dumperTasks = 4;
        LevelManager::excavatorTasks = 2;
        LevelManager::totalTasks = 9;
    }

    /// The gameplay layout in miniature: the spy, the machines, then the level manager.
    void build(int levelChildren, bool dumperposInLevels = true) {
        world.activateScene(std::make_unique<Scene>("Gameplay", 3));
        SceneObject* spyObj = world.createObject("Spy");
        // The spy is added before either manager is switched on, so its handlers are in place when
        // set-up starts raising events.
        spy = spyObj->addComponent<Spy>();
        SceneObject* vm = world.createObject("VehicleManager");
        // Both managers stay inactive while their children are attached and are activated at the
        // end, vehicles before levels. The order of creation also fixes the machine index: the
        // truck is child 0, the excavator child 1.
        vm->setActive(false);
        vm->addComponent<VehicleManager>();
        truck = world.createObject("DumperTruck");
        truck->setParent(vm);
        truck->transform().setPosition({-10, 1, -60});
        // The two bodies start with different constraints, so a test can tell a body that was
        // changed from one that was left alone.
        truck->addComponent<RigidBody>()->constraints = FreezeAll;
        excavator = world.createObject("Excavator");
        excavator->setParent(vm);
        excavator->setActive(false);
        excavator->transform().setPosition({10, 1, -60});
        excavator->addComponent<RigidBody>()->constraints = FreezeRotation;
        lm = world.createObject("LevelManager");
        lm->setActive(false);
        lm->addComponent<LevelManager>();
        for (int i = 1; i <= levelChildren; ++i) {
            SceneObject* lvl = world.createObject("Level" + std::to_string(i));
            lvl->setParent(lm);
            lvl->setActive(false);
            SceneObject* vp = world.createObject("vehiclepos");
            vp->setParent(lvl);
            // Each level gets its own spot and heading, so a mix-up of levels shows in the
            // numbers: level 7 has position (7, 2, 70) and a yaw of 70 degrees.
            vp->transform().setPosition({float(i), 2, float(10 * i)});
            vp->transform().setEulerAngles({0, float(10 * i), 0});
            if (dumperposInLevels && (i == 3 || i == 7)) {
                SceneObject* dp = world.createObject("dumperpos");
                dp->setParent(lvl);
                // Height 3 here against 2 for vehiclepos tells which of the two markers a machine
                // was placed on.
                dp->transform().setPosition({float(i), 3, -5});
            }
        }
        vm->setActive(true);
        lm->setActive(true);
    }
    void frames(int n) {
        // Sixty frames make one second at time scale 1; at scale 0 the frames still run but
        // delayed calls do not advance.
        for (int i = 0; i < n; ++i) world.tick(1.0f / 60.0f);
    }

    World world{{SW_TEST_DATA}};
    Spy* spy = nullptr;
    SceneObject *truck = nullptr, *excavator = nullptr, *lm = nullptr;
};

// One expected set-up. The two totals are checked separately and their sum against totalTasks, so
// a free-mode row expects 1000 + 1000 = 2000.
struct Row {
    int levelno;
    const char* objective;
    int machine; ///< -1: random
    int dumperTotal, excavatorTotal;
    std::vector<std::string> extra; ///< events after the machine switch
};

class MissionTable : public LevelSetup, public ::testing::WithParamInterface<Row> {};

} // namespace

TEST_P(MissionTable, SetsUpTheLevel) {
    const Row& r = GetParam();
    PreferenceStore::global().setInt("levelno", r.levelno);
    // Seeded before build() so that the random machine of the free-mode rows is the same on each
    // run.
    Random::seed(7);
    build(10);
    frames(1);
    EXPECT_EQ(spy->objective, r.objective);
    EXPECT_EQ(spy->countersAtObjective, 0) << "old counters must be cleared before the objective opens";
    EXPECT_EQ(LevelManager::dumperTotalTasks, r.dumperTotal);
    EXPECT_EQ(LevelManager::excavatorTotalTasks, r.excavatorTotal);
    EXPECT_EQ(LevelManager::totalTasks, r.dumperTotal + r.excavatorTotal);
    EXPECT_EQ(LevelManager::dumperTasks + LevelManager::excavatorTasks, 0);
    // Read back instead of taken from the row, because rows with -1 accept either machine; the
    // checks below then follow whichever was picked.
    int machine = VehicleManager::currentVehicleIndex;
    if (r.machine >= 0) {
        EXPECT_EQ(machine, r.machine);
    }
    SceneObject* active = machine == 0 ? truck : excavator;
    EXPECT_TRUE(active->activeInHierarchy());
    EXPECT_EQ(active->tag(), "Vehicle");
    // The list is compared whole, so order and absence count too. Level 3 expects no "tools" entry
    // here, since that call is delayed and the objective has stopped time.
    std::vector<std::string> want = {"objective", "controls:" + std::to_string(machine),
                                     "toolselect:" + std::to_string(machine), "minimap:" + std::to_string(machine)};
    want.insert(want.end(), r.extra.begin(), r.extra.end());
    EXPECT_EQ(spy->seen, want);
    // For levels 11 and 31 no index matches, so this expects all ten children to be inactive.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(lm->child(i - 1)->activeSelf(), i == r.levelno) << "level child " << i;
    if (r.levelno >= 1 && r.levelno <= 10) {
        Vec3 p = active->transform().position();
        EXPECT_NEAR(p.x, r.levelno, 1e-4);
        EXPECT_NEAR(p.z, 10 * r.levelno, 1e-4);
        EXPECT_NEAR(active->transform().eulerAngles().y, 10 * r.levelno, 1e-2);
    } else {
        Vec3 want0 = machine == 0 ? Vec3{-10, 1, -60} : Vec3{10, 1, -60};
        EXPECT_EQ(active->transform().position(), want0) << "no level child: the scene's placement stays";
    }
}

// Machine and totals vary independently: level 7 starts in the excavator yet counts 5 dumper
// tasks. Levels 11 and 31 have no child among the ten built and share the free-mode values.
INSTANTIATE_TEST_SUITE_P(
    Levels, MissionTable,
    ::testing::Values(Row{1, "Park the Dumper truck on contruction site.", 0, 1, 0, {}},
                      Row{2, "Park the Excavator machine on contruction site.", 1, 0, 1, {}},
                      Row{3, "Dig up the surface and pour it into dumper truck", 1, 0, 3, {"upper"}},
                      Row{4, "Drive the dumper truck and dump the sand on another site.", 0, 2, 0, {"sand"}},
                      Row{5, "Drive the dumper truck on construction site", 0, 1, 0, {}},
                      Row{6, "Drive the Excavator on material collection site", 1, 0, 1, {}},
                      Row{7, "Pick up Stone and put it into dumper truck.", 1, 5, 0, {"upper"}},
                      Row{8, "Dump these stones on site", 0, 2, 0, {"stones"}},
                      Row{9, "Park the dumper truck", 0, 1, 0, {}},
                      Row{10, "Park the Excavator machine", 1, 0, 1, {}},
                      Row{11, "Drive CareFully and Explore the dangerous track!", -1, 1000, 1000, {}},
                      Row{31, "Drive CareFully and Explore the dangerous track!", -1, 1000, 1000, {}}),
    [](const ::testing::TestParamInfo<Row>& p) { return "levelno_" + std::to_string(p.param.levelno); });

// In both levels the excavator is the chosen machine, yet the truck is moved to dumperpos as well.
// The delay is bracketed around 60 frames: nothing after 59, done after 61.
TEST_F(LevelSetup, LevelsThreeAndSevenParkTheTruckAndFireDelayedCallsOnlyAfterTimeResumes) {
    for (int level : {3, 7}) {
        SetUp();
        PreferenceStore::global().setInt("levelno", level);
        build(10);
        frames(1);
        Vec3 p = truck->transform().position();
        EXPECT_NEAR(p.x, level, 1e-4);
        EXPECT_NEAR(p.y, 3, 1e-4);
        auto* body = truck->getComponent<RigidBody>();
        // Overwrites the FreezeAll given by build(), so a FreezeAll seen later can only have been
        // set by the delayed call.
        body->constraints = FreezeNone;
        frames(300); // the objective dialog holds time at 0
        EXPECT_EQ(body->constraints, FreezeNone);
        EXPECT_EQ(std::count(spy->seen.begin(), spy->seen.end(), "tools"), 0);
        Time::setTimeScale(1.0f); // the objective's OK
        frames(59);
        EXPECT_EQ(body->constraints, FreezeNone) << "level " << level;
        frames(2);
        EXPECT_EQ(body->constraints, FreezeAll) << "level " << level;
        EXPECT_EQ(std::count(spy->seen.begin(), spy->seen.end(), "tools"), level == 3 ? 1 : 0);
        if (level == 3) {
            // The tool switch locks the excavator in place, all axes.
            EXPECT_EQ(excavator->getComponent<RigidBody>()->constraints, FreezeAll);
        }
    }
}

// The excavator is the chosen machine in these three levels, so its body is the one the event acts
// on. The exact comparison for level 7 also shows that the rotation lock from build() is gone.
TEST_F(LevelSetup, ToolControlsFreezeOnlyZInLevelSevenAndDrivingFreesTheMachine) {
    struct Case {
        int level;
        int frozen;
    };
    for (Case c : {Case{7, FreezePositionZ}, Case{3, FreezeAll}, Case{2, FreezeAll}}) {
        SetUp();
        PreferenceStore::global().setInt("levelno", c.level);
        build(10);
        frames(1);
        auto* body = excavator->getComponent<RigidBody>();
        EventManager::SwitchToolControlsEvent.raise(true);
        EXPECT_EQ(body->constraints, c.frozen) << "level " << c.level;
        EventManager::SwitchToolControlsEvent.raise(false);
        EXPECT_EQ(body->constraints, FreezeNone);
    }
}

// The level child and the mission text are looked up separately: level 11 finds child index 10 and
// its vehiclepos at z = 10 * 11 = 110, while the objective still comes from the free-mode case.
TEST_F(LevelSetup, ALevelChildBeyondTenIsUsedWithTheFreeModeRow) {
    PreferenceStore::global().setInt("levelno", 11);
    build(12);
    frames(1);
    EXPECT_TRUE(lm->child(10)->activeSelf());
    EXPECT_EQ(spy->objective, "Drive CareFully and Explore the dangerous track!");
    SceneObject* active = VehicleManager::currentVehicleIndex == 0 ? truck : excavator;
    EXPECT_NEAR(active->transform().position().z, 110, 1e-4);
}

// The marker decides both the truck's move and the "upper" event, which the level 7 row does
// expect when the marker exists. The five tasks are set either way.
TEST_F(LevelSetup, LevelSevenWithoutDumperposSkipsThePlacement) {
    PreferenceStore::global().setInt("levelno", 7);
    build(10, false);
    frames(1);
    EXPECT_EQ(truck->transform().position(), (Vec3{-10, 1, -60}));
    EXPECT_EQ(LevelManager::totalTasks, 5);
    EXPECT_EQ(std::count(spy->seen.begin(), spy->seen.end(), "upper"), 0);
}

TEST_F(LevelSetup, ChangeVehicleLeavesTheOtherMachineAndClearsConstraints) {
    PreferenceStore::global().setInt("levelno", 2);
    build(10);
    frames(1);
    // The excavator was built with FreezeRotation, so FreezeNone here is the work of the vehicle
    // change.
    EXPECT_EQ(excavator->getComponent<RigidBody>()->constraints, FreezeNone);
    EXPECT_EQ(truck->getComponent<RigidBody>()->constraints, FreezeAll) << "the idle truck is untouched";
    EXPECT_EQ(truck->tag(), "Untagged");
    // The same index again repeats every step and raise.
    spy->seen.clear();
    // Raising runs the handlers before it returns, so no frame is needed before the log is read.
    EventManager::VehicleChangeEvent.raise(1);
    EXPECT_EQ(spy->seen, (std::vector<std::string>{"controls:1", "toolselect:1", "minimap:1"}));
}

TEST_F(LevelSetup, AMissingVehicleChildIsAnErrorLineNotACrash) {
    PreferenceStore::global().setInt("levelno", 1);
    build(10);
    frames(1);
    int before = VehicleManager::currentVehicleIndex;
    // The manager has two children, so index 5 is out of range; the current index has to keep its
    // old value rather than take the bad one.
    EventManager::VehicleChangeEvent.raise(5);
    EXPECT_EQ(VehicleManager::currentVehicleIndex, before);
    EXPECT_TRUE(Log::containsSince("no vehicle child at index 5"));
}

TEST_F(LevelSetup, FreezeBeforeAnyChangeDoesNothing) {
    // Builds its own scene without a LevelManager, because build() would have set-up choose a
    // machine and the state before any choice could not be observed.
    world.activateScene(std::make_unique<Scene>("S", 3));
    SceneObject* vm = world.createObject("VM");
    vm->addComponent<VehicleManager>();
    SceneObject* machine = world.createObject("Truck");
    machine->setParent(vm);
    auto* body = machine->addComponent<RigidBody>();
    body->setConstraints(FreezeNone);
    EventManager::SwitchToolControlsEvent.raise(true); // no machine chosen yet
    EXPECT_EQ(body->constraints, FreezeNone) << "only the chosen machine is frozen, and none is chosen";
    EventManager::VehicleChangeEvent.raise(0);
    EventManager::SwitchToolControlsEvent.raise(true);
    EXPECT_EQ(body->constraints, FreezeAll) << "once chosen, the same machine freezes";
}
