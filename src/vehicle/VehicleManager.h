// VehicleManager: makes one of its two child machines the active one (dumper truck 0,
// excavator 1) and locks it while the player works its tool.
#pragma once
#include "engine/core/Component.h"

class VehicleManager : public sw::Component {
public:
    /// Index of the active machine; kept across scene loads.
    static inline int currentVehicleIndex = 0;

    void onEnable() override;
    void onDisable() override;

    void ChangeVehicle(int index);
    void FreezeVehicle(bool temp);

    sw::SceneObject* current() const { return currentVehicle.get(); }

private:
    sw::Ref<sw::SceneObject> currentVehicle;
};
