// The frame loop's per-phase lists and the tag index: a component is called in the phases its
// class overrides, in scene order, and changes made during a frame show up exactly where a walk
// of the scene at each phase's start would see them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"

using namespace sw;

namespace {

// One list for all components, since those made by the scene loader have no link back to the test.
// It outlives the fixture and is therefore cleared in SetUp.
std::vector<std::string>& calls() {
    static std::vector<std::string> v;
    return v;
}

/// Writes "<label>.<phase>" for each per-frame hook; `onUpdate` lets a test act mid-phase.
class PhaseProbe : public Component {
public:
    std::string label = "p";
    // Runs after the probe's own entry is written, so a change made here falls between this
    // probe's update and the next one's.
    std::function<void()> onUpdate;
    void fixedUpdate() override { calls().push_back(label + ".fixed"); }
    void update() override {
        calls().push_back(label + ".update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { calls().push_back(label + ".late"); }
    void onGUI() override { calls().push_back(label + ".gui"); }
};

// Overrides no hook, so the loop should not list it in any phase.
class Inert : public Component {};
class UpdateOnly : public Component {
public:
    void update() override { calls().push_back("updateonly.update"); }
};
class InheritsUpdate : public UpdateOnly {};
// An override may be private and still be reached through the base class, so finding the phases of
// a class must not depend on access to the hook.
class PrivateLate : public Component {
    void lateUpdate() override { calls().push_back("privatelate.late"); }
};
// Created only by its registered name, not through addComponent with the type.
class LoadedLate : public Component {
public:
    void lateUpdate() override { calls().push_back("loaded.late"); }
};

// One bit for each phase, so the phases of a class can be combined with | and compared as a single
// number.
constexpr uint8_t F = phaseBit(FramePhase::FixedUpdate), U = phaseBit(FramePhase::Update),
                  L = phaseBit(FramePhase::LateUpdate), G = phaseBit(FramePhase::OnGUI);

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        calls().clear();
        registerComponent<LoadedLate>("FrameLoopTest.LoadedLate");
    }
    // No test here reads a data file: objects are made in code and the one scene comes from text.
    World world{{"."}};
    const float dt = 0.02f; // one physics step per frame

