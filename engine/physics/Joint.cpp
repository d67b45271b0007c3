/*
 * Connects joint components to the physics world, which builds and owns the Bullet constraint
 * behind each one.
 */
#include "engine/physics/Joint.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

void Joint::onEnable() { world().service<PhysicsWorld>().addJoint(*this); }

void Joint::onDisable() {
    if (auto* pw = world().findService<PhysicsWorld>()) pw->removeJoint(*this);
}

bool Joint::isActive() const { return state_ && state_->constraint; }

float HingeJoint::angle() const {
    if (!isActive()) return 0.0f;
    // The cast holds because PhysicsWorld builds a btHingeConstraint for every joint; Bullet's
    // angle is in radians.
    auto* h = static_cast<btHingeConstraint*>(physicsState()->constraint.get());
    return h->getHingeAngle() * mathf::Rad2Deg;
}

} // namespace sw
