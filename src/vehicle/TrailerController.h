// TrailerController: a trailer hung on a tractor by a physics joint. Its wheel models follow the
// wheel physics; its wheels brake with a fixed share of `trailerBrakeTorque` whenever the
// tractor brakes, and otherwise roll with a small constant drive.
//
// The joint is the trailer object's own Joint (any kind); the tractor is the object of its
// connected body. A trailer missing its joint, tractor or the tractor's CarController says so
// once and does not brake.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Joint.h"
#include "src/vehicle/TrailerAxleInfo.h"
#include "src/vehicle/TrailerWheelInfo.h"

class CarController;

class TrailerController : public sw::Component {
public:
    std::vector<TrailerAxleInfo> trailerAxleInfos;
    float trailerBrakeTorque = 100000.0f; ///< N m for the whole trailer, shared by its wheels
    float axleNo = 0.0f;                  ///< number of wheels, counted on the first frame
    sw::Ref<sw::Joint> joint;             ///< found on the first frame
    sw::Ref<sw::SceneObject> tractor;     ///< found on the first frame

    void start() override;
    void fixedUpdate() override;

    void UpdateWheelVisuals(std::vector<TrailerAxleInfo>& axles);
    void UpdateWheel(WheelInfo& wheel);

private:
    CarController* tractorController();
    bool warned_ = false;
};