    PhaseProbe* probe(SceneObject* o, const std::string& label) {
        auto* p = o->addComponent<PhaseProbe>();
        p->label = label;
        return p;
    }
    /// The calls of one phase in the last frame, e.g. only(".update").
    std::vector<std::string> only(const std::string& suffix) const {
        // Keeps the labels of entries that end in `suffix`, in call order: from "a.update",
        // "a.late", "b.update", only(".update") gives a, b.
        std::vector<std::string> out;
        for (const std::string& c : calls())
            if (c.size() > suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(c.substr(0, c.size() - suffix.size()));
        return out;
    }
    // Clearing first leaves exactly one frame's calls in the list. Tests tick once before using
    // it, so that start is already behind the components.
    void frame() {
        calls().clear();
        world.tick(dt);
    }
};

TEST_F(FrameLoop, AClassIsVisitedInThePhasesItOrAnyBaseOverrides) {
    struct Case {
        const char* what;
        uint8_t phases;
        uint8_t expected;
    };
    // framePhasesOf works from the type alone, with no object made. The last row needs its cast
    // because | on uint8_t values yields an int.
    const Case cases[] = {
        {"overrides nothing", framePhasesOf<Inert>(), 0},
        {"overrides update", framePhasesOf<UpdateOnly>(), U},
        {"inherits an override", framePhasesOf<InheritsUpdate>(), U},
        {"private override", framePhasesOf<PrivateLate>(), L},
        {"overrides all four", framePhasesOf<PhaseProbe>(), static_cast<uint8_t>(F | U | L | G)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.phases, c.expected) << c.what;

    SceneObject* o = world.createObject("O");
    o->addComponent<Inert>();
    o->addComponent<InheritsUpdate>();
    o->addComponent<PrivateLate>();
    world.tick(dt);
    frame();
    // The two calls come from different objects' classes but in phase order, update before late,
    // and Inert adds nothing.
    EXPECT_EQ(calls(), (std::vector<std::string>{"updateonly.update", "privatelate.late"}));
}

TEST_F(FrameLoop, ComponentsMadeByTheSceneLoaderKeepTheirHooks) {
    // Here the component is made from its registered name, so what the loop knows about its hooks
    // has to come with the registration and not from a typed addComponent call.
    world.activateScene(SceneLoader::build(
        world,
        SceneLoader::parseText(R"({"name":"S","objects":[{"name":"A","components":[{"type":"FrameLoopTest.LoadedLate"}]}]})",
                               "test.json"),
        "test.json", 0));
    world.tick(dt);
    frame();
    EXPECT_EQ(calls(), std::vector<std::string>{"loaded.late"});
}

TEST_F(FrameLoop, EveryPhaseRunsInSceneOrderDepthFirstWithPersistentObjectsFirst) {
    SceneObject* a = world.createObject("A");
    SceneObject* b = world.createObject("B");
    SceneObject* a1 = world.createObject("A1");
    a1->setParent(a);
    SceneObject* keep = world.createObject("Keep");
    // Keep was created last, yet it is visited first: persistent objects go ahead of the active
    // scene.
    world.dontDestroyOnLoad(keep);
    probe(a, "a");
    probe(b, "b");
    probe(a1, "a1");
    probe(keep, "keep");
    world.tick(dt);
    frame();
    const std::vector<std::string> order{"keep", "a", "a1", "b"};
    for (const char* phase : {".fixed", ".update", ".late", ".gui"}) EXPECT_EQ(only(phase), order) << phase;

    // b moves from behind a's subtree to under a1. Depth first that is still a, a1, b, so the list
    // must come out unchanged.
    b->setParent(a1); // the order follows the new place at once
    frame();
    EXPECT_EQ(only(".update"), (std::vector<std::string>{"keep", "a", "a1", "b"}));
    // a1 becomes a root after a and takes its child b along: a, a1, b once more, from a third
    // tree.
    a1->setParent(nullptr);
    frame();
    EXPECT_EQ(only(".update"), (std::vector<std::string>{"keep", "a", "a1", "b"}));
    // Now b is a child of a and is visited before the root a1, the first move that changes the
    // order.
    b->setParent(a);
    frame();
    EXPECT_EQ(only(".update"), (std::vector<std::string>{"keep", "a", "b", "a1"}));
}

TEST_F(FrameLoop, AChangeDuringAPhaseShowsFromTheNextPhase) {
    // A, B, C (disabled, already started), D; A's update makes one change.
    struct Case {
        const char* what;
        std::function<void(PhaseProbe& b, PhaseProbe& c, SceneObject& d)> change;
        // Labels expected in the update phase in which the change is made, and in the phases after
        // it.
        std::vector<std::string> update, late;
    };
    // Disabling works at once, even within the phase, while enabling and destroying wait for the
    // next phase: the doomed D still gets its update but no late update.
    const std::vector<Case> cases = {
        {"disabling a later one skips it at once", [](PhaseProbe& b, PhaseProbe&, SceneObject&) { b.setEnabled(false); }, {"a", "d"}, {"a", "d"}},
        {"deactivating a later one skips it at once", [](PhaseProbe& b, PhaseProbe&, SceneObject&) { b.gameObject().setActive(false); }, {"a", "d"}, {"a", "d"}},
        {"enabling one joins at the next phase", [](PhaseProbe&, PhaseProbe& c, SceneObject&) { c.setEnabled(true); }, {"a", "b", "d"}, {"a", "b", "c", "d"}},
        {"destroying one leaves it in this phase only", [](PhaseProbe&, PhaseProbe&, SceneObject& d) { d.world().destroy(&d); }, {"a", "b", "d"}, {"a", "b"}},
    };
    for (const Case& k : cases) {
        // Each case gets a world of its own, made current for as long as the case runs, so no
        // change carries over to the next one.
        World w{{"."}};
        World::setCurrent(&w);
        PhaseProbe* a = probe(w.createObject("A"), "a");
        PhaseProbe* b = probe(w.createObject("B"), "b");
        PhaseProbe* c = probe(w.createObject("C"), "c");
        SceneObject* d = w.createObject("D");
        probe(d, "d");
        w.tick(dt);
        // C has been started by the tick above, so enabling it again needs no start, and only the
        // join at the next phase is tested.
        c->setEnabled(false);
        // A is first in scene order, so the change comes before the update of the other three.
        // Resetting the hook limits it to one frame.
        a->onUpdate = [&] {
            k.change(*b, *c, *d);
            a->onUpdate = nullptr;
        };
        calls().clear();
        w.tick(dt);
        EXPECT_EQ(only(".update"), k.update) << k.what;
        EXPECT_EQ(only(".late"), k.late) << k.what;
        // The GUI phase follows late update and has to see the same components.
        EXPECT_EQ(only(".gui"), k.late) << k.what;
    }
    // The worlds of the loop are gone by now, so the current world has to be the fixture's again.
    World::setCurrent(&world);
}

TEST_F(FrameLoop, AComponentAddedMidFrameRunsOnlyOnceStarted) {
    SceneObject* o = world.createObject("O");
    PhaseProbe* a = probe(o, "a");
    world.tick(dt);
    // The new probe is created in the middle of the update phase. It has not been started, so it
    // misses this frame's late update and takes part from the first phase of the next frame.
    a->onUpdate = [&] {
        probe(world.createObject("New"), "new");
        a->onUpdate = nullptr;
    };
    frame();
    EXPECT_EQ(only(".late"), std::vector<std::string>{"a"});
    frame();
    EXPECT_EQ(only(".fixed"), (std::vector<std::string>{"a", "new"}));
}

TEST_F(FrameLoop, TagLookupsFollowTagChangesActivationDestructionAndOrder) {
    SceneObject* a = world.createObject("A");
    SceneObject* b = world.createObject("B");
    SceneObject* b1 = world.createObject("B1");
    b1->setParent(b);
    EXPECT_EQ(world.findWithTag("parking"), nullptr);
    b1->setTag("parking");
    EXPECT_EQ(world.findWithTag("parking"), b1);
    a->setTag("parking");
    // The result follows scene order, not the order of tagging: a was tagged after b1 but comes
    // first.
    EXPECT_EQ(world.findAllWithTag("parking"), (std::vector<SceneObject*>{a, b1}));
    b->setActive(false); // a parent's activity counts
    EXPECT_EQ(world.findAllWithTag("parking"), std::vector<SceneObject*>{a});
    b->setActive(true);
    world.destroy(a); // marked for destruction: no longer found
    EXPECT_EQ(world.findAllWithTag("parking"), std::vector<SceneObject*>{b1});
    // Ends the frame, which really removes a; the lookup above had already left it out.
    world.tick(dt);
    b1->setTag("Untagged");
    EXPECT_EQ(world.findWithTag("parking"), nullptr);
    // "Untagged" can be searched like any other tag. With a gone, b is the first object in scene
    // order that has it, ahead of its child b1.
    EXPECT_EQ(world.findWithTag("Untagged"), b);

    SceneObject* later = world.createObject("Later");
    later->setTag("water");
    SceneObject* kept = world.createObject("Kept");
    kept->setTag("water");
    world.dontDestroyOnLoad(kept); // the persistent scene is searched first
    EXPECT_EQ(world.findAllWithTag("water"), (std::vector<SceneObject*>{kept, later}));
}

TEST_F(FrameLoop, TheMainCameraFollowsTheTagAndActivation) {
    SceneObject* first = world.createObject("First");
    Camera* c1 = first->addComponent<Camera>();
    SceneObject* second = world.createObject("Second");
    Camera* c2 = second->addComponent<Camera>();
    // Two enabled cameras exist, but without the tag neither is the main one.
    EXPECT_EQ(Camera::main(), nullptr);
    second->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), c2);
    first->setTag("MainCamera");
    // With both tagged, the first in scene order wins, although it was tagged later.
    EXPECT_EQ(Camera::main(), c1);
    // Disabling only the camera component is enough for the lookup to pass on to the next tagged
    // object.
    c1->setEnabled(false);
    EXPECT_EQ(Camera::main(), c2);
    second->setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // c1 takes over again without a tick or a new tag, so the lookup has to follow the current
    // state.
    c1->setEnabled(true);
    EXPECT_EQ(Camera::main(), c1);
}

} // namespace
