// WheelPhysics: a ray-cast wheel with spring-damper suspension, an integrated wheel spin and
// slip-curve tyre friction. It acts on the RigidBody of its nearest ancestor (or its own object).
//
// Geometry: the suspension hangs along the wheel object's local down axis from the mount point
// `center` (local to the wheel's object; the wheel centre at full compression). At full
// extension the wheel centre sits `suspensionDistance` below it. The ray runs from the mount
// down `suspensionDistance + radius`.
//
// Each physics step the physics world casts the ray (against everything except the own body
// and triggers), applies the suspension force, then integrates the wheel spin and the tyre
// forces in sub-steps (see configureVehicleSubsteps). Below a small speed with the brake
// holding, the tyre forces are replaced by a constraint that holds the contact patch still, so
// a braked vehicle neither creeps on a slope nor jitters at rest.
//
// Known limits: the body is treated as rigid and the wheels of one body share it evenly within
// the sub-steps (their coupling is exact only in the low-speed hold); a wheel has one contact.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

class btDiscreteDynamicsWorld;

namespace sw {

class Collider;
class RigidBody;

/// Friction against slip: rises to the extremum, then falls to the asymptote.
/// Forward slip is the slip ratio (wheel surface speed - road speed) / |road speed|; sideways
/// slip is the slip angle in degrees. The value is a friction coefficient (times the load).
struct WheelFrictionCurve {
    SW_RECORD;
    float extremumSlip = 0.06f;
    float extremumValue = 1.2f;
    float asymptoteSlip = 0.2f;
    float asymptoteValue = 1.0f;
    float stiffness = 1.0f; ///< multiplies the value (a wet or icy road is below 1)
    float evaluate(float slip) const;
    static WheelFrictionCurve forwardDefault() { return {}; }
    static WheelFrictionCurve sidewaysDefault() {
        WheelFrictionCurve c;
        c.extremumSlip = 3.0f;
        c.extremumValue = 1.2f;
        c.asymptoteSlip = 20.0f;
        c.asymptoteValue = 1.0f;
        return c;
    }
};

struct JointSpring {
    SW_RECORD;
    float spring = 35000.0f;     ///< N/m
    float damper = 4500.0f;      ///< N s/m
    float targetPosition = 0.5f; ///< rest point along the travel: 0 fully compressed, 1 fully extended
};

struct WheelHit {
    Vec3 point{};
    Vec3 normal{};
    Vec3 forwardDir{};
    Vec3 sidewaysDir{};
    float force = 0;        ///< N, suspension load
    float forwardSlip = 0;  ///< slip ratio
    float sidewaysSlip = 0; ///< slip angle, degrees
    Collider* collider = nullptr;
};

namespace physics_detail {
struct WheelState;
struct BodyState;
struct VehicleStep;
void stepVehicle(BodyState& body, btDiscreteDynamicsWorld& world, float dt, Vec3 gravity);
} // namespace physics_detail

class WheelPhysics : public Component {
public:
    // --- settings (scene data) ---
    float mass = 20.0f;                 ///< kg, the wheel's own inertia (a solid disc)
    float radius = 0.5f;                ///< m
    float wheelDampingRate = 0.25f;     ///< N m s, spin damping
    float suspensionDistance = 0.3f;    ///< m of travel
    float forceAppPointDistance = 0.0f; ///< m above the contact point where tyre forces act (raise it to fight roll)
    Vec3 center{};                      ///< mount point (wheel centre at full compression), object-local
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::forwardDefault();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::sidewaysDefault();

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

    /// The body this wheel pushes (nearest ancestor's RigidBody), or nullptr.
    RigidBody* attachedRigidbody() const;
    /// Sub-steps used in the last physics step.
    int lastSubsteps() const { return lastSubsteps_; }
    /// The low-speed hold acted in the last step.
    bool isHolding() const { return holding_; }
    /// Current suspension compression, m (0 fully extended).
    float compression() const { return compression_; }
    /// Wheel spin, rad/s.
    float angularVelocity() const { return omega_; }

    void onEnable() override;
    void onDisable() override;

protected:
    friend class PhysicsWorld;
    friend struct physics_detail::WheelState;
    friend struct physics_detail::VehicleStep;
    float rpm_ = 0.0f;
    bool grounded_ = false;
    WheelHit hit_{};
    float sprungMass_ = 0.0f;
    float substepThreshold_ = 5.0f;
    int stepsBelow_ = 1, stepsAbove_ = 1;
    float compression_ = 0.0f; ///< suspension compression, m (0 fully extended)
    float spinAngle_ = 0.0f;   ///< degrees, for the visual pose
    float omega_ = 0.0f;       ///< rad/s
    int lastSubsteps_ = 1;
    bool holding_ = false;
    bool registered_ = false;
};

} // namespace sw
