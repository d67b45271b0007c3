// WheelPhysics: a ray-cast wheel with spring-damper suspension, an integrated wheel spin and
// slip-curve tyre friction. It acts on the RigidBody of its nearest ancestor.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

class Collider;

/// Friction against slip: rises to the extremum, then falls to the asymptote.
struct WheelFrictionCurve {
    SW_RECORD;
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    float evaluate(float slip) const;
};

struct JointSpring {
    SW_RECORD;
    float spring = 35000.0f; ///< N/m
    float damper = 4500.0f;  ///< N s/m
    float targetPosition = 0.5f; ///< rest point along the travel, 0..1
};

struct WheelHit {
    Vec3 point{};
    Vec3 normal{};
    Vec3 forwardDir{};
    Vec3 sidewaysDir{};
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelPhysics : public Component {
public:
    // --- settings (scene data) ---
    float mass = 20.0f;               ///< kg, the wheel's own inertia
    float radius = 0.5f;              ///< m
    float wheelDampingRate = 0.25f;   ///< N m s, spin damping
    float suspensionDistance = 0.3f;  ///< m of travel
    float forceAppPointDistance = 0.0f;
    Vec3 center{};                    ///< local offset of the wheel centre at full extension
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;

    // --- inputs, written every step by the vehicle ---
    float motorTorque = 0.0f; ///< N m, signed
    float brakeTorque = 0.0f; ///< N m, >= 0
    float steerAngle = 0.0f;  ///< degrees, positive right

    /// Signed revolutions per minute.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    void getWorldPose(Vec3& pos, Quat& rot) const;
    /// Below `speedThreshold` m/s the wheel integrates `stepsBelow` sub-steps per physics step,
    /// above it `stepsAbove`.
    void configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);
    float sprungMass() const { return sprungMass_; }

protected:
    float rpm_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_{};
    float sprungMass_ = 0.0f;
    float substepThreshold_ = 5.0f;
    int stepsBelow_ = 1, stepsAbove_ = 1;
    float compression_ = 0.0f; ///< current suspension length used, m
    float spinAngle_ = 0.0f;   ///< degrees, for the visual pose
};

} // namespace sw
