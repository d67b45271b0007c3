/*
 * Describes the physics components and their value records to the type registry, giving each field
 * a name, a member pointer and, where one applies, a permitted range. registerPhysicsTypes does
 * all of it in one call. The ranges belong to the field named just before them, so a new field
 * must not be put between a field and its range.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

void registerPhysicsTypes() {
    // velocity and angularVelocity are plain fields: PhysicsWorld notices a written value by
    // comparing it with the one it stored last. isSleeping has no field behind it and is read
    // through a lambda. The range of constraints limits the number only; the world masks it with
    // FreezeAll.
    registerComponent<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass)
        .range(0.001, 1e9) // kg; 0 would make a moving body immovable
        .field("drag", &RigidBody::drag)
        .range(0.0, 1e6)
        .field("angularDrag", &RigidBody::angularDrag)
        .range(0.0, 1e6)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("constraints", &RigidBody::constraints)
        .range(0, 126)
        .field("centerOfMass", &RigidBody::centerOfMass)
        .field("velocity", &RigidBody::velocity)
        .field("angularVelocity", &RigidBody::angularVelocity)
        .readOnly("isSleeping", [](const RigidBody& rb) { return rb.isSleeping(); })
        .method("WakeUp", &RigidBody::wakeUp)
        .method("Sleep", &RigidBody::sleep);

    // The layer limit matches the 32-bit mask of ray casts, where layer n is bit n.
    registerComponent<Collider>("Collider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .range(0.0, 100.0)
        .field("bounciness", &Collider::bounciness)
        .range(0.0, 1.0)
        .field("layer", &Collider::layer)
        .range(0, 31);
    registerComponent<BoxCollider>("BoxCollider").inherits<Collider>().field("size", &BoxCollider::size);
    registerComponent<SphereCollider>("SphereCollider").inherits<Collider>().field("radius", &SphereCollider::radius).range(0.0, 1e6);
    // direction picks the long axis, 0 for x, 1 for y and 2 for z; buildShape clamps it to the
    // same range.
    registerComponent<CapsuleCollider>("CapsuleCollider")
        .inherits<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .range(0.0, 1e6)
        .field("height", &CapsuleCollider::height)
        .range(0.0, 1e6)
        .field("direction", &CapsuleCollider::direction)
        .range(0, 2);
    // No ranges here: whether indices fit the vertices is checked when the shape is built, and a
    // mismatch is logged then.
    registerComponent<MeshCollider>("MeshCollider")
        .inherits<Collider>()
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("primitive", &MeshCollider::primitive)
        .field("convex", &MeshCollider::convex);

    registerComponent<Joint>("Joint")
        .field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("enableCollision", &Joint::enableCollision);
    // Limits are in degrees, and PhysicsWorld converts them to radians when it makes the
    // constraint.
    registerComponent<HingeJoint>("HingeJoint")
        .inherits<Joint>()
        .field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .range(-180.0, 180.0)
        .field("maxAngle", &HingeJoint::maxAngle)
        .range(-180.0, 180.0);
    // No fields of its own: the world makes it as a hinge whose limits are both zero.
    registerComponent<FixedJoint>("FixedJoint").inherits<Joint>();

    // A record rather than a component, as it exists only as a value inside WheelPhysics, once for
    // forward and once for sideways friction.
    registerRecord<WheelFrictionCurve>("WheelFrictionCurve")
        .field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .range(0.0, 1e6)
        .field("extremumValue", &WheelFrictionCurve::extremumValue)
        .range(0.0, 1e6)
        .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .range(0.0, 1e6)
        .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .range(0.0, 1e6)
        .field("stiffness", &WheelFrictionCurve::stiffness)
        .range(0.0, 1e6);
    registerRecord<JointSpring>("JointSpring")
        .field("spring", &JointSpring::spring)
        .range(0.0, 1e9)
        .field("damper", &JointSpring::damper)
        .range(0.0, 1e9)
        .field("targetPosition", &JointSpring::targetPosition)
        .range(0.0, 1.0);
    // brakeTorque starts at 0 while motorTorque has no range, so a negative motor torque is
    // accepted. rpm and isGrounded are results of the simulation and can only be read.
    registerComponent<WheelPhysics>("WheelPhysics")
        .field("mass", &WheelPhysics::mass)
        .range(0.001, 1e6)
        .field("radius", &WheelPhysics::radius)
        .range(0.001, 100.0)
        .field("wheelDampingRate", &WheelPhysics::wheelDampingRate)
        .range(0.0, 1e6)
        .field("suspensionDistance", &WheelPhysics::suspensionDistance)
        .range(0.0, 100.0)
        .field("forceAppPointDistance", &WheelPhysics::forceAppPointDistance)
        .range(-100.0, 100.0)
        .field("center", &WheelPhysics::center)
        .field("suspensionSpring", &WheelPhysics::suspensionSpring)
        .field("forwardFriction", &WheelPhysics::forwardFriction)
        .field("sidewaysFriction", &WheelPhysics::sidewaysFriction)
        .field("motorTorque", &WheelPhysics::motorTorque)
        .field("brakeTorque", &WheelPhysics::brakeTorque)
        .range(0.0, 1e9)
        .field("steerAngle", &WheelPhysics::steerAngle)
        .range(-180.0, 180.0)
        .readOnly("rpm", [](const WheelPhysics& w) { return w.rpm(); })
        .readOnly("isGrounded", [](const WheelPhysics& w) { return w.isGrounded(); });
}

} // namespace sw
