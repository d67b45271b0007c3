#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"

namespace sw {

void registerPhysicsTypes() {
    registerComponent<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass).range(0.0, 1e9)
        .field("drag", &RigidBody::drag).range(0.0, 1e6)
        .field("angularDrag", &RigidBody::angularDrag).range(0.0, 1e6)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("constraints", &RigidBody::constraints).range(0, 126)
        .field("centerOfMass", &RigidBody::centerOfMass)
        .field("velocity", &RigidBody::velocity)
        .field("angularVelocity", &RigidBody::angularVelocity);
}

} // namespace sw
