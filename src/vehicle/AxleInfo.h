// AxleInfo: one axle of a wheeled vehicle, stepped, split and braked in list order.
#pragma once
#include "src/vehicle/WheelInfo.h"

struct AxleInfo {
    SW_RECORD;
    WheelInfo leftWheel;
    WheelInfo rightWheel;
    bool motor = true;       ///< the axle is driven (the dashboard can switch it)
    bool steering = false;   ///< the axle steers
    float steerCoeff = 0.0f; ///< factor on the steering angle; negative turns the other way
    float torque = 0.0f;     ///< N m, the axle's drive in this step
    float axleRpm = 0.0f;    ///< mean |rpm| of its two wheels, this step
    bool axleSlip = false;   ///< kept for the scene data; nothing reads it
};
