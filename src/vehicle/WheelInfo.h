// WheelInfo: one wheel of an axle: its physics and its visible model, and what the driving model
// gave it in the last step.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/reflect/TypeRegistry.h"

struct WheelInfo {
    SW_RECORD;
    sw::Ref<sw::WheelPhysics> collider; ///< the wheel's physics (scene data)
    sw::Ref<sw::Transform> visual;      ///< the visible wheel model (scene data)
    float torque = 0.0f;                ///< N m of drive given in this step
    float brakeTorque = 0.0f;           ///< N m given in the last braking step
    bool slip = false;                  ///< the wheel spun at its last spin test
};
