/*
 * Turns the speed handed over by the gearbox into torque and writes that back to the gearbox, then
 * reworks `currentRpm` into the value shown and heard. The torque must come first, because the
 * later changes to `currentRpm` are not meant to drive the wheels.
 */
#include "src/vehicle/Engine.h"

#include <algorithm>
#include <cmath>

#include "src/vehicle/CarController.h"

std::string Engine::checkPowerTable() const {
    // The lookup reads the entry after floor(rpm / 1000), up to rpm = maxRpm.
    double needed = std::floor(static_cast<double>(maxRpm) / 1000.0) + 2.0;
    if (maxRpm < 0.0f) return "maxRpm " + std::to_string(maxRpm) + " is negative";
    // With maxRpm 4200 this needs floor(4.2) + 2 = 6 entries, indices 0 to 5.
    if (static_cast<double>(powerArray.size()) < needed)
        return "maxRpm " + std::to_string(static_cast<int>(maxRpm)) + " needs powerArray entries up to index " +
               std::to_string(static_cast<long>(needed) - 1) + " (the table has " + std::to_string(powerArray.size()) +
               " entries)";
    return "";
}

float Engine::getPowerAtRpm(const std::vector<float>& table, float rpm) const {
    if (table.empty()) return 0.0f;
    const long last = static_cast<long>(table.size()) - 1;
    long i = static_cast<long>(std::floor(rpm / 1000.0f));
    long j = std::clamp(i + 1, 0L, last);
    i = std::clamp(i, 0L, last);
    float f = std::fmod(currentRpm, 1000.0f) / 1000.0f;
    return table[static_cast<size_t>(i)] + f * table[static_cast<size_t>(j)];
}

void Engine::Main(CarController& car) {
    Transmission& t = car.transmission;
    if (hasTurbine) turbine.Main(*this);

    currentRpm = std::fabs(t.toEngineRpm);
    if (currentRpm < minRpm) currentRpm = minRpm;
    else if (currentRpm > maxRpm) currentRpm = maxRpm;

    float power = getPowerAtRpm(powerArray, currentRpm);
    // 9549 converts kW and rpm to N m: 60 kW at 2000 rpm gives about 286. The + 1 keeps the
    // divisor above zero at 0 rpm.
    t.fromEngineTorque = power * 9549.0f / (currentRpm + 1.0f);
    if (hasTurbine) t.fromEngineTorque *= turbine.rpm / turbine.maxRpm * turbine.powerModifier + 1.0f;

    if (t.isShifting) currentRpm = minRpm;

    // The shown speed rises with the load while the vehicle is slow to respond.
    float k = 0.2f - (car.speed - car.previousSpeed) * (1.0f - currentRpm / maxRpm);
    load = std::max(0.0f, std::clamp(5.0f * k, 0.0f, 1.0f) * car.inputs.yAxis);
    // At standstill with full throttle k is 0.2, so load is 1 and 1000 rpm is added; at 10 m/s
    // only about 20.
    if (k > 0.0f && car.inputs.direction != 0.0f) currentRpm += load * 2000.0f / (car.speed * car.speed + 2.0f);
    if (currentRpm > maxRpm) currentRpm = maxRpm;
}
