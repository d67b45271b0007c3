/*
 * Collects what game code asks of a body and hands it on to the physics world. Forces and torques
 * are summed by kind in pending fields and move targets are stored, so those calls leave the
 * Bullet body untouched until a step takes them up. Velocity and sleep calls go to the world
 * service at once. Pose queries read the Bullet body while there is one and fall back to the
 * transform otherwise.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

using namespace physics_detail;

void RigidBody::onEnable() { world().service<PhysicsWorld>().addBody(*this); }

void RigidBody::onDisable() {
    if (auto* pw = world().findService<PhysicsWorld>()) pw->removeBody(*this);
}

void RigidBody::setConstraints(int c) {
    // Bits outside FreezeAll are dropped, so 127 is stored as 126. Without state_ the body is not
    // simulated and there is nothing to notify.
    constraints = c & FreezeAll;
    if (auto* pw = state_ ? world().findService<PhysicsWorld>() : nullptr) pw->bodyChanged(*this);
}

void RigidBody::setIsKinematic(bool k) {
    isKinematic = k;
    if (auto* pw = state_ ? world().findService<PhysicsWorld>() : nullptr) pw->bodyChanged(*this);
}

void RigidBody::setVelocity(Vec3 v) {
    if (auto* pw = world().findService<PhysicsWorld>()) pw->bodySetVelocity(*this, &v, nullptr);
    else velocity = v;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (auto* pw = world().findService<PhysicsWorld>()) pw->bodySetVelocity(*this, nullptr, &w);
    else angularVelocity = w;
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: pendingForce_ += f; break;
    // Mass is read at the call: 2 m/s^2 on 1200 kg adds 2400 N, and a later change of mass does
    // not rescale it.
    case ForceMode::Acceleration: pendingForce_ += f * mass; break;
    case ForceMode::Impulse: pendingImpulse_ += f; break;
    case ForceMode::VelocityChange: pendingDeltaV_ += f; break;
    }
    wakeRequest_ = true;
}

void RigidBody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void RigidBody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    addForce(f, mode);
    // The lever arm starts at the centre of mass, so a force through that point adds no torque. An
    // arm of (2, 0, 0) with f = (0, 0, 10) gives (0, -20, 0).
    Vec3 torque = Vec3::cross(p - worldCenterOfMass(), f);
    switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingTorque_ += torque * mass; break;
    case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
    case ForceMode::VelocityChange: pendingAngularImpulse_ += torque * mass; break;
    }
}

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: pendingTorque_ += t; break;
    case ForceMode::Acceleration: pendingTorque_ += t * mass; break; // approximate: no inertia at hand
    case ForceMode::Impulse: pendingAngularImpulse_ += t; break;
    case ForceMode::VelocityChange: pendingDeltaW_ += t; break;
    }
    wakeRequest_ = true;
}

void RigidBody::MovePosition(Vec3 p) {
    hasMovePosition_ = true;
    movePosition_ = p;
    wakeRequest_ = true;
}

void RigidBody::MoveRotation(Quat q) {
    hasMoveRotation_ = true;
    moveRotation_ = q.normalized();
    wakeRequest_ = true;
}

bool RigidBody::isSleeping() const {
    auto* pw = world().findService<PhysicsWorld>();
    return pw && pw->bodySleeping(*this);
}

void RigidBody::wakeUp() {
    wakeRequest_ = true;
    if (auto* pw = world().findService<PhysicsWorld>()) pw->bodyWake(*this);
}

void RigidBody::sleep() {
    if (auto* pw = world().findService<PhysicsWorld>()) pw->bodySleep(*this);
}

Vec3 RigidBody::position() const {
    if (state_ && state_->body) {
        const btTransform& t = state_->body->getWorldTransform();
        // The Bullet body's origin is its centre of mass, so the rotated offset comes off to give
        // the object's origin.
        return toSw(t.getOrigin()) - toSw(t.getRotation()) * state_->com;
    }
    return transform().position();
}

Quat RigidBody::rotation() const {
    if (state_ && state_->body) return toSw(state_->body->getWorldTransform().getRotation());
    return transform().rotation();
}

Vec3 RigidBody::worldCenterOfMass() const {
    // centerOfMass may have been written since state_->com was set, so the rotated difference is
    // added: from zero to (0, -0.5, 0), an unrotated body at y = 2 gives 1.5.
    if (state_ && state_->body) return toSw(state_->body->getCenterOfMassPosition()) + rotation() * (centerOfMass - state_->com);
    return transform().position() + transform().rotation() * centerOfMass;
}

Vec3 RigidBody::getPointVelocity(Vec3 p) const {
    auto* pw = world().findService<PhysicsWorld>();
    return pw ? pw->bodyPointVelocity(*this, p) : velocity;
}

} // namespace sw
