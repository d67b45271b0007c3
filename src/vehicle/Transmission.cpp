/*
 * Main() runs one gearbox step: it derives engine speed and wheel torque from the gear in force,
 * advances the shift timers, then chooses a gear. A gear chosen here therefore first affects the
 * torque in the next step. Raising isShifting starts the torque cut, and the timers in step 3 end
 * it.
 */
#include "src/vehicle/Transmission.h"

#include <cmath>

#include "engine/core/Time.h"
#include "src/vehicle/CarController.h"

float Transmission::ratio() const {
    if (gear < 0 || gear >= static_cast<int>(gearRatios.size())) return 0.0f;
    return gearRatios[static_cast<size_t>(gear)];
}

std::string Transmission::check() const {
    if (gearRatios.size() < 3)
        return "gearRatios needs reverse, neutral and at least one forward gear (has " +
               std::to_string(gearRatios.size()) + " entries)";
    if (gear < 0 || gear > topGear())
        return "gear " + std::to_string(gear) + " has no entry in gearRatios (0 to " + std::to_string(topGear()) + ")";
    return "";
}

bool Transmission::ShiftUp() {
    if (isShifting || isDisabled || gear >= topGear()) return false;
    ++gear;
    return true;
}

bool Transmission::ShiftDown() {
    // Gear 2 is refused too, so this never leads into neutral or reverse.
    if (isShifting || isDisabled || gear < 3) return false;
    --gear;
    return true;
}

void Transmission::Main(CarController& car) {
    const float dt = sw::Time::deltaTime();
    const float dir = car.inputs.direction;
    const float v = car.velocity;
    const float maxRpm = car.engine.maxRpm;

    // 1. Input speed from the powered axles. Without one there is no input speed (not 0 / 0).
    float sum = 0.0f;
    for (const AxleInfo& a : car.axleInfos)
        if (a.motor) sum += a.axleRpm;
    // An average axle speed of 100 rpm in gear 2 gives 100 x 7 x 3.7 = 2590 rpm.
    toEngineRpm = car.motorAxleCount > 0
                      ? sum / static_cast<float>(car.motorAxleCount) * ratio() * finalGearRatio
                      : 0.0f;

    // 2. Torque at the wheels, from the engine torque of the previous step.
    if ((toEngineRpm > maxRpm && gear == topGear()) || isShifting || (std::fabs(toEngineRpm) > maxRpm && gear == 0))
        toWheelTorque = 0.0f;
    else
        toWheelTorque = fromEngineTorque * finalGearRatio * ratio();

    // 3. Shift cut and shift lock.
    if (isShifting) {
        shiftTimer += dt;
        // Set anew in each shifting step, so the lock cannot end before the cut. With the defaults
        // torque returns after about 0.4 s, and ShiftUp() and ShiftDown() can work again after
        // about 0.7 s.
        isDisabled = true;
        if (shiftTimer > shiftDuration) isShifting = false;
    } else {
        shiftTimer = 0.0f;
    }
    if (isDisabled) {
        disableTimer += dt;
        if (disableTimer > shiftDisableDuration) isDisabled = false;
    }
    if (!isDisabled) disableTimer = 0.0f;

    // 4. Rolling back without input.
    if (dir == 0.0f && v < 0.0f) {
        gear = 0;
        isShifting = true;
    }

    // 5. Choice by the current gear.
    if (gear >= 2) {
        if (dir < 0.0f) {
            // Reverse is taken only when almost stopped, straight from any forward gear and
            // without asking the lock.
            if (v < 0.4f) {
                gear = 0;
                isShifting = true;
            }
        } else {
            float r = car.firstWheelRadius();
            // Turns an engine rpm into a road speed; 0.10472 is 2 pi / 60. With no load, the
            // default ratios and a 0.5 m wheel radius, gear 2 shifts up above 5.46 and gear 3 down
            // below 3.96, a gap that keeps the box from hunting between them.
            float up = static_cast<float>(shiftUpRpm) * (1.0f + car.engine.load / 10.0f) / finalGearRatio / ratio() * r * 0.10472f;
            float down = static_cast<float>(shiftDownRpm) * (1.0f + car.engine.load / 10.0f) / finalGearRatio / ratio() * r * 0.10472f;
            if (car.speed > up && car.speed > 4.0f) {
                if (ShiftUp()) isShifting = true;
            } else if (car.speed < down) {
                if (ShiftDown()) isShifting = true;
            }
        }
    } else if (gear == 0) {
        // Leaving reverse takes two shifts, first to neutral here and then to gear 2 once the lock
        // ends.
        if (dir > 0.0f && ShiftUp()) isShifting = true;
    } else if (gear == 1) {
        if (dir > 0.0f) {
            if (ShiftUp()) isShifting = true;
        } else if (dir < 0.0f) {
            if (ShiftDown()) isShifting = true; // neutral always refuses
        }
    }

    // 6. Neutral when idle.
    if (gear != 1 && toEngineRpm < 400.0f && dir == 0.0f) {
        gear = 1;
        isShifting = true;
    }

    // 7. Reverse from neutral.
    if (gear == 1 && dir < 0.0f && v < 1.0f) {
        gear = 0;
        isShifting = true;
    }
}
