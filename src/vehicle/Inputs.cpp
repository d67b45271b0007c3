#include "src/vehicle/Inputs.h"

#include "engine/app/Application.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "src/vehicle/CarController.h"
#include "src/vehicle/Constants.h"
#include "src/vehicle/SteeringWheelScript.h"

void Inputs::latchKeys() {
    uint64_t frame = sw::Time::frameCount();
    if (frame == latchedFrame_) return;
    latchedFrame_ = frame;
    sw::Input& in = sw::Input::get();
    if (in.getKeyDown("q")) awdPressed_ = true;
    if (in.getKeyDown("e")) absPressed_ = true;
}

void Inputs::Main(CarController& car) {
    sw::Input& in = sw::Input::get();

    // 1-2. Steering source: the wheel beats tilt, either beats keyboard and buttons. A change
    // since the last step came from the steer buttons; off the phone the keyboard axis steers
    // while a steering key moves it, and the buttons' value holds otherwise.
    if (xAxis != lastX_) buttonX_ = xAxis;
    if (!sw::Application::isAndroid()) {
        float keys = in.getAxis("Horizontal");
        xAxis = keys != 0.0f ? keys : buttonX_;
    }
    if (Constants::isSteeringWheel) xAxis = SteeringWheelScript::GetClampedValue();
    else if (Constants::isSteertilt) xAxis = in.acceleration().x;

    // 3-4.
    xAxis = sw::mathf::clamp(xAxis, -1.0f, 1.0f);
    yAxis = sw::mathf::clamp(yAxis, -1.0f, 1.0f);
    direction = yAxis > 0.0f ? 1.0f : (yAxis < 0.0f ? -1.0f : 0.0f);

    lastX_ = xAxis;

    // 5. Each press flips its switch once.
    latchKeys();
    if (awdPressed_) {
        car.awd = !car.awd;
        awdPressed_ = false;
    }
    if (absPressed_) {
        car.abs = !car.abs;
        absPressed_ = false;
    }

    // 6. The brake button.
    if (BreakPress) {
        car.brake = true;
        car.brakeTorque = car.maxBrakeTorque;
    } else {
        car.brake = false;
        car.brakeTorque = 0.0f;
    }
}
