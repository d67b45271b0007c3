/*
 * Follows two events while enabled: one picks the active machine by child index, the other locks
 * or frees it. ChangeVehicle() stores the choice that FreezeVehicle() later acts on, so freezing
 * does nothing until a machine has been picked.
 */
#include "src/vehicle/VehicleManager.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/events/EventManager.h"

using namespace sw;

void VehicleManager::onEnable() {
    EventManager::VehicleChangeEvent.add(this, &VehicleManager::ChangeVehicle);
    EventManager::SwitchToolControlsEvent.add(this, &VehicleManager::FreezeVehicle);
}

void VehicleManager::onDisable() {
    // Each add in onEnable() needs its match here, or a disabled manager would still be called.
    EventManager::VehicleChangeEvent.remove(this, &VehicleManager::ChangeVehicle);
    EventManager::SwitchToolControlsEvent.remove(this, &VehicleManager::FreezeVehicle);
}

void VehicleManager::ChangeVehicle(int index) {
    SceneObject* vehicle = gameObject().child(index);
    if (!vehicle) {
        // A scene without that machine: nothing to activate, and the old index stays true.
        Log::error("VehicleManager: no vehicle child at index " + std::to_string(index) + " under " +
                   gameObject().name());
        return;
    }
    currentVehicleIndex = index;
    currentVehicle = vehicle;
    vehicle->setActive(true);
    vehicle->setTag("Vehicle");
    if (auto* body = vehicle->getComponent<RigidBody>()) body->setConstraints(FreezeNone);
    // Raised last, so listeners find current() and currentVehicleIndex already updated and the
    // machine active and tagged.
    EventManager::SwitchVehicleControlsEvent.raise(vehicle);
    EventManager::ToolSelectEvent.raise(index);
    EventManager::MiniMapTargetEvent.raise(vehicle);
}

void VehicleManager::FreezeVehicle(bool temp) {
    SceneObject* vehicle = currentVehicle.get();
    if (!vehicle) return;
    auto* body = vehicle->getComponent<RigidBody>();
    if (!body) return;
    if (temp) {
        int level = PreferenceStore::global().getInt("levelno", 0);
        // A stored levelno of 7 locks only the Z position; other values lock the body fully.
        body->setConstraints(level == 7 ? FreezePositionZ : FreezeAll);
    } else {
        body->setConstraints(FreezeNone);
    }
}
