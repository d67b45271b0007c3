/*
 * Passes button events to the input record of the current vehicle. It listens for vehicle switches
 * only while enabled, and until a switch has delivered a car the driving handlers do nothing. The
 * values written here stay in the record until Inputs::Main reads them in the physics step.
 */
#include "src/vehicle/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/events/EventManager.h"
#include "src/vehicle/CarController.h"

using namespace sw;

void GameController::onEnable() { EventManager::SwitchVehicleControlsEvent.add(this, &GameController::SetVehicleControls); }

void GameController::onDisable() {
    EventManager::SwitchVehicleControlsEvent.remove(this, &GameController::SetVehicleControls);
}

void GameController::SetVehicleControls(SceneObject* vehicle) {
    // A null vehicle clears the reference, which turns the driving buttons off.
    carControls = vehicle ? vehicle->getComponent<CarController>() : nullptr;
}

void GameController::RacePressed() {
    if (CarController* c = carControls.get()) c->inputs.yAxis = 1.0f;
}
void GameController::RaceRelease() {
    if (CarController* c = carControls.get()) c->inputs.yAxis = 0.0f;
}
void GameController::ReversePressed() {
    if (CarController* c = carControls.get()) c->inputs.yAxis = -1.0f;
}
void GameController::ReverseRelease() {
    if (CarController* c = carControls.get()) c->inputs.yAxis = 0.0f;
}
void GameController::BreakPressed() {
    // Sets only the request; Inputs::Main turns it into the brake flag and full brake torque.
    if (CarController* c = carControls.get()) c->inputs.BreakPress = true;
}
void GameController::BreakReleased() {
    if (CarController* c = carControls.get()) c->inputs.BreakPress = false;
}
void GameController::LeftTurn() {
    // Inputs::Main sees that this differs from its last value and keeps it as the button steering.
    if (CarController* c = carControls.get()) c->inputs.xAxis = -1.0f;
}
void GameController::RightTurn() {
    if (CarController* c = carControls.get()) c->inputs.xAxis = 1.0f;
}
void GameController::Turnreleased() {
    if (CarController* c = carControls.get()) c->inputs.xAxis = 0.0f;
}

void GameController::Restart() {
    int index = SceneManager::activeSceneIndex();
    if (index >= 0) SceneManager::loadScene(index);
    else Log::warning("GameController.Restart: the active scene is not in the build list; nothing to reload");
}
