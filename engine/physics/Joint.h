// Joints between the RigidBody of the joint's own object and `connectedBody` (the world when
// empty). The connected anchor is taken from the bodies' poses when the joint is made (enable,
// or when either body is rebuilt), as a trailer is hitched where it stands.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sw {

class RigidBody;

namespace physics_detail {
struct JointState;
}

class Joint : public Component {
public:
    Ref<RigidBody> connectedBody; ///< empty: fixed to the world
    Vec3 anchor{};                ///< in the own object's local space, m
    Vec3 axis{1, 0, 0};           ///< in the own object's local space
    bool enableCollision = false; ///< let the two bodies collide with each other

    void onEnable() override;
    void onDisable() override;
    /// True while the joint acts in the simulation.
    bool isActive() const;

    physics_detail::JointState* physicsState() const { return state_; }

private:
    friend class PhysicsWorld;
    physics_detail::JointState* state_ = nullptr;
};

/// Free rotation about `axis` through `anchor` (a trailer's hitch: a vertical axis).
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90.0f; ///< degrees
    float maxAngle = 90.0f;  ///< degrees
    /// Current angle about the axis, degrees.
    float angle() const;
};

/// Holds the two bodies in their relative pose at the time the joint is made.
class FixedJoint : public Joint {};

} // namespace sw
