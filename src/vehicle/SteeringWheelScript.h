// SteeringWheelScript: the on-screen steering wheel. Its angle is class-level: every wheel shares
// it, the input step reads it without a reference to a wheel, and it survives scene loads.
// The widget side: a pointer dragged about the wheel's centre turns it; released, it returns to
// centre at wheelReleasedSpeed. The centre is taken once, on the first frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sw {
class Graphic;
class RectLayout;
struct PointerEventData;
} // namespace sw

class SteeringWheelScript : public sw::Component {
public:
    sw::Ref<sw::Graphic> UI_Element; ///< the wheel image: takes the pointer and is rotated
    sw::Ref<sw::RectLayout> rectT;   ///< UI_Element's rectangle, taken on the first frame
    sw::Vec2 centerPoint{};          ///< screen px, computed once on the first frame
    /// Travel each side of centre, degrees.
    static inline float maximumSteeringAngle = 200.0f;
    /// Degrees per second back to centre when released.
    float wheelReleasedSpeed = 200.0f;

    /// The wheel's angle as steering input, -1..1.
    static float GetClampedValue() { return wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

    void start() override;
    void update() override;

    void InitEventsSystem();
    void UpdateRect();
    void PressEvent(const sw::PointerEventData& data);
    void DragEvent(const sw::PointerEventData& data);
    void ReleaseEvent(const sw::PointerEventData& data);
    bool isHeld() const { return wheelBeingHeld; }

private:
    friend struct SteeringWheelAccess; // tests turn the wheel directly
    /// Unsigned angle, degrees 0..180, between screen up and p - centerPoint.
    float pointerAngle(sw::Vec2 p) const;

    static inline float wheelAngle = 0.0f;     ///< degrees, positive clockwise (right)
    static inline float wheelPrevAngle = 0.0f; ///< pointer angle at the previous event
    bool wheelBeingHeld = false;
};

/// Access to the shared wheel angle for the code that turns the wheel.
struct SteeringWheelAccess {
    static float& wheelAngle() { return SteeringWheelScript::wheelAngle; }
    static float& wheelPrevAngle() { return SteeringWheelScript::wheelPrevAngle; }
};
