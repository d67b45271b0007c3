/*
 * Fills the type registry in one pass: engine types first, then three manager components described
 * right here, then each game area through its own register function. A component missing from this
 * chain of calls cannot be created by name from a scene file. The order matters where a later
 * group builds on types from an earlier one, as the notes beside the calls say.
 */
#include "src/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/decor/DecorTypes.h"
#include "src/events/EventManager.h"
#include "src/game/GameFlowTypes.h"
#include "src/game/LevelManager.h"
#include "src/machines/ExcavatorTypes.h"
#include "src/machines/MachinesTypes.h"
#include "src/map/MapTypes.h"
#include "src/props/PropsTypes.h"
#include "src/publisher/PublisherTypes.h"
#include "src/ui/InterfaceTypes.h"
#include "src/vehicle/VehicleManager.h"
#include "src/vehicle/VehicleTypes.h"

using namespace sw;

void registerGameTypes() {
    registerEngineTypes();
    registerComponent<EventManager>("EventManager");
    // staticField takes the address of a class-level variable, so currentVehicleIndex is one value
    // shared by every VehicleManager and outlives any of them; resetGameClassState puts it back to
    // 0.
    registerComponent<VehicleManager>("VehicleManager")
        .staticField("currentVehicleIndex", &VehicleManager::currentVehicleIndex)
        .method("ChangeVehicle", &VehicleManager::ChangeVehicle)
        .method("FreezeVehicle", &VehicleManager::FreezeVehicle);
    // The five counters are static too, so loading another scene does not by itself zero them.
    registerComponent<LevelManager>("LevelManager")
        .staticField("dumperTasks", &LevelManager::dumperTasks)
        .staticField("excavatorTasks", &LevelManager::excavatorTasks)
        .staticField("dumperTotalTasks", &LevelManager::dumperTotalTasks)
        .staticField("excavatorTotalTasks", &LevelManager::excavatorTotalTasks)
        .staticField("totalTasks", &LevelManager::totalTasks)
        .method("FreezeDumper", &LevelManager::FreezeDumper)
        .method("DelayInSwitching", &LevelManager::DelayInSwitching)
        .method("SetMode", &LevelManager::SetMode);
    registerVehicleTypes();
    registerInterfaceTypes(); // after the vehicle types: it completes SteeringWheelScript
    registerPublisherTypes();
    registerMachinesTypes();
    registerExcavatorTypes();
    registerMapTypes();
    registerPropsTypes();
    registerGameFlowTypes(); // after the engine's widget and audio types its fields refer to
    registerDecorTypes();
}
