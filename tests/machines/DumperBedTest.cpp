// The dumper bed: tipping from the "Vertical1" axis, and what unloading sand or stones counts.
#include "tests/machines/MachinesFixture.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "src/machines/DumperToolWorking.h"

using namespace sw;

namespace {

// Drives a dumper truck's bed through DumperToolWorking and checks both the motion and the task
// count that unloading leads to. The fixture builds a truck with bed, bar, two loads and a
// particle object, all loads hidden. Motion tests feed an axis and let frames run; unloading tests
// show a load, set the bed's angle directly and watch LevelManager's counters and the recorder's
// event list. Tests that loop over cases call SetUp again, because the counters and recorded
// events of one case would spoil the next.
class DumperBed : public MachinesTest {
protected:
    // The base SetUp comes first because it provides the world used here. The "Vehicle" tag
    // matters: without it the tool neither moves the bed nor unloads, as a test below shows.
    void SetUp() override {
        MachinesTest::SetUp();
        truck = world->createObject("DumperTruck");
        truck->setTag("Vehicle");
        bed = child("DumperBack", truck);
        bar = child("DumperBackBar", truck);
        sand = child("DumperSand", bed);
        stones = child("DumperStones", bed);
        particles = child("DumperParticles", bed);
        for (SceneObject* o : {sand, stones, particles}) o->setActive(false);
        tool = truck->addComponent<DumperToolWorking>();
        tool->dumperBack = bed;
        tool->dumperBackBar = bar;
        tool->dumperSand = sand;
        tool->DumperStones = stones;
        tool->dumperParticles = particles;
    }
    SceneObject* child(const std::string& name, SceneObject* parent) {
        SceneObject* o = world->createObject(name);
        o->setParent(parent, false);
        return o;
    }
    void axis(float v) { world->service<Input>().setVirtualAxis("Vertical1", v); }
    float bedAngle() const { return bed->transform().localEulerAngles().x; }
    float barAngle() const { return bar->transform().localEulerAngles().x; }
    // Puts the bed at an angle without running the axis, so an unloading test need not wait for it
    // to rise.
    void standBedAt(float deg) { bed->transform().setLocalEulerAngles({deg, 0, 0}); }
    /// Frames until the recorder has seen something, at most n; returns the frames run.
    int framesUntilEvent(int n) {
        // Returns 0 if something has already been recorded, which is how a failure that comes with
        // the last emptying step reads as no delay.
        int i = 0;
        while (i < n && recorder->all().empty()) {
            frames(1);
            ++i;
        }
        return i;
    }

