// The machines' task triggers: parking sites, water, rescue points, stones and the load in the bed.
#include "tests/machines/MachinesFixture.h"

#include "engine/core/Transform.h"
#include "src/machines/DumperTruckTasks.h"
#include "src/machines/ExcavatorTasks.h"

using namespace sw;

namespace {

// Checks what the truck's and the excavator's task components do when they touch tagged objects or
// receive level events. Most tests call onTriggerEnter or onCollisionEnter directly with a
// prepared volume or stone; two let the physics deliver the contact instead. The results are read
// from LevelManager's counters, the body's kinematic flag, the tags left behind and the recorder,
// whose list also fixes the order of the events. The excavator has its own fixture at the end
// because its parking and revive rules differ from the truck's.
class TruckTasks : public MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        truck = world->createObject("DumperTruck");
        body = truck->addComponent<RigidBody>();
        body->mass = 10000;
        // Without gravity the truck stays where a test puts it, as there is no ground in this
        // world.
        body->useGravity = false;
        truck->addComponent<BoxCollider>()->size = {2.4f, 2, 6.6f};
        sand = child("DumperSand");
        upper = child("UperCollider");
        stones = child("Stones");
        // The references are filled in before the first frame runs, so the component never gets a
        // frame with them unset.
        tasks = truck->addComponent<DumperTruckTasks>();
        tasks->DumperSand = sand;
        tasks->UperCollider = upper;
        tasks->stones = stones;
        tasks->carPosition = &truck->transform();
        frames(1);
    }
    // Children start hidden, so a test that finds one shown knows the event did it.
    SceneObject* child(const std::string& name) {
        SceneObject* o = world->createObject(name);
        o->setParent(truck, false);
        o->setActive(false);
        return o;
    }
    // The smallest collision the handler needs: just the other object, with no contact data.
    Collision hitBy(SceneObject* o) {
        Collision c;
        c.gameObject = o;
        return c;
    }

    SceneObject* truck = nullptr;
    RigidBody* body = nullptr;
    SceneObject *sand = nullptr, *upper = nullptr, *stones = nullptr;
    DumperTruckTasks* tasks = nullptr;
};

// The done values are the counts before the truck reaches the site; events are listed in the order
// they must be raised.
struct ParkingCase {
    const char* level;
    int dumperTotal, excavatorTotal, dumperDone, excavatorDone;
    std::vector<std::string> events;
    bool kinematic;
};

