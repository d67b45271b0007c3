// Internal records of the physics world: what Bullet holds for each body, collider, wheel and
// joint. Only the physics and terrain sources include this (it pulls in Bullet).
#pragma once
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace sw {
class RigidBody;
class Collider;
class WheelPhysics;
class Joint;
class SceneObject;
} // namespace sw

namespace sw::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toSw(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toSw(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// User index tags on Bullet objects, telling what the user pointer is.
enum ObjectKind : int { KindNone = 0,
                        KindBody = 1,
                        KindCollider = 2 };

struct BodyState;

struct ColliderState {
    enum class Mode { None,
                      Static,
                      Trigger,
                      Child };
    Collider* collider = nullptr;
    uint64_t serial = 0;
    Mode mode = Mode::None;
    BodyState* owner = nullptr; ///< the body it moves with (Child, or a Trigger on a body)
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    // Triangle data a concave mesh shape points into.
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVerts;
    std::vector<int> meshTris;
    std::vector<float> signature;
    Vec3 appliedScale{1, 1, 1};
    bool appliedTrigger = false;
    bool shapeDirty = true;
    bool shapeFailed = false;                  ///< bad data: reported once, no shape until it changes
    std::unique_ptr<btCollisionObject> object; ///< Static and Trigger modes
    uint64_t chainVersion = ~0ull;
    Vec3 relPos{}; ///< shape origin relative to the owner body's origin (or world when static)
    Quat relRot{};
    bool movedThisStep = false;
};

struct WheelState {
    WheelPhysics* wheel = nullptr;
    uint64_t serial = 0;
    BodyState* body = nullptr;
    uint64_t chainVersion = ~0ull;
    Vec3 mountLocal{}; ///< mount point relative to the body's origin, body frame
    Quat rotLocal{};   ///< wheel frame relative to the body frame
    Vec3 anchor{};     ///< contact patch held by the low-speed hold (world)
    bool anchorValid = false;
    bool lockedLong = false, lockedLat = false;
    float lastBrake = 0.0f; ///< brake torque of the last step driven awake
};

struct JointState {
    Joint* joint = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    bool dirty = true;
    bool followKinematic = false; ///< partner is kinematic: hinge anchored to a moving world frame
    btTransform frameA = btTransform::getIdentity();
    btTransform frameInB = btTransform::getIdentity();
};

struct BodyState {
    RigidBody* rb = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderState*> children; ///< compound child order
    std::vector<ColliderState*> triggers; ///< trigger objects that follow this body
    std::vector<WheelState*> wheels;
    bool shapeDirty = true;
    bool inWorld = false;
    bool writeKinematic = false; ///< a MovePosition/MoveRotation moved it: write the pose back
    // What was applied to Bullet, compared with the component's fields before every step.
    float mass = -1;
    bool kinematic = false;
    int constraints = -1;
    Vec3 com{};
    float drag = -1, angularDrag = -1;
    bool useGravity = true;
    Vec3 writtenV{}, writtenW{};
    Vec3 preV{}, preW{}, preCom{}; ///< velocities and centre just before the last step
    uint64_t chainVersion = ~0ull;
    // Low-speed hold of a wheeled body.
    float slowTime = 0;
    bool holding = false;
};

/// The collider a Bullet object (and compound child index) stands for.
inline ColliderState* resolveColliderOf(const btCollisionObject* obj, int index) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == KindCollider) return static_cast<ColliderState*>(obj->getUserPointer());
    if (obj->getUserIndex() == KindBody) {
        auto* bs = static_cast<BodyState*>(obj->getUserPointer());
        if (index >= 0 && index < static_cast<int>(bs->children.size())) return bs->children[static_cast<size_t>(index)];
        if (bs->children.size() == 1) return bs->children[0];
    }
    return nullptr;
}

/// Sum of the transform versions from `o` up to (not including) `stop`.
uint64_t chainVersion(const SceneObject& o, const SceneObject* stop = nullptr);

/// Wheel forces of one body for one step; runs in Bullet's pre-tick.
void stepVehicle(BodyState& body, btDiscreteDynamicsWorld& world, float dt, Vec3 gravity);

} // namespace sw::physics_detail
