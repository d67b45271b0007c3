// Turbine: the turbocharger. Spins up toward a speed proportional to the engine's and adds
// torque in proportion to its speed.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"

struct Engine;

struct Turbine {
    SW_RECORD;
    float rpm = 0.0f;               ///< turbine speed
    float spinupSpeedMod = 0.5f;    ///< 1/s, how fast it follows its target
    float maxRpm = 100000.0f;       ///< highest turbine speed
    float startRpm = 0.0f;          ///< engine rpm above which it spins
    float powerModifier = 0.3f;     ///< torque gain at full speed (0.3 = 30 per cent)
    sw::Ref<sw::AudioSource> sound; ///< the whine (scene data)

    void Main(Engine& engine);
};
