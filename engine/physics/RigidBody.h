// RigidBody: a body the physics world simulates. It gathers every collider on its object and on
// descendants without a body of their own into one compound shape. The constraint bits freeze
// position and rotation axes (126 freezes all).
//
// Public fields are scene data that game code may also write directly: the physics world reads
// them again before every step (mass, drag, kinematic flag, constraints, centre of mass, and a
// velocity that differs from the one it last wrote). Depends on: PhysicsWorld (Bullet).
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sw {

enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

enum class ForceMode : int {
    Force = 0,          ///< N, over the next step
    Acceleration = 5,   ///< m/s^2, mass ignored
    Impulse = 1,        ///< N s, at once
    VelocityChange = 2, ///< m/s, at once, mass ignored
};

namespace physics_detail {
struct BodyState;
}

class RigidBody : public Component {
public:
    float mass = 1.0f;         ///< kg
    float drag = 0.0f;         ///< linear damping, 1/s
    float angularDrag = 0.05f; ///< angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;     ///< follows its transform; pushes dynamic bodies, fires triggers
    int constraints = FreezeNone; ///< RigidbodyConstraints bits
    Vec3 centerOfMass{};          ///< local offset from the object's origin, m; may change at run time
    Vec3 velocity{};              ///< m/s, world; written after every step
    Vec3 angularVelocity{};       ///< rad/s, world; written after every step

    int getConstraints() const { return constraints; }
    void setConstraints(int c);
    bool getIsKinematic() const { return isKinematic; }
    void setIsKinematic(bool k);
    void setCenterOfMass(Vec3 c) { centerOfMass = c; }
    /// Sets the velocity now (also wakes the body).
    void setVelocity(Vec3 v);
    void setAngularVelocity(Vec3 w);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Kinematic bodies: move there during the next step (dynamic bodies it meets are pushed).
    /// Dynamic bodies: placed there before the next step.
    void MovePosition(Vec3 worldPosition);
    void MoveRotation(Quat worldRotation);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    /// World pose of the object as the physics world last saw it.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;
    /// Velocity of a world point moving with the body.
    Vec3 getPointVelocity(Vec3 worldPoint) const;

    void onEnable() override;
    void onDisable() override;

    /// Engine use: the physics world's record of this body (nullptr while not simulated).
    physics_detail::BodyState* physicsState() const { return state_; }

private:
    friend class PhysicsWorld;
    physics_detail::BodyState* state_ = nullptr;
    // Forces gathered between steps, applied at the start of the next one.
    Vec3 pendingForce_{}, pendingTorque_{};
    Vec3 pendingImpulse_{}, pendingAngularImpulse_{};
    Vec3 pendingDeltaV_{}, pendingDeltaW_{};
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec3 movePosition_{};
    Quat moveRotation_{};
    bool wakeRequest_ = false, sleepRequest_ = false;
};

void registerPhysicsTypes();

} // namespace sw
