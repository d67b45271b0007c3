// Lighting: both rear lights brighten while reversing or braking.
#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Light.h"

class CarController;

struct Lighting {
    SW_RECORD;
    sw::Ref<sw::Light> rearLeft;  ///< scene data
    sw::Ref<sw::Light> rearRight; ///< scene data

    void Main(CarController& car);
};
