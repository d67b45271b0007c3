// Inputs: what the driver asks for, read by the driving model, the powertrain and the sound
// every physics step. The on-screen buttons write it through GameController; its step reads the
// keyboard axis, the steering wheel or the tilt, and the Q (all-wheel drive) and E (ABS) keys.
#pragma once
#include <cstdint>

#include "engine/reflect/TypeRegistry.h"

class CarController;

struct Inputs {
    SW_RECORD;
    float xAxis = 0.0f;      ///< steering, -1 left .. 1 right
    float yAxis = 0.0f;      ///< throttle, 1 forward, -1 reverse
    float direction = 0.0f;  ///< sign of yAxis: 1, -1, or 0 when yAxis is 0
    bool BreakPress = false; ///< the brake button is held

    void Main(CarController& car);
    /// Notes this frame's presses of Q and E once, however many physics steps the frame has
    /// (or none); the next input step uses them. Called by the step and once per frame.
    void latchKeys();

private:
    uint64_t latchedFrame_ = UINT64_MAX;
    bool awdPressed_ = false;
    bool absPressed_ = false;
    float lastX_ = 0.0f;   ///< xAxis as the last step left it
    float buttonX_ = 0.0f; ///< what the steer buttons last wrote
};
