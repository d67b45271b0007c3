/*
 * Both components subscribe in onEnable and unsubscribe in onDisable with the same object and
 * method, so a disabled one no longer gets the vehicle event.
 */
#include "src/map/MiniMapManager.h"

#include "engine/core/SceneObject.h"
#include "src/events/EventManager.h"

using namespace sw;

void MiniMapManager::onEnable() { EventManager::MiniMapTargetEvent.add(this, &MiniMapManager::setTarget); }
void MiniMapManager::onDisable() { EventManager::MiniMapTargetEvent.remove(this, &MiniMapManager::setTarget); }

void MiniMapManager::setTarget(SceneObject* vehicle) {
    // Null leaves the marker and the map's current target as they were.
    if (!vehicle) return;
    // The old target's marker stays as it is.
    if (SceneObject* point = vehicle->findChild("VMapPoint"))
        if (SceneObject* marker = point->child(0)) marker->setActive(true);
    // Runs even for a vehicle without a VMapPoint, so the map follows it with no marker shown.
    if (MiniMap* map = target.get()) map->target = vehicle;
}

void MapManager::onEnable() { EventManager::MiniMapTargetEvent.add(this, &MapManager::SetTarget); }
void MapManager::onDisable() { EventManager::MiniMapTargetEvent.remove(this, &MapManager::SetTarget); }
void MapManager::SetTarget(SceneObject*) {}
