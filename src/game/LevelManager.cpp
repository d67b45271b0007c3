/*
 * Sets the gameplay scene up from the stored "levelno": start activates the matching level child,
 * announces the objective and the machine, and sets the task totals. GetVehiclePos supplies the
 * vehicle holder that placeDumper and FreezeDumper need, so SwitchVehicleControlsEvent has to
 * arrive before start reaches placeDumper in levels 3 and 7, or the truck is not placed.
 */
#include "src/game/LevelManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/events/EventManager.h"

using namespace sw;

namespace {
// The columns are objective, machine, dumper total and excavator total. Row 0 is level 1, so
// inserting a row renumbers the levels after it.
const LevelManager::Mission kMissions[] = {
    {"Park the Dumper truck on contruction site.", 0, 1, 0},
    {"Park the Excavator machine on contruction site.", 1, 0, 1},
    {"Dig up the surface and pour it into dumper truck", 1, 0, 3},
    {"Drive the dumper truck and dump the sand on another site.", 0, 2, 0},
    {"Drive the dumper truck on construction site", 0, 1, 0},
    {"Drive the Excavator on material collection site", 1, 0, 1},
    {"Pick up Stone and put it into dumper truck.", 1, 5, 0},
    {"Dump these stones on site", 0, 2, 0},
    {"Park the dumper truck", 0, 1, 0},
    {"Park the Excavator machine", 1, 0, 1},
};
const LevelManager::Mission kFreeMode = {"Drive CareFully and Explore the dangerous track!", -1, 1000, 1000};
} // namespace

const LevelManager::Mission& LevelManager::missionFor(int levelno) {
    // Level 7 reads index 6; 0 or 11 falls through to the free-mode row.
    if (levelno >= 1 && levelno <= 10) return kMissions[levelno - 1];
    return kFreeMode;
}

void LevelManager::onEnable() {
    EventManager::SwitchVehicleControlsEvent.add(this, &LevelManager::GetVehiclePos);
}

void LevelManager::onDisable() {
    EventManager::SwitchVehicleControlsEvent.remove(this, &LevelManager::GetVehiclePos);
}

void LevelManager::start() {
    // The end of a level leaves the global time scale at 0, so a new load has to restart it.
    Time::setTimeScale(1.0f);
    // The counters are static and would keep the last level's values across a scene load.
    dumperTasks = excavatorTasks = dumperTotalTasks = excavatorTotalTasks = totalTasks = 0;

    const int levelno = PreferenceStore::global().getInt("levelno", 0);
    const int levelCount = transform().childCount();
    // A number with no matching child switches nothing on, and the set-up continues.
    if (levelno >= 1 && levelno <= levelCount) gameObject().child(levelno - 1)->setActive(true);

    const Mission& m = missionFor(levelno);
    EventManager::ObjectiveDialogeEvent.raise(true, m.objective);
    int machine = m.machine >= 0 ? m.machine : Random::range(0, 2);
    EventManager::VehicleChangeEvent.raise(machine);
    // Handlers of the two events above still see totals of 0.
    dumperTotalTasks = m.dumperTotal;
    excavatorTotalTasks = m.excavatorTotal;
    if (levelno == 3 || levelno == 7) {
        placeDumper(levelno);
        if (levelno == 3) invoke("DelayInSwitching", 1.0f);
    } else if (levelno == 4) {
        EventManager::DumperSandScaleEvent.raise();
    } else if (levelno == 8) {
        EventManager::DumperStonesEvent.raise(true);
    }
    totalTasks = dumperTotalTasks + excavatorTotalTasks;
}

void LevelManager::placeDumper(int levelno) {
    SceneObject* level = levelno <= transform().childCount() ? gameObject().child(levelno - 1) : nullptr;
    SceneObject* dumperpos = level ? level->findChild("dumperpos") : nullptr;
    SceneObject* holder = vehicles.get();
    SceneObject* dumper = holder ? holder->child(0) : nullptr;
    if (!dumperpos || !dumper) return; // nowhere to park the waiting truck: the set-up goes on
    // The truck is moved now, but its body is constrained only a second later, when FreezeDumper
    // looks it up again.
    invoke("FreezeDumper", 1.0f);
    dumper->transform().setPosition(dumperpos->transform().position());
    dumper->transform().setRotation(dumperpos->transform().rotation());
    EventManager::DumperUpperColliderEvent.raise(true);
}

void LevelManager::GetVehiclePos(SceneObject* vehicle) {
    if (!vehicle) return;
    // Stored before the level checks, so free mode has a holder too.
    vehicles = vehicle->parent();
    const int levelno = PreferenceStore::global().getInt("levelno", 0);
    // Without a level child the vehicle keeps its place.
    if (levelno < 1 || transform().childCount() < levelno) return;
    SceneObject* pos = gameObject().child(levelno - 1)->findChild("vehiclepos");
    if (!pos) {
        Log::warning("LevelManager: level child " + gameObject().child(levelno - 1)->name() + " has no vehiclepos");
        return;
    }
    vehicle->transform().setPosition(pos->transform().position());
    vehicle->transform().setRotation(pos->transform().rotation());
}

void LevelManager::FreezeDumper() {
    // The holder or the truck may have gone during the delay, so neither is taken for granted.
    SceneObject* holder = vehicles.get();
    SceneObject* dumper = holder ? holder->child(0) : nullptr;
    if (!dumper) return;
    if (auto* body = dumper->getComponent<RigidBody>()) body->setConstraints(FreezeAll);
}

void LevelManager::DelayInSwitching() { EventManager::SwitchToolControlsEvent.raise(true); }

void LevelManager::SetMode(eModeState) {}