    SceneObject *truck = nullptr, *bed = nullptr, *bar = nullptr;
    SceneObject *sand = nullptr, *stones = nullptr, *particles = nullptr;
    DumperToolWorking* tool = nullptr;
};

// The bed turns 25 degrees a second at full axis: 1.3 s gives 32.5, and the 2.3 s after the next
// 60 frames would give 57.5 but for the stop at 55. Three seconds the other way are more than the
// 2.2 s it needs to get back to 0.
TEST_F(DumperBed, TheAxisTipsBedAndBarToTheirStopsAndBack) {
    axis(1);
    frames(78); // 1.3 s
    EXPECT_NEAR(barAngle(), 90.0f, 1.2f);
    EXPECT_NEAR(bedAngle(), 32.5f, 0.5f);
    frames(60);
    EXPECT_FLOAT_EQ(barAngle(), 90.0f);
    EXPECT_FLOAT_EQ(bedAngle(), 55.0f);
    axis(-1);
    frames(180);
    EXPECT_FLOAT_EQ(bedAngle(), 0.0f);
    EXPECT_FLOAT_EQ(barAngle(), 0.0f);
}

TEST_F(DumperBed, TheKeysAxisServesWhenNoJoystickIsHeld) {
    // No virtual axis is set here, so the override has to come through. Half the axis for one
    // second gives 25 x 0.5 = 12.5 degrees.
    world->service<Input>().setAxisOverride("Vertical1", 0.5f);
    frames(60);
    EXPECT_NEAR(bedAngle(), 12.5f, 0.5f);
}

// Load, angle and axis would all cause movement or unloading on an active machine, so the missing
// tag is the one thing that holds them back.
TEST_F(DumperBed, OnAMachineThatIsNotActiveNothingMovesOrUnloads) {
    truck->setTag("Untagged");
    sand->setActive(true);
    standBedAt(40);
    axis(1);
    frames(120);
    EXPECT_FLOAT_EQ(bedAngle(), 40.0f);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_EQ(LevelManager::dumperTasks, 0);
    EXPECT_TRUE(recorder->all().empty());
}

// The total is the number of dumper tasks in the level and doneBefore the number counted before
// this load is tipped.
struct SandCase {
    const char* what;
    int total, doneBefore;
    std::vector<std::string> events;
    float delay; ///< s from the last emptying step to the events
};

TEST_F(DumperBed, TippedSandEmptiesIn71StepsThenWinsOrFails) {
    const SandCase cases[] = {
        {"the last task: a win 4 s later", 2, 1, {"advert", "complete"}, 4.0f},
        {"a task still open: failed at once", 2, 0, {"advert", "fail"}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        setTotals(c.total, 0);
        LevelManager::dumperTasks = c.doneBefore;
        sand->setActive(true);
        sand->transform().setLocalScale({1, 1, 1});
        standBedAt(20);
        frames(1);
        EXPECT_TRUE(particles->activeSelf());
        EXPECT_TRUE(tool->ActivateParticles);
        int steps = 0;
        float last = 1.0f;
        // Ends when the task is counted; the limit of 200 frames keeps a load that never empties
        // from hanging the test.
        while (steps < 200 && LevelManager::dumperTasks == c.doneBefore) {
            frames(1);
            float y = sand->transform().localScale().y;
            // Counts frames in which the height changed, so a frame without a step does not
            // matter. From 1.0 down to 0.29 in 71 steps is 0.01 a step.
            if (y != last) ++steps;
            last = y;
        }
        EXPECT_EQ(steps, 71);
        EXPECT_NEAR(sand->transform().localScale().y, 0.29f, 1e-4f);
        EXPECT_FLOAT_EQ(sand->transform().localScale().x, 1.0f);
        EXPECT_TRUE(sand->activeSelf()) << "the emptied load stays shown";
        EXPECT_FLOAT_EQ(tool->counter, 1.0f);
        int waited = framesUntilEvent(400);
        // The wait is counted from the frame that counted the task, with a tolerance of three
        // frames.
        EXPECT_NEAR(waited / 60.0f, c.delay, 0.05f);
        EXPECT_EQ(recorder->all(), c.events);
    }
}

// The bed goes down after a few steps, and the 86 frames run in all are enough for the 71 steps.
// The task still counts, so lowering the bed does not cancel an emptying that has begun.
TEST_F(DumperBed, LoweringTheBedHidesTheEffectButTheEmptyingGoesOn) {
    setTotals(1, 0);
    sand->setActive(true);
    sand->transform().setLocalScale({1, 1, 1});
    standBedAt(21);
    frames(5);
    standBedAt(10);
    frames(1);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_FALSE(tool->ActivateParticles);
    frames(80);
    EXPECT_EQ(LevelManager::dumperTasks, 1);
    EXPECT_NEAR(sand->transform().localScale().y, 0.29f, 1e-4f);
}

// The events are those expected in the very frame of tipping; an empty list means that the win is
// still to come.
struct StoneCase {
    const char* what;
    float bed;
    int total, doneBefore;
    std::vector<std::string> events;
};

TEST_F(DumperBed, TippedStonesCountAtOnceAndATaskStillOpenFails) {
    const StoneCase cases[] = {
        {"the last task at 20 deg", 20, 2, 1, {}},
        {"the last task at 40 deg", 40, 2, 1, {}},
        {"a task open at 20 deg", 20, 2, 0, {"advert", "fail"}},
        {"a task open at 29 deg", 29, 2, 0, {"advert", "fail"}},
        {"a task open at 35 deg", 35, 2, 0, {"advert", "fail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        setTotals(c.total, 0);
        LevelManager::dumperTasks = c.doneBefore;
        stones->setActive(true);
        standBedAt(c.bed);
        frames(1);
        EXPECT_EQ(LevelManager::dumperTasks, c.doneBefore + 1);
        EXPECT_EQ(recorder->all(), c.events);
        frames(2); // counted once per tipping
        EXPECT_EQ(LevelManager::dumperTasks, c.doneBefore + 1);
        if (c.events.empty()) { // the win comes 4 s after the tipping
            // Three frames have run since the bed was set, so about 3.95 s of the 4 s remain.
            EXPECT_NEAR(framesUntilEvent(400) / 60.0f, 4.0f - 3.0f / 60.0f, 0.05f);
            EXPECT_EQ(recorder->all(), (std::vector<std::string>{"advert", "complete"}));
        }
    }
}

// The count must end at 2 and not 3: with both loads shown, the sand adds its one task and the
// stones add none.
TEST_F(DumperBed, SandGoesBeforeStonesWhenBothAreLoaded) {
    setTotals(2, 0);
    LevelManager::dumperTasks = 1;
    sand->setActive(true);
    stones->setActive(true);
    standBedAt(25);
    frames(1);
    EXPECT_EQ(LevelManager::dumperTasks, 1) << "sand is emptied first, stones are not counted";
    frames(80);
    EXPECT_EQ(LevelManager::dumperTasks, 2);
}

TEST_F(DumperBed, NoWinArrivesAfterTheTruckIsGone) {
    setTotals(1, 0);
    stones->setActive(true);
    standBedAt(25);
    frames(1);
    ASSERT_EQ(LevelManager::dumperTasks, 1);
    frames(60);
    world->activateScene(std::make_unique<Scene>("Gameplay", 3)); // replay before the win
    // The old recorder went with the old scene, so a new one has to listen. The 5 s that follow
    // cover the roughly 3 s left of the win's delay.
    recorder = world->createObject("Recorder")->addComponent<Recorder>();
    frames(300);
    EXPECT_TRUE(recorder->all().empty());
}

} // namespace
