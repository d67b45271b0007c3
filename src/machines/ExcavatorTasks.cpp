/*
 * Sorts trigger contacts by the tag of the object entered and keeps the pose that a revive needs.
 * Rescue points overwrite the one stored pose, so the last one touched wins. A raised ReviveEvent2
 * then hands that pose to machinetasks::revive.
 */
#include "src/machines/ExcavatorTasks.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "src/events/EventManager.h"
#include "src/machines/MachineTasks.h"

using namespace sw;

// Paired with onDisable(), so a disabled excavator no longer answers revives.
void ExcavatorTasks::onEnable() { EventManager::ReviveEvent2.add(this, &ExcavatorTasks::ReviveTruckPos2); }

void ExcavatorTasks::onDisable() { EventManager::ReviveEvent2.remove(this, &ExcavatorTasks::ReviveTruckPos2); }

void ExcavatorTasks::onTriggerEnter(Collider& other) {
    SceneObject& site = other.gameObject();
    if (site.compareTag("parking")) {
        // The excavator's site ends the level whatever the counters say; the site keeps its tag.
        site.setActive(false);
        EventManager::GameCompleteEvent.raise();
    }
    if (site.compareTag("water")) machinetasks::enterWater(*this);
    if (site.compareTag("Rescue")) RecordRescuePosition(carPosition.get(), camPosition.get());
}

void ExcavatorTasks::ReviveTruckPos2() {
    machinetasks::revive(*this, carPosition.get(), camPosition.get(), rescuePosition, rescueRotation,
                         RecordCamPosition);
}

void ExcavatorTasks::RecordRescuePosition(Transform* car, Transform* cam) {
    if (car) {
        // Local values, because revive() writes them back with the local setters.
        rescuePosition = car->localPosition();
        rescueRotation = car->localEulerAngles();
    }
    if (cam) RecordCamPosition = cam->localPosition();
}
