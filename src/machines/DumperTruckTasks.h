// DumperTruckTasks: the dumper truck's side of a level's progress. Parking sites count a dumper
// task, stones striking the truck count one each, water opens the rescue and rescue points
// record where a revive puts the truck back. It also shows, hides and grows the load in the bed.
// Works whether or not the truck is the active machine (stones hit the waiting truck).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class DumperTruckTasks : public sw::Component {
public:
    sw::Ref<sw::SceneObject> DumperSand;   ///< the sand load in the bed
    sw::Ref<sw::SceneObject> UperCollider; ///< walls over the bed, on while the truck waits for loads
    sw::Ref<sw::SceneObject> stones;       ///< the stones shown in the bed
    sw::Ref<sw::Transform> carPosition;    ///< what a revive moves (the truck)
    sw::Ref<sw::Transform> camPosition;    ///< the camera a revive moves; may be empty

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(sw::Collider& other) override;
    void onCollisionEnter(const sw::Collision& collision) override;

    // Hub handlers.
    void DumperSandFilling();
    void DumperUpperCollider(bool active);
    void DumperSandScale();
    void DumperStones(bool active);
    void ReviveTruckPos();

    void RecordRescuePosition(sw::Transform* car, sw::Transform* cam);

private:
    friend void registerMachinesTypes();
    sw::Routine SandFilling(float limit);

    float fillingSpeedCounter = 0.0f; ///< growth per step while a pour runs (0.01)
    float counter = 0.0f;             ///< growth of the current pour; 0 between pours
    sw::Vec3 rescuePosition{};        ///< local position at the last rescue point
    sw::Vec3 rescueRotation{};        ///< local Euler angles there, degrees
    sw::Vec3 RecordCamPosition{};     ///< the camera's local position there
};
