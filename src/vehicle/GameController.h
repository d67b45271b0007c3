// GameController: the on-screen driving buttons' targets. Each writes one field of the active
// vehicle's input record; the vehicle is the one the last vehicle switch announced.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarController;

class GameController : public sw::Component {
public:
    void onEnable() override;
    void onDisable() override;

    void SetVehicleControls(sw::SceneObject* vehicle);

    void RacePressed();
    void RaceRelease();
    void ReversePressed();
    void ReverseRelease();
    void BreakPressed();
    void BreakReleased();
    void LeftTurn();
    void RightTurn();
    void Turnreleased();
    void Restart();

    CarController* controls() const { return carControls.get(); }

private:
    sw::Ref<CarController> carControls;
};
