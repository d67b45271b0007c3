/*
 * Switches between two camera behaviours and points them at the current vehicle. DefaultCameraPos
 * handles a vehicle switch: it stores the mounts, then calls CameraPos(0); CameraPos is also
 * reached from the hub and from ChangeCamera. Without mounts CameraPos still switches cameras, but
 * the follow camera keeps its earlier target.
 */
#include "src/vehicle/CameraControler.h"

#include "engine/core/Log.h"
#include "src/events/EventManager.h"

using namespace sw;

void CameraControler::onEnable() {
    EventManager::SwitchVehicleControlsEvent.add(this, &CameraControler::DefaultCameraPos);
    EventManager::CameraSettingEvent.add(this, &CameraControler::CameraPos);
}

void CameraControler::onDisable() {
    EventManager::SwitchVehicleControlsEvent.remove(this, &CameraControler::DefaultCameraPos);
    EventManager::CameraSettingEvent.remove(this, &CameraControler::CameraPos);
}

void CameraControler::DefaultCameraPos(SceneObject* player) {
    Log::info(std::string("player name : ") + (player ? player->name() : std::string()));
    playerCamPos = player ? player->findChild("campos") : nullptr;
    // Every vehicle's scene data has "campos" with two mounts; say so plainly if one does not.
    if (!playerCamPos || playerCamPos->children().size() < 2) {
        Log::warning("CameraControler: vehicle '" + (player ? player->name() : std::string("none")) +
                     "' has no \"campos\" child with two camera mounts");
        return;
    }
    // The orbit camera circles the first mount in every view; only the follow camera moves between
    // the mounts.
    if (CameraDefault* orbit = orbitCam.get()) orbit->TargetLookAt = &playerCamPos->child(0)->transform();
    CameraPos(0);
}

void CameraControler::CameraPos(int index) {
    FollowCamera* follow = cam.get();
    CameraDefault* orbit = orbitCam.get();
    if (follow) {
        // Index 1 is the close view. Any other index sets 10 and 5, even the orbit view, where the
        // follow camera is then disabled.
        follow->distance = index == 1 ? 1.0f : 10.0f;
        follow->height = index == 1 ? 0.1f : 5.0f;
    }
    if (index == 0 || index == 1) {
        SceneObject* mounts = playerCamPos.get();
        if (follow && mounts && mounts->child(index)) follow->target = &mounts->child(index)->transform();
        if (follow) follow->setEnabled(true);
        if (orbit) orbit->setEnabled(false);
    } else if (index >= 2) {
        if (follow) follow->setEnabled(false);
        if (orbit) orbit->setEnabled(true);
    }
}

void CameraControler::ChangeCamera() {
    // Runs 0, 1, 2 and back to 0.
    count = count + 1 > 2 ? 0 : count + 1;
    CameraPos(count);
}
