// SteeringWheelScript: the on-screen steering wheel. Its angle is class-level: every wheel shares
// it, the input step reads it without a reference to a wheel, and it survives scene loads.
// (The widget side - pointer handlers and the return to centre - lives with the interface.)
#pragma once
#include "engine/core/Component.h"

class SteeringWheelScript : public sw::Component {
public:
    /// Travel each side of centre, degrees.
    static inline float maximumSteeringAngle = 200.0f;
    /// Degrees per second back to centre when released.
    float wheelReleasedSpeed = 200.0f;

    /// The wheel's angle as steering input, -1..1.
    static float GetClampedValue() { return wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

private:
    friend struct SteeringWheelAccess; // the widget side and the tests turn the wheel
    static inline float wheelAngle = 0.0f;     ///< degrees, positive clockwise (right)
    static inline float wheelPrevAngle = 0.0f; ///< pointer angle at the previous event
    bool wheelBeingHeld = false;
};

/// Access to the shared wheel angle for the code that turns the wheel.
struct SteeringWheelAccess {
    static float& wheelAngle() { return SteeringWheelScript::wheelAngle; }
    static float& wheelPrevAngle() { return SteeringWheelScript::wheelPrevAngle; }
};
