// Sound: the engine note's pitch and volume from the engine rpm and the throttle, and the
// turbocharger's whine from its speed.
#pragma once
#include "engine/reflect/TypeRegistry.h"

class CarController;

struct Sound {
    SW_RECORD;
    void Main(CarController& car);

    float getOldPitch() const { return oldPitch; }
    float getTargetPitch() const { return targetPitch; }
    float getTargetVolume() const { return targetVolume; }

private:
    float oldPitch = 0.0f;     ///< the source's pitch at the start of the step
    float targetPitch = 0.0f;  ///< where the pitch moves in this step
    float targetVolume = 0.0f; ///< the volume set in this step
};
