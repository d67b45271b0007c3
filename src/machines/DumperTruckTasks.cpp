/*
 * Turns triggers, collisions and hub events into task counts and into the state of the bed. Dumper
 * and excavator tasks are static counters in LevelManager that the machines share, so whichever
 * contact here brings their sum up to the total also ends the level. Hub events reach the truck
 * only between onEnable and onDisable. A pour of sand is a chain of short routines in which each
 * step starts the next.
 */
#include "src/machines/DumperTruckTasks.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "src/events/EventManager.h"
#include "src/game/LevelManager.h"
#include "src/machines/MachineTasks.h"

using namespace sw;

namespace {
// Compares with >=, so a task counted beyond the total still reads as finished.
bool tasksDone() { return LevelManager::dumperTasks + LevelManager::excavatorTasks >= LevelManager::totalTasks; }
} // namespace

// Each handler added here has its removal in onDisable; a new one needs both, or the hub would
// keep it registered while the component is off.
void DumperTruckTasks::onEnable() {
    EventManager::fillUpDumperSandEvent.add(this, &DumperTruckTasks::DumperSandFilling);
    EventManager::DumperUpperColliderEvent.add(this, &DumperTruckTasks::DumperUpperCollider);
    EventManager::DumperSandScaleEvent.add(this, &DumperTruckTasks::DumperSandScale);
    EventManager::DumperStonesEvent.add(this, &DumperTruckTasks::DumperStones);
    EventManager::ReviveEvent.add(this, &DumperTruckTasks::ReviveTruckPos);
}

void DumperTruckTasks::onDisable() {
    EventManager::fillUpDumperSandEvent.remove(this, &DumperTruckTasks::DumperSandFilling);
    EventManager::DumperUpperColliderEvent.remove(this, &DumperTruckTasks::DumperUpperCollider);
    EventManager::DumperSandScaleEvent.remove(this, &DumperTruckTasks::DumperSandScale);
    EventManager::DumperStonesEvent.remove(this, &DumperTruckTasks::DumperStones);
    EventManager::ReviveEvent.remove(this, &DumperTruckTasks::ReviveTruckPos);
}

void DumperTruckTasks::onTriggerEnter(Collider& other) {
    // The tag is read afresh for each test: a branch may change it.
    SceneObject& site = other.gameObject();
    if (site.compareTag("parking")) {
        // Losing its tag and being switched off, a parking site counts only once.
        site.setTag("Untagged");
        site.setActive(false);
        LevelManager::dumperTasks += 1;
        if (!tasksDone()) {
            // Tasks are left, so the truck is made kinematic: physics forces no longer move it
            // while the controls switch to the tool.
            if (auto* body = getComponent<RigidBody>()) body->setIsKinematic(true);
            EventManager::SwitchToolControlsEvent.raise(true);
            EventManager::ObjectiveDialogeEvent.raise(true, "Now drop all sands here");
        } else {
            EventManager::GameCompleteEvent.raise();
            machinetasks::levelEndAdvert();
        }
    }
    if (site.compareTag("water")) machinetasks::enterWater(*this);
    // The tag stays on, so each later entry overwrites the earlier record and a revive uses the
    // latest one.
    if (site.compareTag("Rescue")) RecordRescuePosition(carPosition.get(), camPosition.get());
}

void DumperTruckTasks::onCollisionEnter(const Collision& collision) {
    SceneObject* other = collision.gameObject;
    if (!other) return;
    Log::info("collide with : " + other->tag());
    if (!other->compareTag("stone")) return;
    other->setTag("Untagged"); // each stone counts once
    LevelManager::dumperTasks += 1;
    if (tasksDone()) {
        machinetasks::levelEndAdvert();
        EventManager::GameCompleteEvent.raise();
    }
}

void DumperTruckTasks::DumperSandFilling() { startRoutine(SandFilling(0.3f)); }

void DumperTruckTasks::DumperUpperCollider(bool active) {
    if (auto* o = UperCollider.get()) o->setActive(active);
}

// Sets the scale to exactly 1, whatever earlier pours have added to it.
void DumperTruckTasks::DumperSandScale() {
    if (auto* o = DumperSand.get()) {
        o->setActive(true);
        o->transform().setLocalScale({1, 1, 1});
    }
}

void DumperTruckTasks::DumperStones(bool active) {
    if (auto* o = stones.get()) o->setActive(active);
}

void DumperTruckTasks::ReviveTruckPos() {
    machinetasks::revive(*this, carPosition.get(), camPosition.get(), rescuePosition, rescueRotation,
                         RecordCamPosition);
}

// The two parts are recorded separately: without a camera the truck's place is still stored and
// the old camera record stays. Positions are local, so they hold only under the same parents.
void DumperTruckTasks::RecordRescuePosition(Transform* car, Transform* cam) {
    if (car) {
        rescuePosition = car->localPosition();
        rescueRotation = car->localEulerAngles();
    }
    if (cam) RecordCamPosition = cam->localPosition();
}

// One call is one step: wait, grow each axis by 0.01, then either end the pour or start the next
// step. With a limit of 0.3 that is about 30 steps, each at least 0.01 s long. The sand keeps its
// new scale afterwards, so the next pour grows on from there.
Routine DumperTruckTasks::SandFilling(float limit) {
    co_await waitSeconds(0.01f);
    SceneObject* sand = DumperSand.get();
    if (sand) sand->setActive(true);
    fillingSpeedCounter = 0.01f;
    counter += 0.01f;
    if (sand) {
        Vec3 s = sand->transform().localScale();
        sand->transform().setLocalScale({s.x + fillingSpeedCounter, s.y + fillingSpeedCounter, s.z + fillingSpeedCounter});
    }
    if (counter >= limit) {
        // Back to 0 so that the next pour measures its own growth; the stop also ends other
        // routines of this component.
        counter = 0.0f;
        stopAllRoutines();
    } else {
        // Must stay equal to the limit that DumperSandFilling passes, since the later steps
        // compare with this value.
        startRoutine(SandFilling(0.3f));
    }
}
