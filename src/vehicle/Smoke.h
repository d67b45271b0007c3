// Smoke: the exhaust gets faster, darker and denser with the engine rpm.
#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

class CarController;

struct Smoke {
    SW_RECORD;
    sw::Ref<sw::ParticleSystem> exhaust; ///< the exhaust emitter (scene data)

    void Main(CarController& car);
};
