/*
 * Moves start speed from 1 at zero rpm to 5 at maxRpm, and grey from 0.6 to about 0.27.
 */
#include "src/vehicle/Smoke.h"

#include "src/vehicle/CarController.h"

void Smoke::Main(CarController& car) {
    sw::ParticleSystem* ps = exhaust.get();
    if (!ps) return;
    const float rpm = car.engine.currentRpm;
    const float max = car.engine.maxRpm;
    ps->startSpeed = rpm * 4.0f / max + 1.0f;
    float c = 0.6f - rpm / (3.0f * max);
    ps->startColor = sw::Color(c, c, c, 1.0f - c);
}