TEST_F(TruckTasks, AParkingSiteCountsOneTaskAndEitherWinsOrSwitchesToTheBed) {
    // The site adds one task and then the totals decide. With 1 of 1 or 2 of 2 the level is won;
    // with 1 of 2, or 1 of 1000 in free mode, the truck is held in place and the tool controls and
    // next objective follow.
    const ParkingCase cases[] = {
        {"1, 5, 9: the one task", 1, 0, 0, 0, {"complete", "advert"}, false},
        {"4, 8: the first of two", 2, 0, 0, 0, {"tools", "objective"}, true},
        {"the last task after a tipped load", 2, 0, 1, 0, {"complete", "advert"}, false},
        {"free mode", 1000, 1000, 0, 0, {"tools", "objective"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        setTotals(c.dumperTotal, c.excavatorTotal);
        LevelManager::dumperTasks = c.dumperDone;
        LevelManager::excavatorTasks = c.excavatorDone;
        // The cases share one world here, so the body, the counters and the recorder are put back
        // by hand before each one.
        body->setIsKinematic(false);
        recorder->seen.clear();
        recorder->objective.clear();
        BoxCollider* site = volume("ParkingSite", "parking");

        tasks->onTriggerEnter(*site);
        EXPECT_EQ(recorder->all(), c.events);
        EXPECT_EQ(LevelManager::dumperTasks, c.dumperDone + 1);
        EXPECT_EQ(body->isKinematic, c.kinematic);
        // The site loses its tag and is hidden, so it cannot count twice. The second call below
        // passes the same collider again to prove it.
        EXPECT_EQ(site->gameObject().tag(), "Untagged");
        EXPECT_FALSE(site->gameObject().activeSelf());
        if (c.kinematic) {
            EXPECT_EQ(recorder->objective, "Now drop all sands here");
        }

        // The spent site is ignored when another of the truck's colliders reports it.
        auto before = recorder->all();
        tasks->onTriggerEnter(*site);
        EXPECT_EQ(recorder->all(), before);
        EXPECT_EQ(LevelManager::dumperTasks, c.dumperDone + 1);
    }
}

// The truck's front is at 3.3 and the site's near edge at 12 - 4 = 8, so at 6 m/s they meet after
// about 0.8 s, well within the 180 frames. The single count shows that staying inside the site
// adds nothing.
TEST_F(TruckTasks, DrivenIntoAParkingSiteThroughPhysicsItWins) {
    setTotals(1, 0);
    BoxCollider* site = volume("ParkingSite", "parking");
    site->size = {8, 4, 8};
    site->transform().setPosition({0, 0, 12});
    body->setVelocity({0, 0, 6});
    for (int i = 0; i < 180 && recorder->all().empty(); ++i) frames(1);
    EXPECT_EQ(recorder->all(), (std::vector<std::string>{"complete", "advert"}));
    EXPECT_EQ(LevelManager::dumperTasks, 1);
}

TEST_F(TruckTasks, OtherTagsAreIgnored) {
    setTotals(1, 0);
    // "Parking" with a capital shows that the tag must match exactly, and "stone" that stones do
    // not count as triggers, just as collisions.
    for (const char* tag : {"Untagged", "terrain", "Parking", "stone", "dumpertrigger"}) {
        SCOPED_TRACE(tag);
        BoxCollider* v = volume("Thing", tag);
        tasks->onTriggerEnter(*v);
        EXPECT_TRUE(v->gameObject().activeSelf());
    }
    EXPECT_TRUE(recorder->all().empty());
    EXPECT_EQ(LevelManager::dumperTasks, 0);
    EXPECT_FALSE(body->isKinematic);
}

TEST_F(TruckTasks, WaterStopsTheTruckMutesTheGameAndOffersTheRescue) {
    setTotals(1, 0);
    tasks->onTriggerEnter(*volume("Water", "water"));
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    // Falling into the water raises the rescue offer and nothing else: the level is not failed
    // here and no task is counted.
    EXPECT_EQ(recorder->all(), std::vector<std::string>{"rescue"});
    EXPECT_EQ(LevelManager::dumperTasks, 0);
}

// Three poses are used: one at each rescue point and one in the water. The revive must bring back
// the second, for the truck and the camera alike, so neither the first point nor the place of the
// accident may win.
TEST_F(TruckTasks, AReviveReturnsToTheLastRescuePointPassed) {
    SceneObject* cam = world->createObject("Camera");
    tasks->camPosition = &cam->transform();
    BoxCollider* first = volume("RescuePoint", "Rescue");
    BoxCollider* second = volume("RescuePoint2", "Rescue");

    truck->transform().setLocalPosition({1, 0.3f, 2});
    truck->transform().setLocalEulerAngles({0, 90, 0});
    cam->transform().setLocalPosition({1, 5, -8});
    tasks->onTriggerEnter(*first);
    truck->transform().setLocalPosition({20, 0.3f, 40});
    truck->transform().setLocalEulerAngles({0, 45, 0});
    cam->transform().setLocalPosition({20, 5, 30});
    tasks->onTriggerEnter(*second);
    // Unlike a parking site, a rescue point keeps its tag, so driving back through it moves the
    // return place there again.
    EXPECT_TRUE(second->gameObject().compareTag("Rescue")) << "a rescue point records on every pass";

    truck->transform().setLocalPosition({60, -2, 80});
    truck->transform().setLocalEulerAngles({10, 200, 5});
    cam->transform().setLocalPosition({0, 0, 0});
    tasks->onTriggerEnter(*volume("Water", "water"));
    EventManager::ReviveEvent.raise();

    EXPECT_TRUE(near(truck->transform().localPosition(), {20, 0.3f, 40}, 1e-4f));
    EXPECT_TRUE(near(truck->transform().localEulerAngles(), {0, 45, 0}, 1e-3f));
    EXPECT_TRUE(near(cam->transform().localPosition(), {20, 5, 30}, 1e-4f));
    // Water made the body kinematic, so the revive has to release it or the truck could not drive
    // on.
    EXPECT_FALSE(body->isKinematic);
}

// With nothing recorded the saved pose is all zeros, and the truck goes there from {5, 1, 5}. This
// is why the level data needs a rescue point where the machine starts.
TEST_F(TruckTasks, AReviveBeforeAnyRescuePointGoesToTheOrigin) {
    truck->transform().setLocalPosition({5, 1, 5});
    truck->transform().setLocalEulerAngles({0, 30, 0});
    EventManager::ReviveEvent.raise();
    EXPECT_TRUE(near(truck->transform().localPosition(), {0, 0, 0}, 1e-5f));
    EXPECT_TRUE(near(truck->transform().localEulerAngles(), {0, 0, 0}, 1e-4f));
}

TEST_F(TruckTasks, AReviveAfterTheSceneChangedDoesNothing) {
    tasks->onTriggerEnter(*volume("Water", "water"));
    world->activateScene(std::make_unique<Scene>("Gameplay", 3)); // a retry reloads the scene
    frames(1);
    // The handler has to leave the event together with its truck; one left behind would be called
    // for an object that no longer exists.
    EXPECT_EQ(EventManager::ReviveEvent.handlerCount(), 0u);
    EventManager::ReviveEvent.raise(); // the late reward of the old rescue video: nothing to move
    SceneObject* fresh = world->createObject("DumperTruck");
    EventManager::ReviveEvent.raise();
    EXPECT_TRUE(near(fresh->transform().localPosition(), {0, 0, 0}, 1e-6f));
}

TEST_F(TruckTasks, EachStoneCountsOnceAndTheLastOneWinsAfterTheAdvert) {
    // The stones count towards the dumper total even though it is the excavator that works in this
    // level.
    setTotals(5, 0); // level 7: the truck is the idle machine
    std::vector<SceneObject*> rocks;
    for (int i = 0; i < 5; ++i) {
        rocks.push_back(world->createObject("Stone" + std::to_string(i)));
        rocks.back()->setTag("stone");
    }
    for (int i = 0; i < 4; ++i) {
        // Each stone hits twice, yet four stones give 4 and not 8, since the first hit takes the
        // "stone" tag away. Four of five must not end the level either.
        tasks->onCollisionEnter(hitBy(rocks[i]));
        tasks->onCollisionEnter(hitBy(rocks[i])); // bounced: the stone is spent
    }
    EXPECT_EQ(LevelManager::dumperTasks, 4);
    EXPECT_TRUE(recorder->all().empty());
    SceneObject* ground = world->createObject("Ground");
    ground->setTag("terrain");
    tasks->onCollisionEnter(hitBy(ground));
    EXPECT_TRUE(Log::containsSince("collide with : terrain"));
    tasks->onCollisionEnter(hitBy(rocks[4]));
    // The advert comes before the completion here, the reverse of the order at a parking site.
    EXPECT_EQ(recorder->all(), (std::vector<std::string>{"advert", "complete"}));
    EXPECT_EQ(rocks[4]->tag(), "Untagged");
}

TEST_F(TruckTasks, AStoneDroppedOnTheTruckCountsThroughPhysics) {
    setTotals(1, 0);
    body->useGravity = true;
    // Being kinematic, the truck stays put under gravity and under the stone's blow, yet the
    // contact must still be reported to it.
    body->isKinematic = true; // parked and waiting
    SceneObject* rock = world->createObject("Stone");
    rock->setTag("stone");
    // The stone's lower edge starts at 3.6 and the truck's top is at 1, so it falls 2.6 m, which
    // takes about 0.7 s under normal gravity. The loop allows 2 s.
    rock->transform().setPosition({0, 4, 0});
    rock->addComponent<RigidBody>()->mass = 200;
    rock->addComponent<SphereCollider>()->radius = 0.4f;
    for (int i = 0; i < 120 && recorder->all().empty(); ++i) frames(1);
    EXPECT_EQ(recorder->all(), (std::vector<std::string>{"advert", "complete"}));
    EXPECT_EQ(LevelManager::dumperTasks, 1);
}

// One pour adds 0.01 on each axis 31 times, taking the scale from 0.07 to 0.38. Steps are counted
// by changes in height, so frames after the last one add nothing.
TEST_F(TruckTasks, OnePourGrowsTheLoadBy031OnEachAxisIn31Steps) {
    sand->transform().setLocalScale({0.07f, 0.07f, 0.07f});
    EventManager::fillUpDumperSandEvent.raise();
    int steps = 0;
    float last = 0.07f;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        float y = sand->transform().localScale().y;
        if (y != last) ++steps;
        last = y;
    }
    EXPECT_EQ(steps, 31);
    EXPECT_TRUE(sand->activeSelf());
    EXPECT_NEAR(sand->transform().localScale().x, 0.38f, 1e-4f);
    EXPECT_NEAR(sand->transform().localScale().z, 0.38f, 1e-4f);

    // Two pours at once share the counter: together they grow the load by about one pour.
    EventManager::fillUpDumperSandEvent.raise();
    EventManager::fillUpDumperSandEvent.raise();
    frames(60);
    // Two separate pours would reach 0.38 + 0.62 = 1.00; sharing the counter they stop near 0.69.
    // The tolerance leaves room for one extra step of 0.01.
    EXPECT_NEAR(sand->transform().localScale().y, 0.38f + 0.31f, 0.011f);
}

TEST_F(TruckTasks, TheLevelEventsShowTheLoads) {
    sand->transform().setLocalScale({0.2f, 3, 0.5f});
    EventManager::DumperSandScaleEvent.raise();
    EXPECT_TRUE(sand->activeSelf());
    // The tolerance is 0 because the event sets the scale outright; the uneven start values show
    // that no axis keeps its old size.
    EXPECT_TRUE(near(sand->transform().localScale(), {1, 1, 1}, 0));
    EventManager::DumperStonesEvent.raise(true);
    EXPECT_TRUE(stones->activeSelf());
    EventManager::DumperStonesEvent.raise(false);
    EXPECT_FALSE(stones->activeSelf());
    EventManager::DumperUpperColliderEvent.raise(true);
    EXPECT_TRUE(upper->activeSelf());
}

// Uses the shared machine fixture as it is; the single test builds its own excavator.
class ExcavatorTasksTest : public MachinesTest {};

TEST_F(ExcavatorTasksTest, ItsParkingSiteWinsAtOnceWithoutCountingOrAdvert) {
    // None of the five excavator tasks is done, yet the site wins at once, so the parking does not
    // look at the totals.
    setTotals(0, 5);
    SceneObject* exc = world->createObject("Excavator");
    RigidBody* body = exc->addComponent<RigidBody>();
    auto* tasks = exc->addComponent<ExcavatorTasks>();
    tasks->carPosition = &exc->transform();
    BoxCollider* site = volume("ParkingSite", "parking");
    tasks->onTriggerEnter(*site);
    EXPECT_EQ(recorder->all(), std::vector<std::string>{"complete"});
    EXPECT_FALSE(site->gameObject().activeSelf());
    // The truck clears the tag of its site; the excavator just hides it.
    EXPECT_EQ(site->gameObject().tag(), "parking");
    EXPECT_EQ(LevelManager::excavatorTasks, 0);

    // Water and the revive through its own event.
    exc->transform().setLocalPosition({3, 0, 4});
    // Records {3, 0, 4} as the return place; the excavator is then moved away so that a revive has
    // something to undo.
    tasks->onTriggerEnter(*volume("RescuePoint", "Rescue"));
    exc->transform().setLocalPosition({30, -1, 40});
    tasks->onTriggerEnter(*volume("Water", "water"));
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    // Each machine listens to its own revive event, so this one must leave the excavator in the
    // water, and ReviveEvent2 must bring it back and release its body.
    EventManager::ReviveEvent.raise(); // the truck's revive: not this machine's
    EXPECT_TRUE(near(exc->transform().localPosition(), {30, -1, 40}, 1e-5f));
    EventManager::ReviveEvent2.raise();
    EXPECT_TRUE(near(exc->transform().localPosition(), {3, 0, 4}, 1e-5f));
    EXPECT_FALSE(body->isKinematic);
}

} // namespace
