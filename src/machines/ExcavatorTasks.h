// ExcavatorTasks: the excavator's side of a level's progress. A parking site completes the level
// at once (no task is counted), water opens the rescue, rescue points record where a revive puts
// the excavator back.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class ExcavatorTasks : public sw::Component {
public:
    sw::Ref<sw::Transform> carPosition; ///< what a revive moves (the excavator)
    sw::Ref<sw::Transform> camPosition; ///< the camera a revive moves; may be empty

    void onEnable() override;
    void onDisable() override;
    void start() override {}
    void onTriggerEnter(sw::Collider& other) override;

    void ReviveTruckPos2();
    void RecordRescuePosition(sw::Transform* car, sw::Transform* cam);

private:
    friend void registerMachinesTypes();
    sw::Vec3 rescuePosition{};
    sw::Vec3 rescueRotation{};
    sw::Vec3 RecordCamPosition{};
};
