/*
 * Describes the truck's and excavator's task components and the dumper's bed to the type registry,
 * one chain each. Scene data and calls by name go through the strings given here, so those must
 * stay in step with whatever uses them.
 */
#include "src/machines/MachinesTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/machines/DumperToolWorking.h"
#include "src/machines/DumperTruckTasks.h"
#include "src/machines/ExcavatorTasks.h"

using namespace sw;

// ExcavatorTasks names this function as a friend, so its name, signature and global scope must
// match that declaration, or the private members below cannot be reached.
void registerMachinesTypes() {
    registerComponent<DumperTruckTasks>("DumperTruckTasks")
        .field("DumperSand", &DumperTruckTasks::DumperSand)
        .field("fillingSpeedCounter", &DumperTruckTasks::fillingSpeedCounter)
        .field("counter", &DumperTruckTasks::counter)
        .field("UperCollider", &DumperTruckTasks::UperCollider)
        .field("stones", &DumperTruckTasks::stones)
        .field("carPosition", &DumperTruckTasks::carPosition)
        .field("camPosition", &DumperTruckTasks::camPosition)
        .field("rescuePosition", &DumperTruckTasks::rescuePosition)
        .field("rescueRotation", &DumperTruckTasks::rescueRotation)
        .field("RecordCamPosition", &DumperTruckTasks::RecordCamPosition)
        .method("DumperSandFilling", &DumperTruckTasks::DumperSandFilling)
        .method("DumperUpperCollider", &DumperTruckTasks::DumperUpperCollider)
        .method("DumperSandScale", &DumperTruckTasks::DumperSandScale)
        .method("DumperStones", &DumperTruckTasks::DumperStones)
        .method("ReviveTruckPos", &DumperTruckTasks::ReviveTruckPos);
    // The rescue pose is private but registered, so it can be given a value before any rescue
    // point is touched; otherwise it starts at zero. RecordRescuePosition takes raw Transform
    // pointers and is not listed; the trigger handler calls it directly.
    registerComponent<ExcavatorTasks>("ExcavatorTasks")
        .field("carPosition", &ExcavatorTasks::carPosition)
        .field("camPosition", &ExcavatorTasks::camPosition)
        .field("rescuePosition", &ExcavatorTasks::rescuePosition)
        .field("rescueRotation", &ExcavatorTasks::rescueRotation)
        .field("RecordCamPosition", &ExcavatorTasks::RecordCamPosition)
        .method("ReviveTruckPos2", &ExcavatorTasks::ReviveTruckPos2);
    // Both speed ranges start at 0, unlike the excavator's joint speeds, which may be negative.
    registerComponent<DumperToolWorking>("DumperToolWorking")
        .field("dumperBack", &DumperToolWorking::dumperBack)
        .field("dumperBackBar", &DumperToolWorking::dumperBackBar)
        .field("dumperBackSpeed", &DumperToolWorking::dumperBackSpeed)
        .range(0.0, 1e4)
        .field("dumperBackBarSpeed", &DumperToolWorking::dumperBackBarSpeed)
        .range(0.0, 1e4)
        .field("ActivateParticles", &DumperToolWorking::ActivateParticles)
        .field("fillingSpeedCounter", &DumperToolWorking::fillingSpeedCounter)
        .field("counter", &DumperToolWorking::counter)
        .field("dumperSand", &DumperToolWorking::dumperSand)
        .field("dumperParticles", &DumperToolWorking::dumperParticles)
        .field("DumperStones", &DumperToolWorking::DumperStones)
        .method("LevelComplete", &DumperToolWorking::LevelComplete);
}
