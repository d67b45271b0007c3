/*
 * Above startRpm, rpm eases toward the engine's share of maxRpm: half engine speed aims at 50000.
 * Otherwise it drops to zero at once.
 */
#include "src/vehicle/Turbine.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "src/vehicle/Engine.h"

void Turbine::Main(Engine& engine) {
    if (engine.currentRpm > startRpm) {
        float target = engine.currentRpm * maxRpm / engine.maxRpm;
        rpm = sw::mathf::lerp(rpm, target, sw::Time::deltaTime() * spinupSpeedMod);
        if (rpm > maxRpm) rpm = maxRpm;
    } else {
        rpm = 0.0f;
    }
}
