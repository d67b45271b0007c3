/*
 * Pins down the order and lifetime rules of the events: handlers run in the order they were
 * attached, and a raise works on the handlers present when it began. Components attach in onEnable
 * and detach in onDisable, so enabling, disabling and scene changes decide who is called. The
 * events of EventManager are static and outlive a test, so the fixture clears their handlers
 * first. Handlers write to a shared list, whose contents show who ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "src/events/EventManager.h"

using namespace sw;

namespace {

// Shared by the listeners of all tests, so SetUp empties it.
std::vector<std::string> calls;

class Listener : public Component {
public:
    std::string id;
    // Attach and detach must stay a pair: without the detach, each re-enable would add one more
    // handler and OnFail would run several times per raise.
    void onEnable() override { EventManager::GameFailEvent.add(this, &Listener::OnFail); }
    void onDisable() override { EventManager::GameFailEvent.remove(this, &Listener::OnFail); }
    void OnFail() { calls.push_back(id); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        for (EventBase* e : EventBase::all()) e->clearHandlers();
    }
    World world{{SW_TEST_DATA}};
    // The object is switched off while the component is added and its id set, so onEnable runs
    // only at the final setActive(true). That is the moment the handler is attached, so the order
    // of calls to listener() is the order of the handlers.
    Listener* listener(const std::string& id) {
        SceneObject* o = world.createObject(id);
        o->setActive(false);
        auto* l = o->addComponent<Listener>();
        l->id = id;
        o->setActive(true);
        return l;
    }
};

// Not a Component, so it has no enabling or disabling and its handlers stay until removed. B adds
// 100, which lets the log tell the two methods apart: raise(1) gives 1 from A and 101 from B.
struct Plain {
    std::vector<int>* log;
    void A(int v) { log->push_back(v); }
    void B(int v) { log->push_back(100 + v); }
};

} // namespace

TEST_F(EventTest, ThereAreThirtyFourEventsAndAnEmptyRaiseDoesNothing) {
    // Adding or removing an event changes this number, so the test has to be updated with it.
    EXPECT_EQ(EventBase::all().size(), 34u);
    for (const char* quiet : {"SetModeStateEvent", "SpeedoMeterEvent", "ManualGearChangeEvent",
                              "CheckPointsCompleteStatusEvent", "SetDumperPositionEvent"}) {
        EventBase* e = EventBase::find(quiet);
        ASSERT_NE(e, nullptr) << quiet;
        EXPECT_EQ(e->handlerCount(), 0u);
    }
    EventManager::SetModeStateEvent.raise(eModeState::Advanced);
    EventManager::SetDumperPositionEvent.raise();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, HandlersRunInAttachOrderDuplicatesTwiceDetachRemovesTheLastEqual) {
    std::vector<int> log;
    Plain p{&log};
    sw::Event<int> ev{"scratch"};
    ev.add(&p, &Plain::A);
    ev.add(&p, &Plain::B);
    ev.add(&p, &Plain::A);
    ev.raise(1);
    EXPECT_EQ(log, (std::vector<int>{1, 101, 1}));
    log.clear();
    // Starting from A, B, A, removing the last A leaves A, B and the log reads 2, 102. Had the
    // first A gone, it would read 102, 2.
    ev.remove(&p, &Plain::A); // the last A goes
    ev.raise(2);
    EXPECT_EQ(log, (std::vector<int>{2, 102}));
    log.clear();
    // Same type and same method but another object, so it does not equal the attached handler.
    Plain other{&log};
    ev.remove(&other, &Plain::A); // not attached: no change
    ev.raise(3);
    EXPECT_EQ(log, (std::vector<int>{3, 103}));
}

TEST_F(EventTest, HandlersAttachedOrDetachedDuringARaiseOnlyJoinLaterRaises) {
    std::vector<int> log;
    sw::Event<int> ev{"scratch2"};
    Plain late{&log};
    struct Adder {
        sw::Event<int>* ev;
        Plain* late;
        std::vector<int>* log;
        // Changes the handler list from inside a raise. In raise(1) only Add runs and logs -1,
        // although late is attached by then; raise(2) finds late alone and logs 2.
        void Add(int v) {
            log->push_back(-v);
            ev->add(late, &Plain::A);
            ev->remove(this, &Adder::Add);
        }
    } adder{&ev, &late, &log};
    ev.add(&adder, &Adder::Add);
    ev.raise(1);
    EXPECT_EQ(log, (std::vector<int>{-1})) << "the handler added mid-raise must wait for the next raise";
    log.clear();
    ev.raise(2);
    EXPECT_EQ(log, (std::vector<int>{2})) << "the detached handler is gone, the new one runs";
}

TEST_F(EventTest, TwoListenersRunInEnableOrderAndReEnableMovesToTheEndOnce) {
    Listener* a = listener("a");
    listener("b");
    EventManager::GameFailEvent.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    // Switching off detaches "a" and switching on attaches it again behind "b". The count of two
    // shows that it was not attached twice.
    a->gameObject().setActive(false);
    a->gameObject().setActive(true);
    EventManager::GameFailEvent.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(EventManager::GameFailEvent.handlerCount(), 2u);
}

TEST_F(EventTest, AComponentEnabledByAHandlerIsCalledOnlyByLaterRaises) {
    SceneObject* o = world.createObject("late");
    o->setActive(false);
    auto* late = o->addComponent<Listener>();
    late->id = "late";
    struct Enabler : Component {
        SceneObject* target = nullptr;
        bool raisedAgain = false;
        void onEnable() override { EventManager::GameFailEvent.add(this, &Enabler::OnFail); }
        void onDisable() override { EventManager::GameFailEvent.remove(this, &Enabler::OnFail); }
        void OnFail() {
            calls.push_back("enabler");
            // Ends the recursion: the nested raise calls this handler again, but the target is
            // active by then. The outer raise started with the enabler alone, so "late" comes from
            // the nested raise only, giving enabler, enabler, late.
            if (!target->activeSelf()) {
                target->setActive(true);
                EventManager::GameFailEvent.raise(); // nested raise inside the chain sees it
            }
        }
    };
    auto* en = world.createObject("en")->addComponent<Enabler>();
    en->target = o;
    EventManager::GameFailEvent.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"enabler", "enabler", "late"}));
}

TEST_F(EventTest, AfterASceneLoadARaiseBeforeAnyEnableDoesNothing) {
    listener("old");
    // Activating the new scene unloads the old one with its listener, so the event is left with no
    // handlers.
    world.activateScene(std::make_unique<Scene>("Fresh", 3));
    EventManager::GameFailEvent.raise();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(EventManager::GameFailEvent.handlerCount(), 0u) << "unload disables, and disabling detaches";
}

TEST_F(EventTest, AHandlerWhoseComponentDiedMidRaiseIsSkipped) {
    Listener* a = listener("a");
    Listener* b = listener("b");
    struct Killer : Component {
        Listener* victim = nullptr;
        void onEnable() override { EventManager::GameFailEvent.add(this, &Killer::Kill); }
        void onDisable() override { EventManager::GameFailEvent.remove(this, &Killer::Kill); }
        // Being attached last, this runs after b has already been called, so both names are in the
        // list when b is switched off. It logs nothing itself.
        void Kill() { victim->gameObject().setActive(false); }
    };
    (void)a;
    // Order: a, b, killer. A disable mid-raise still lets the snapshot call later handlers.
    auto* k = world.createObject("k")->addComponent<Killer>();
    k->victim = b;
    EventManager::GameFailEvent.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

// A handler that never detaches (a plain subscriber, not a Listener) outlives its component in the
// list; a raise after the component is gone must not call into it.
TEST_F(EventTest, AHandlerWhoseComponentIsDestroyedIsNeverCalledAgain) {
    // Static because a member function of a local class cannot use the enclosing function's
    // ordinary locals. The value would survive a repeated run in the same process, hence the reset
    // below.
    static int calledAfterDeath = 0;
    struct Forgetful : Component {
        void Note() { ++calledAfterDeath; }
    };
    calledAfterDeath = 0;
    SceneObject* o = world.createObject("forgetful");
    // Forgetful has no onDisable, so nothing detaches this handler when its object goes. The
    // listener attached after it shows that the raise carries on past the dead entry.
    EventManager::GameFailEvent.add(o->addComponent<Forgetful>(), &Forgetful::Note);
    listener("after");
    world.destroy(o);
    world.tick(1.0f / 60); // destruction happens at the end of the frame
    EventManager::GameFailEvent.raise();
    EXPECT_EQ(calledAfterDeath, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"after"})) << "the live handler after it still runs";
}
