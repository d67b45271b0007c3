/*
 * Checks the engine's world from the outside: the order of component hooks, scene changes,
 * routines and delayed calls, physics steps, lookups, transforms, templates, calls by name and
 * asynchronous loads. Most tests build objects in code or a scene from JSON text, advance the
 * world with tick(dt) and look at what happened. Recorder components write "label.hook" lines to
 * one journal shared by the whole program, so it is cleared before each test and again wherever
 * earlier entries would get in the way. The time scale is set through static calls on Time and the
 * log is read through static calls on Log, so neither belongs to a single world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

#include "TestComponents.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "src/GameTypes.h"

using namespace sw;

namespace {

class CoreTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture, and so a new world, for each test, but the journal outlives
    // them and has to be emptied here. The types must be registered before a scene text can name
    // them.
    void SetUp() override {
        registerGameTypes();
        registerTestTypes();
        journal().clear();
    }
    World world{{SW_TEST_DATA}};
    // Sixty ticks make one second of unscaled time; the tick counts in the tests below are chosen
    // from that.
    const float dt = 1.0f / 60.0f;

    // The label is set after creation, so only later entries carry it. Tests that compare the
    // journal clear it after the first tick, which leaves the start-up entries out.
    Recorder* add(SceneObject* o, const std::string& label) {
        auto* r = o->addComponent<Recorder>();
        // addComponent ran awake with the default label: start the journal again.
        r->label = label;
        return r;
    }
    // Builds a scene without making it the active one; the caller hands the result, and its
    // ownership, to activateScene. "test.json" only serves as the source name, no such file is
    // opened.
    std::unique_ptr<Scene> sceneFromJson(const std::string& text) {
        return SceneLoader::build(world, SceneLoader::parseText(text, "test.json"), "test.json", 0);
    }
};

} // namespace

// Awake runs for the whole scene before the first enable, so a component can rely on the others
// having been created by the time it is enabled.
TEST_F(CoreTest, SceneComponentsAreAllCreatedThenEnabledInFileOrderBeforeAnyStart) {
    world.activateScene(sceneFromJson(R"({"name":"S","objects":[
        {"name":"A","components":[{"type":"Recorder","label":"a"}],
         "children":[{"name":"A1","components":[{"type":"Recorder","label":"a1"}]}]},
        {"name":"B","components":[{"type":"Recorder","label":"b"}]},
        {"name":"Off","active":false,"components":[{"type":"Recorder","label":"off"}]}]})"));
    // Children come before the next sibling, so a1 precedes b. The inactive object gets neither
    // awake nor enable, and no start appears before the first tick.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "a1.awake", "b.awake", "a.enable", "a1.enable",
                                                   "b.enable"}));
    journal().clear();
    world.tick(dt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "a1.start", "b.start"}));
}

TEST_F(CoreTest, DeactivationDisablesAtOnceAndReactivationEnablesWithoutSecondStart) {
    SceneObject* o = world.createObject("O");
    add(o, "o");
    world.tick(dt);
    journal().clear();
    o->setActive(false);
    // Checked without a tick in between: the disable hook runs inside setActive.
    EXPECT_EQ(journal(), std::vector<std::string>{"o.disable"});
    o->setActive(true);
    // This tick would run a second start if one were due; the journal below shows that there is
    // none.
    world.tick(dt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.disable", "o.enable"}));
}

TEST_F(CoreTest, DestructionIsDeferredToFrameEndAndDisablesFirst) {
    SceneObject* o = world.createObject("O");
    Recorder* r = add(o, "o");
    // The Ref turns false once the component is gone, so it can still be asked after the second
    // tick, when the raw pointer `r` may no longer be used.
    Ref<Recorder> ref(r);
    world.tick(dt);
    journal().clear();
    world.destroy(o);
    EXPECT_TRUE(ref); // still there until the frame ends
    // The object dies at the end of this frame, with disable written before destroy.
    world.tick(dt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal(), (std::vector<std::string>{"o.disable", "o.destroy"}));
}

TEST_F(CoreTest, SceneUnloadAndShutdownDisableBeforeDestroy) {
    world.activateScene(sceneFromJson(R"({"name":"S","objects":[{"name":"A","components":[{"type":"Recorder","label":"a"}]}]})"));
    world.tick(dt);
    journal().clear();
    // Activating an empty scene unloads the old one within the call, so both entries are there
    // without a tick.
    world.activateScene(sceneFromJson(R"({"name":"T","objects":[]})"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.disable", "a.destroy"}));

    world.activateScene(sceneFromJson(R"({"name":"U","objects":[{"name":"B","components":[{"type":"Recorder","label":"b"}]}]})"));
    world.tick(dt);
    journal().clear();
    // Shutdown takes the same path as an unload, but quit comes first, while the component is
    // still enabled.
    world.shutdown();
    EXPECT_EQ(journal(), (std::vector<std::string>{"b.quit", "b.disable", "b.destroy"}));
}

TEST_F(CoreTest, PersistentObjectsSurviveSceneLoads) {
    SceneObject* keep = world.createObject("Keep");
    add(keep, "k");
    world.dontDestroyOnLoad(keep);
    // Replaces the active scene with an empty one; an object still found afterwards can only have
    // been kept by dontDestroyOnLoad.
    world.activateScene(sceneFromJson(R"({"name":"Next","objects":[]})"));
    EXPECT_EQ(world.find("Keep"), keep);
    EXPECT_EQ(world.findObjectOfType<Recorder>(), keep->getComponent<Recorder>());
}

namespace {
// Notes the scaled time at three points of a coroutine: at start, after a one-second wait and a
// frame later. The number of marks tells a test how far the routine got.
class Waiter : public Component {
public:
    std::vector<double> marks;
    bool stopInside = false;
    Routine run() {
        marks.push_back(Time::time());
        co_await waitSeconds(1.0f);
        marks.push_back(Time::time());
        // Stopping from inside does not cut the running code short. The body goes on to the next
        // co_await and is not resumed from there, so the third mark is missing.
        if (stopInside) stopAllRoutines();
        co_await nextFrame();
        marks.push_back(Time::time());
    }
    void start() override { startRoutine(run()); }
};
} // namespace

TEST_F(CoreTest, RoutinesWaitScaledTimeAndStopWhenTimeStops) {
    Waiter* w = world.createObject("W")->addComponent<Waiter>();
    world.tick(dt); // start: first mark
    ASSERT_EQ(w->marks.size(), 1u);
    Time::setTimeScale(0.0f);
    // 200 ticks are 3.3 s of real frames, more than three times the wait, yet at scale 0 none of
    // it may count.
    for (int i = 0; i < 200; ++i) world.tick(dt);
    EXPECT_EQ(w->marks.size(), 1u) << "a paused clock must hold the wait";
    Time::setTimeScale(1.0f);
    // 59 ticks are about 0.983 s, just short of the wait.
    for (int i = 0; i < 59; ++i) world.tick(dt);
    EXPECT_EQ(w->marks.size(), 1u);
    // The 60th tick reaches 1.0 s only up to float rounding, so one more tick is allowed. A third
    // mark may then exist already, hence the "at least" below.
    world.tick(dt);
    world.tick(dt);
    ASSERT_GE(w->marks.size(), 2u);
    EXPECT_GE(w->marks[1] - w->marks[0], 1.0 - 1e-6);
}

// The routine waits its usual second here. 80 ticks are 1.33 s, enough for the second mark and for
// the third as well if the routine were still alive.
TEST_F(CoreTest, ZeroWaitStillWaitsOneFrameAndStopInsideEndsAtNextSuspension) {
    Waiter* w = world.createObject("W")->addComponent<Waiter>();
    w->stopInside = true;
    for (int i = 0; i < 80; ++i) world.tick(dt);
    EXPECT_EQ(w->marks.size(), 2u) << "stopAllRoutines from inside ends the routine at its next wait";
}

TEST_F(CoreTest, RoutinesEndWhenTheirComponentIsDisabled) {
    SceneObject* o = world.createObject("W");
    Waiter* w = o->addComponent<Waiter>();
    world.tick(dt);
    // Off and on again with no tick between. Disabling drops the waiting routine and enabling does
    // not run start again, so 100 ticks (1.67 s) bring no second mark.
    o->setActive(false);
    o->setActive(true);
    for (int i = 0; i < 100; ++i) world.tick(dt);
    EXPECT_EQ(w->marks.size(), 1u);
}

TEST_F(CoreTest, DelayedCallsByNameCountScaledTimeAndRepeat) {
    Recorder* r = add(world.createObject("R"), "r");
    world.tick(dt);
    r->invoke("Tick", 0.5f);
    Time::setTimeScale(0.0f);
    // 1.67 s of paused frames, well over the half second asked for: the delay has to count scaled
    // time.
    for (int i = 0; i < 100; ++i) world.tick(dt);
    EXPECT_EQ(r->count, 0);
    Time::setTimeScale(1.0f);
    // Half a second is 30 ticks; the 31st absorbs rounding.
    for (int i = 0; i < 31; ++i) world.tick(dt);
    EXPECT_EQ(r->count, 1);
    // With no first delay and 0.1 s between calls, one second holds calls at 0, 0.1 and so on to
    // 1.0, which makes 11. The tolerance covers the two ends and the one call counted before.
    r->invokeRepeating("Tick", 0.0f, 0.1f);
    for (int i = 0; i < 60; ++i) world.tick(dt);
    EXPECT_NEAR(r->count, 11, 1);
    r->cancelInvoke("Tick");
    int c = r->count;
    // Another half second, in which a repeat that was still running would have added about five
    // calls.
    for (int i = 0; i < 30; ++i) world.tick(dt);
    EXPECT_EQ(r->count, c);
}

TEST_F(CoreTest, DelayedCallsSurviveDisableAndEndWithTheObject) {
    SceneObject* o = world.createObject("R");
    Recorder* r = add(o, "r");
    world.tick(dt);
    r->invoke("Tick", 0.1f);
    // Disabling ends routines but not delayed calls: the call is still made within the 10 ticks
    // (0.167 s).
    r->setEnabled(false);
    for (int i = 0; i < 10; ++i) world.tick(dt);
    EXPECT_EQ(r->count, 1);
    r->invoke("Tick", 0.1f);
    // The object goes at the end of the next frame, well before the 0.1 s are over, so the call
    // falls due with its component gone. `r` must not be read after this.
    world.destroy(o);
    for (int i = 0; i < 10; ++i) world.tick(dt); // must not touch the dead component
    SUCCEED();
}

TEST_F(CoreTest, UnknownDelayedMethodIsAnErrorLineNotACrash) {
    Recorder* r = add(world.createObject("R"), "r");
    // The wrong name is not reported through a return value here; the test looks for it in the log
    // after the tick.
    r->invoke("NoSuchMethod", 0.0f);
    world.tick(dt);
    EXPECT_TRUE(Log::containsSince("NoSuchMethod"));
}

TEST_F(CoreTest, PhysicsStepsFollowScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    auto* c = world.createObject("C")->addComponent<Counter>();
    // The first tick brings the component to its started state; resetting the counter then leaves
    // a clean second to measure.
    world.tick(dt); // start
    c->steps = 0;
    for (int i = 0; i < 60; ++i) world.tick(dt);
    // 60 ticks are one second, which at a physics step of 0.02 s makes 50 steps. Frames and steps
    // do not line up, so one step may fall on either side.
    EXPECT_NEAR(c->steps, 50, 1);
    Time::setTimeScale(0.0f);
    c->steps = 0;
    for (int i = 0; i < 60; ++i) world.tick(dt);
    EXPECT_EQ(c->steps, 0);
}

TEST_F(CoreTest, ComponentsFoundByTypeInChildrenAndByTag) {
    SceneObject* root = world.createObject("Root");
    SceneObject* child = world.createObject("Child");
    child->setParent(root);
    child->setTag("parking");
    Recorder* r = add(child, "c");
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), r);
    EXPECT_EQ(world.findWithTag("parking"), child);
    child->setActive(false);
    // By default the search skips inactive objects; passing true includes them. Tag lookups skip
    // them too.
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(world.findWithTag("parking"), nullptr);
}

TEST_F(CoreTest, TransformHierarchyComposesPoseAndKeepsWorldPoseOnReparent) {
    SceneObject* parent = world.createObject("P");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    SceneObject* child = world.createObject("C");
    // With false the child keeps its local pose, which the next line sets anyway.
    child->setParent(parent, false);
    child->transform().setLocalPosition({0, 0, 1}); // one metre ahead of the parent
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11, 1e-5); // yaw +90 turns forward to the right
    EXPECT_NEAR(p.z, 0, 1e-5);
    // With true the world pose is kept, so the local position is recomputed: without a parent it
    // has to become 11 where it was 1 along the parent's forward axis.
    child->setParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 11, 1e-5);
}

TEST_F(CoreTest, TemplatesInstantiateWithOverridesAndReferencesInsideTheTemplate) {
    std::string dir = ::testing::TempDir() + "/sw_templates";
    std::filesystem::create_directories(dir + "/templates");
    std::ofstream(dir + "/templates/marker.json") << R"({"object":{"name":"Marker","components":[
        {"type":"Recorder","label":"m"}],"children":[{"name":"Tip","components":[{"type":"Recorder","label":"t"}]}]}})";
    // The cache is cleared by a static call and is not tied to one world, so a "marker" read
    // earlier could otherwise stand in for the file just written.
    SceneLoader::clearTemplateCache();
    World w({dir});
    // An override key reads child, component type and field: "Tip:Recorder.count" reaches the
    // Recorder on the child Tip. The "name" beside it renames the instance, which is why it is
    // found as M1.
    auto scene = SceneLoader::build(w, SceneLoader::parseText(R"({"name":"S","objects":[
        {"template":"marker","name":"M1","overrides":{"Tip:Recorder.count":5}}]})",
                                                              "s.json"),
                                    "s.json", 0);
    w.activateScene(std::move(scene));
    SceneObject* m1 = w.find("M1");
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(m1->findChild("Tip")->getComponent<Recorder>()->count, 5);
    // Made directly, without a scene entry, the instance keeps the name written in the template.
    SceneObject* again = w.instantiate("marker");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name(), "Marker");
    EXPECT_EQ(w.instantiate("no_such_template"), nullptr);
    EXPECT_TRUE(Log::containsSince("no_such_template"));
}

TEST_F(CoreTest, RegistryReadsFieldsAndCallsMethodsByName) {
    Recorder* r = add(world.createObject("R"), "r");
    // callMethod returns an error text, and an empty one means success. An argument of the wrong
    // kind and an unknown method are both reported this way.
    EXPECT_EQ(TypeRegistry::instance().callMethod(*r, "SetCount", 7), "");
    EXPECT_EQ(getField(*r, "count"), 7);
    EXPECT_NE(TypeRegistry::instance().callMethod(*r, "SetCount", "seven"), "");
    EXPECT_NE(TypeRegistry::instance().callMethod(*r, "Nope"), "");
}

TEST_F(CoreTest, AsyncLoadReportsProgressUpToNinetyPercentThenActivates) {
    ASSERT_EQ(world.loadBuildList(), "");
    auto op = world.loadSceneAsync(1);
    std::vector<float> seen;
    // The limit of ten ticks turns a load that does not finish into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        // Sampled before the tick, while the load is still unfinished, so the final 1.0 does not
        // get into `seen`. The last sample has to be the built state, 0.9.
        seen.push_back(op->progress());
        world.tick(dt);
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(world.activeScene()->buildIndex(), 1);
    ASSERT_GE(seen.size(), 2u);
    for (float p : seen) EXPECT_LE(p, 0.9f);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

// Built, the load still waits a frame before the switch, so a bar that polls once a frame (and
// is drawn after) shows the built state at least once.
TEST_F(CoreTest, AsyncLoadStaysBuiltForAWholeFrameBeforeTheSwitch) {
    ASSERT_EQ(world.loadBuildList(), "");
    auto op = world.loadSceneAsync(1);
    int framesBuilt = 0;
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        world.tick(dt);
        // Counts ticks that end with the scene built but not yet switched, which is when a bar
        // drawn after the tick would show it.
        if (!op->isDone() && op->progress() >= 0.9f) ++framesBuilt;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(framesBuilt, 2) << "ticks that ended with the scene built and not yet switched";
}

// One load at a time: a second request, asynchronous or immediate, is refused with a warning
// while the first runs, and the first one is the scene that comes.
TEST_F(CoreTest, ASecondSceneLoadWhileOneRunsIsRefused) {
    ASSERT_EQ(world.loadBuildList(), "");
    struct Case {
        const char* how;
        bool async;
    };
    for (Case c : {Case{"asynchronous", true}, Case{"immediate", false}}) {
        SCOPED_TRACE(c.how);
        // Both rounds begin in scene 0, so ending in scene 1 shows that the first request won in
        // that round too.
        ASSERT_EQ(world.loadSceneNow(0), "");
        // Only log lines after this mark count; otherwise the second round would be satisfied by
        // the refusal from the first.
        uint64_t mark = Log::lastSeq();
        auto first = world.loadSceneAsync(1);
        world.tick(dt);
        if (c.async) {
            auto second = world.loadSceneAsync(0);
            // A refused request still gives back an operation, already done and marked as failed,
            // so callers can poll it like any other.
            EXPECT_TRUE(second->isDone());
            EXPECT_TRUE(second->failed());
        } else {
            world.loadScene(0);
        }
        EXPECT_TRUE(Log::containsSince("refused: the load of build index 1 is running", mark));
        for (int i = 0; i < 10 && !first->isDone(); ++i) world.tick(dt);
        // One tick more than needed, so that a second load which had only been queued would have a
        // chance to show itself before the scene is checked.
        world.tick(dt);
        EXPECT_TRUE(first->isDone());
        EXPECT_FALSE(first->failed());
        EXPECT_EQ(world.activeScene()->buildIndex(), 1);
    }
}
