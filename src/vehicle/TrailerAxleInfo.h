// TrailerAxleInfo: one trailer axle (its wheels use only `collider` and `visual`).
#pragma once
#include "src/vehicle/WheelInfo.h"

struct TrailerAxleInfo {
    SW_RECORD;
    WheelInfo leftWheel;
    WheelInfo rightWheel;
};
