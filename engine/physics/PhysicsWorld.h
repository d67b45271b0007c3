// PhysicsWorld: the engine service that owns the Bullet dynamics world. The World calls
// fixedStep(dt) once per fixed step of scaled time (none while the time scale is 0); each call is
// exactly one Bullet step of dt, never sub-stepped by Bullet's own clock.
//
// One step:
//   1. structure: bodies, colliders, joints that were enabled, disabled or changed are (re)built;
//   2. transforms: objects moved by game code teleport their bodies; kinematic bodies take their
//      transform as the target of this step; static colliders and triggers follow their objects;
//   3. Bullet steps; the wheels cast their rays and apply their forces in its pre-tick;
//   4. bodies write their pose back into their transforms;
//   5. contact-begin and trigger enter/stay/exit are derived by diffing this step's touching
//      pairs (from the dispatcher's manifolds) with the last step's, and delivered to every
//      component of the collider's object, then of the body's object when that differs.
// Deterministic: same inputs, same order of enabling -> bit-identical results.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionObject;

namespace sw {

class Collider;
class RigidBody;
class WheelPhysics;
class Joint;

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr; ///< the collider's body, if any
    /// The hit collider's transform (nullptr when nothing was hit).
    Transform* transform() const;
};

struct RaycastFilter {
    uint32_t layerMask = 0xffffffffu;      ///< bit per Collider::layer
    const RigidBody* ignoreBody = nullptr; ///< skip this body's colliders
    /// Skip every collider on this object and its descendants, whichever body holds them (a
    /// machine whose tools are bodies of their own).
    const SceneObject* ignoreUnder = nullptr;
    bool hitTriggers = false;
};

class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void fixedStep(float dt) override;

    /// Closest hit along `dir` (normalised here) within `maxDist`. False when nothing is hit.
    bool raycast(Vec3 origin, Vec3 dir, float maxDist, RaycastHit& hit, const RaycastFilter& filter = {});
    bool raycast(Vec3 origin, Vec3 dir, float maxDist, RaycastHit& hit, uint32_t layerMask);
    bool raycast(Vec3 origin, Vec3 dir, float maxDist, RaycastHit& hit, const RigidBody* ignoreBody);

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    /// Physics steps taken so far.
    uint64_t stepCount() const { return steps_; }

    /// Applies pending structure changes and transform moves now (ray casts do this themselves).
    void syncTransforms();
    /// Wakes the bodies whose bounds meet the box and drops their cached contacts with
    /// `ground` (a collider whose shape changed in place, such as the terrain).
    void refreshRegion(Collider& ground, Vec3 boxMin, Vec3 boxMax);
    /// Rebuilds a collider's shape before the next query or step.
    void rebuildCollider(Collider& c);

    // --- component registration (their onEnable / onDisable) ---
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addWheel(WheelPhysics& w);
    void removeWheel(WheelPhysics& w);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);

    // --- engine and benchmark use ---
    btDiscreteDynamicsWorld* bulletWorld() const;
    btRigidBody* bulletBody(const RigidBody& rb) const;
    btCollisionObject* bulletObject(const Collider& c) const;
    /// Body-state queries for RigidBody's accessors.
    void bodyWake(RigidBody& rb);
    void bodySleep(RigidBody& rb);
    bool bodySleeping(const RigidBody& rb) const;
    void bodySetVelocity(RigidBody& rb, const Vec3* v, const Vec3* w);
    void bodyChanged(RigidBody& rb);
    Vec3 bodyPointVelocity(const RigidBody& rb, Vec3 worldPoint) const;

    struct Impl;

private:
    World& world_;
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
    uint64_t steps_ = 0;
};

} // namespace sw
