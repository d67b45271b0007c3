// A world with the game's types, the level counters cleared and a recorder of the hub events that
// the machines raise, in the order raised (the advert request shows as "advert").
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "src/GameTypes.h"
#include "src/events/EventManager.h"
#include "src/game/LevelManager.h"
#include "src/machines/MachinesTypes.h"
#include "src/GameState.h"

/// Every component within tol of the expected value.
inline ::testing::AssertionResult near(sw::Vec3 got, sw::Vec3 want, float tol) {
    // The test is per axis and inclusive, so a point that is off by tol on all three axes still
    // passes although it lies about 1.7 * tol away. A NaN component fails, since a comparison with
    // NaN is false.
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol && std::fabs(got.z - want.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not within " << tol
                                         << " of (" << want.x << ", " << want.y << ", " << want.z << ")";
}

// Turns each hub event into a short word in seen, so a test can compare the whole order of events
// with one list. Adverts have no event here: they are found in the log and merged in by
// flushAdverts().
class Recorder : public sw::Component {
public:
    std::vector<std::string> seen;
    std::string objective;
    void onEnable() override {
        EventManager::GameCompleteEvent.add(this, &Recorder::Complete);
        EventManager::GameFailEvent.add(this, &Recorder::Fail);
        EventManager::RescueEvent.add(this, &Recorder::Rescue);
        EventManager::SwitchToolControlsEvent.add(this, &Recorder::Tools);
        EventManager::ObjectiveDialogeEvent.add(this, &Recorder::Objective);
    }
    // The events are static and not owned by the world, so each add in onEnable() needs its remove
    // here. A handler left registered would point at a component that is gone.
    void onDisable() override {
        EventManager::GameCompleteEvent.remove(this, &Recorder::Complete);
        EventManager::GameFailEvent.remove(this, &Recorder::Fail);
        EventManager::RescueEvent.remove(this, &Recorder::Rescue);
        EventManager::SwitchToolControlsEvent.remove(this, &Recorder::Tools);
        EventManager::ObjectiveDialogeEvent.remove(this, &Recorder::Objective);
    }
    void Complete() { note("complete"); }
    void Fail() { note("fail"); }
    void Rescue(bool on) { note(on ? "rescue" : "rescue-off"); }
    void Tools(bool on) { note(on ? "tools" : "drive"); }
    void Objective(bool, std::string text) {
        note("objective");
        // Only the text of the latest objective is kept; earlier ones leave just their "objective"
        // entry in seen.
        objective = text;
    }
    /// Events so far, with an "advert" entry wherever an advert request was logged before them.
    void note(const std::string& what) {
        // Must come before the push: an advert logged before this event then gets its place ahead
        // of it, giving "advert", "complete" and not the reverse.
        flushAdverts();
        seen.push_back(what);
    }
    void flushAdverts() {
        for (const auto& l : sw::Log::lines())
            if (l.seq > advertSeq_ && l.text.find("Level-end advert requested") != std::string::npos) {
                seen.push_back("advert");
                advertSeq_ = l.seq;
            }
    }
    // Use this rather than seen at the end of a test, because an advert logged after the last
    // event is only picked up by the flush here.
    std::vector<std::string> all() {
        flushAdverts();
        return seen;
    }

private:
    // Sequence number of the last advert line already counted. The log is walked from its start on
    // each flush, and this keeps a line from being entered twice.
    uint64_t advertSeq_ = 0;
};

class MachinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        registerMachinesTypes();
        sw::Log::setEcho(false);
        sw::Log::clear();
        // The class state and the listener volume are static and outlive a world, so they are
        // reset before the new one is built.
        resetGameClassState();
        sw::AudioListener::volume = 1.0f;
        world = std::make_unique<sw::World>(sw::WorldConfig{SW_TEST_DATA});
        // An empty scene made in code, not loaded, so a test starts with the recorder and adds
        // what it needs.
        world->activateScene(std::make_unique<sw::Scene>("Gameplay", 3));
        recorder = world->createObject("Recorder")->addComponent<Recorder>();
    }
    void TearDown() override { world.reset(); }

    void setTotals(int dumper, int excavator) {
        LevelManager::dumperTotalTasks = dumper;
        LevelManager::excavatorTotalTasks = excavator;
        // Kept as the sum of the two, so setTotals(2, 3) gives 5.
        LevelManager::totalTasks = dumper + excavator;
    }
    /// A static volume with that tag, trigger or solid.
    sw::BoxCollider* volume(const std::string& name, const std::string& tag, bool trigger = true) {
        sw::SceneObject* o = world->createObject(name);
        o->setTag(tag);
        auto* c = o->addComponent<sw::BoxCollider>();
        c->isTrigger = trigger;
        return c;
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }

    std::unique_ptr<sw::World> world;
    // Owned by the world through its object; not valid after TearDown() resets the world.
    Recorder* recorder = nullptr;
};
