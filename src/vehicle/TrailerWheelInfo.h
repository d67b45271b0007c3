// TrailerWheelInfo: declared for the scene data; no field or operation uses it.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/reflect/TypeRegistry.h"

struct TrailerWheelInfo {
    SW_RECORD;
    sw::Ref<sw::WheelPhysics> collider;
    sw::Ref<sw::Transform> visual;
    float brakeTorque = 0.0f;
};
