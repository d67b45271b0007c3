// PhysicsWorld: bodies, colliders, joints and wheels on one Bullet dynamics world.
//
// Sections: helpers | set-up and teardown | registration | structure (shapes, compounds,
// props, joints) | transforms | step | contacts and triggers | ray casts | region refresh.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelPhysics.h"

namespace sw {

using namespace physics_detail;

// --- helpers ---------------------------------------------------------------------------------

uint64_t physics_detail::chainVersion(const SceneObject& o, const SceneObject* stop) {
    // Each object adds its version plus one, so a new parent whose version is 0 still changes the
    // sum: versions 4 and 2 give 5 + 3 = 8. Callers compare the sum with a stored one to learn
    // whether something moved. With `stop` set to the body's object, the body's own motion does
    // not count, only motion relative to it.
    uint64_t v = 0;
    for (const SceneObject* p = &o; p && p != stop; p = p->parent()) v += p->transform().version() + 1;
    return v;
}

namespace {

// The gap between this and kTriggerStay is hysteresis. A pair at 0.006 m does not start, but one
// that has started stays on at that distance; with a single limit, small jitter would send enter
// and exit in turn.
constexpr float kTriggerEnter = 0.0f;   ///< m: a trigger pair starts when the shapes overlap
constexpr float kTriggerStay = 0.01f;   ///< m: and ends once they are this far apart
// Asked of new contact pairs only; one that already touched lasts as long as Bullet reports a
// point for it.
constexpr float kContactEnter = 0.005f; ///< m: a contact begins within this distance
constexpr float kMaxRay = 1.0e5f;       ///< m: "unlimited" rays stop here

Vec3 absV(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

btTransform makeTransform(Vec3 p, Quat q) { return btTransform(toBt(q.normalized()), toBt(p)); }

/// World pose of a collider's shape origin and its scale.
void colliderWorldPose(const Collider& c, Vec3& pos, Quat& rot, Vec3& scale) {
    // The pose carries no scale, so it is returned apart for buildShape to work into the shape. A
    // mirrored scale such as (-2, 1, 1) becomes (2, 1, 1).
    const Transform& t = c.transform();
    pos = t.transformPoint(c.customShapeOffset());
    rot = t.rotation();
    scale = absV(t.lossyScale());
}

/// Bullet's damping (fraction lost per second) giving 1/(1 + drag dt) per step.
float dampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    float perStep = 1.0f / (1.0f + drag * dt);
    // Bullet multiplies velocity by (1 - d)^dt each step, so d is chosen to make that equal
    // perStep. Drag 1 at dt 0.02 gives perStep 0.9804 and d = 1 - 0.9804^50, about 0.63. The
    // result depends on dt and must be worked out again when the step length changes.
    float d = 1.0f - std::pow(perStep, 1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

// Exact comparison is wanted: one side is a stored copy of the other, so an untouched value
// matches and the smallest edit shows.
bool sameVec(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// --- the world's records ----------------------------------------------------------------------

struct PhysicsWorld::Impl {
    // What is known of two touching colliders in one step. `sa` and `sb` are raw pointers to
    // collider records, so the pairs of a collider must be dropped before its record dies. The
    // Refs serve the event stage, where game code may already have destroyed either side.
    struct PairInfo {
        Ref<Collider> a, b; ///< a has the lower serial
        ColliderState* sa = nullptr;
        ColliderState* sb = nullptr;
        bool trigger = false;
        float minDist = 1e30f;
        Vec3 point{}, normalOnB{}; ///< normal points from b to a
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    // The declaration order matters: each Bullet object is given pointers to those above it, and
    // reverse destruction takes down the dynamics world before the parts it uses.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    // Records are held by unique_ptr because components, other records and Bullet's user pointers
    // keep their addresses, which must survive growth of the vectors. Being declared after
    // `dynamics`, they die before it, which is why the destructor first takes everything out of
    // the world.
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<WheelState>> wheels;
    std::vector<std::unique_ptr<JointState>> joints;
    // One counter for all kinds of record, never reused. Serials order compound children and pair
    // keys by registration instead of by memory address.
    uint64_t nextSerial = 1;
    // Set when a body, collider or wheel is added or a body is removed: the next flush then works
    // out again which body each collider and wheel belongs to.
    bool structureDirty = true;
    // The pairs touching after the last step; the next step is compared with them to find enters,
    // stays and exits.
    std::map<PairKey, PairInfo> pairs;
    float stepDt = 0.02f;
    // The step length the current damping was computed for. It starts at -1, which no step has, so
    // the first flush computes damping.
    float dampingDt = -1.0f;
    Vec3 gravity{0, -9.81f, 0};

    Impl() {
        // Bullet then refreshes the bounding boxes of active objects only, so code here that moves
        // an object calls updateSingleAabb itself.
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.getSolverInfo().m_numIterations = 10;
        // The last argument asks for the callback before the tick, so that wheel forces take part
        // in the same step's solve.
        dynamics.setInternalTickCallback(&Impl::preTick, this, true);
    }

    ~Impl() {
        // Constraints go first because they refer to bodies, then objects and bodies leave the
        // world. Clearing each component's state_ last makes a later onDisable find no record and
        // return early.
        for (auto& j : joints)
            if (j->constraint) dynamics.removeConstraint(j->constraint.get());
        for (auto& c : colliders)
            if (c->object && c->object->getBroadphaseHandle()) dynamics.removeCollisionObject(c->object.get());
        for (auto& b : bodies)
            if (b->body && b->inWorld) dynamics.removeRigidBody(b->body.get());
        for (auto& c : colliders) c->collider->state_ = nullptr;
        for (auto& b : bodies) b->rb->state_ = nullptr;
        for (auto& j : joints) j->joint->state_ = nullptr;
    }

    static void preTick(btDynamicsWorld* w, btScalar timeStep) {
        auto* self = static_cast<Impl*>(w->getWorldUserInfo());
        for (auto& b : self->bodies)
            if (!b->wheels.empty() && b->body) stepVehicle(*b, self->dynamics, timeStep, self->gravity);
    }

    // --- lookup ---
    BodyState* findBodyFor(const SceneObject& start) const {
        // The start object itself is searched first, then its ancestors, so the nearest body wins.
        // A RigidBody without a record is not registered and is skipped.
        for (const SceneObject* o = &start; o; o = o->parent())
            for (RigidBody* rb : o->getComponents<RigidBody>())
                if (rb->state_) return rb->state_;
        return nullptr;
    }

    ColliderState* resolveCollider(const btCollisionObject* obj, int index) const { return resolveColliderOf(obj, index); }

    // --- shapes ---
    bool buildShape(ColliderState& st) {
        Collider& c = *st.collider;
        Vec3 pos;
        Quat rot;
        Vec3 scale;
        colliderWorldPose(c, pos, rot, scale);
        // Signature and scale are stored and the flag cleared before anything can throw. Bad data
        // is therefore not retried each step; a new attempt comes when the data or the scale
        // changes.
        st.signature = c.shapeSignature();
        st.appliedScale = scale;
        st.shapeDirty = false;
        st.meshArray.reset();
        std::unique_ptr<btCollisionShape> shape;
        try {
            // A custom shape goes first and passes into this record's ownership; nullptr means one
            // of the built-in kinds below.
            if (btCollisionShape* custom = c.createCustomShape(scale)) {
                shape.reset(custom);
            } else if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
                // Bullet wants half extents: size (2, 1, 1) under scale (1, 3, 1) gives (1, 1.5,
                // 0.5). The lower bound keeps a zero size from making a degenerate box.
                Vec3 h = Vec3::scale(absV(box->size), scale) * 0.5f;
                shape = std::make_unique<btBoxShape>(btVector3(std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)));
            } else if (auto* sph = dynamic_cast<SphereCollider*>(&c)) {
                // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under
                // scale (1, 2, 1) becomes 1.
                float s = std::max({scale.x, scale.y, scale.z});
                shape = std::make_unique<btSphereShape>(std::max(std::fabs(sph->radius) * s, 1e-3f));
            } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
                int axis = std::clamp(cap->direction, 0, 2);
                float axial = axis == 0 ? scale.x : (axis == 1 ? scale.y : scale.z);
                float radial = axis == 0 ? std::max(scale.y, scale.z) : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
                float r = std::max(std::fabs(cap->radius) * radial, 1e-3f);
                // Bullet's capsule height excludes the caps, while the component's includes them.
                // Height 2 and radius 0.5 leave a cylinder of 1; height 0.8 would give -0.2 and is
                // cut to 0, which leaves a sphere.
                float cyl = std::max(std::fabs(cap->height) * axial - 2.0f * r, 0.0f);
                if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
                else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cyl);
                else shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
                std::vector<Vec3> verts;
                std::vector<int> tris;
                mesh->resolvedMesh(verts, tris);
                // With an owner the mesh may move, and Bullet's triangle mesh shape is meant for
                // static geometry, so an owned mesh becomes a hull. A mesh trigger without a body
                // keeps its triangles.
                bool concave = !mesh->convex && !st.owner;
                if (concave) {
                    st.meshVerts.clear();
                    for (Vec3 v : verts) {
                        Vec3 s = Vec3::scale(v, scale);
                        st.meshVerts.insert(st.meshVerts.end(), {s.x, s.y, s.z});
                    }
                    st.meshTris = tris;
                    // The array does not copy its data but points into meshVerts and meshTris, so
                    // those vectors must stay unchanged as long as the shape is in use.
                    st.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                        static_cast<int>(tris.size() / 3), st.meshTris.data(), 3 * static_cast<int>(sizeof(int)),
                        static_cast<int>(verts.size()), st.meshVerts.data(), 3 * static_cast<int>(sizeof(btScalar)));
                    shape = std::make_unique<btBvhTriangleMeshShape>(st.meshArray.get(), true);
                    shape->setMargin(0.005f);
                } else {
                    auto hull = std::make_unique<btConvexHullShape>();
                    // `false` puts off the bounds update for each point; recalcLocalAabb does it
                    // once after the margin is set.
                    for (Vec3 v : verts) hull->addPoint(toBt(Vec3::scale(v, scale)), false);
                    hull->setMargin(0.005f); // Bullet pads hulls outward: keep them close to the mesh
                    hull->recalcLocalAabb();
                    shape = std::move(hull);
                }
            } else {
                throw std::invalid_argument("collider type without a shape");
            }
        } catch (const std::exception& e) {
            // Logged on the first failure only; a successful build clears the flag, so a later
            // failure is reported again.
            if (!st.shapeFailed)
                Log::error("Collider on '" + c.gameObject().path() + "' has no shape: " + e.what());
            st.shapeFailed = true;
            st.shape.reset();
            return false;
        }
        st.shapeFailed = false;
        shape->setUserPointer(&st);
        st.shape = std::move(shape);
        return true;
    }

    // --- bodies ---
    void removeTriggerObject(ColliderState& st) {
        if (!st.object) return;
        if (st.object->getBroadphaseHandle()) dynamics.removeCollisionObject(st.object.get());
        if (st.owner && st.owner->body) st.object->setIgnoreCollisionCheck(st.owner->body.get(), false);
    }

    void detach(ColliderState& st) {
        // Undoes attach for each mode and leaves the record in mode None, with its shape kept for
        // reuse. For a child this only marks the compound for rebuilding: until rebuildCompound
        // runs, the old compound still points at the shape.
        switch (st.mode) {
        case ColliderState::Mode::Child:
            if (st.owner) {
                std::erase(st.owner->children, &st);
                st.owner->shapeDirty = true;
            }
            break;
        case ColliderState::Mode::Trigger:
            removeTriggerObject(st);
            if (st.owner) std::erase(st.owner->triggers, &st);
            break;
        case ColliderState::Mode::Static:
            if (st.object && st.object->getBroadphaseHandle()) dynamics.removeCollisionObject(st.object.get());
            break;
        case ColliderState::Mode::None: break;
        }
        st.object.reset();
        st.mode = ColliderState::Mode::None;
        st.owner = nullptr;
        st.childIndex = -1;
        st.chainVersion = ~0ull;
    }

    void attach(ColliderState& st, BodyState* body, ColliderState::Mode mode) {
        // Expects a detached record. The mode is stored even when no shape can be built, so flush
        // does not try to attach the same collider again every step.
        st.owner = body;
        st.mode = mode;
        st.appliedTrigger = st.collider->isTrigger;
        st.chainVersion = ~0ull;
        // A mesh's shape kind depends on its owner (concave only when static).
        if (!st.shape || st.shapeDirty || dynamic_cast<MeshCollider*>(st.collider)) buildShape(st);
        if (mode == ColliderState::Mode::Child) {
            // Children are kept sorted by serial, so the compound's child indices follow
            // registration and not the order in which colliders happened to be attached.
            auto it = std::lower_bound(body->children.begin(), body->children.end(), &st,
                                       [](ColliderState* a, ColliderState* b) { return a->serial < b->serial; });
            body->children.insert(it, &st);
            body->shapeDirty = true;
            return;
        }
        // No shape means no Bullet object. When the data changes, rebuildColliderShape detaches
        // and attaches again, and the object is made then.
        if (!st.shape) return;
        st.object = std::make_unique<btCollisionObject>();
        st.object->setCollisionShape(st.shape.get());
        st.object->setUserPointer(&st);
        st.object->setUserIndex(KindCollider);
        st.object->setFriction(st.collider->friction);
        st.object->setRestitution(st.collider->bounciness);
        // Posed before it is added, so the object enters the broadphase with its bounds in the
        // right place.
        updateObjectPose(st, true);
        if (mode == ColliderState::Mode::Trigger) {
            if (body) {
                // It reports overlaps without pushing and is moved by updateObjectPose, not by the
                // solver. Its own body is put on the ignore list, as a trigger would otherwise
                // keep touching the body that carries it.
                st.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
                st.object->setActivationState(DISABLE_DEACTIVATION);
                if (body->body) st.object->setIgnoreCollisionCheck(body->body.get(), true);
                body->triggers.push_back(&st);
                dynamics.addCollisionObject(st.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            } else {
                // A trigger without a body is filtered like static geometry and so is not paired
                // with other static objects.
                st.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
                dynamics.addCollisionObject(st.object.get(), btBroadphaseProxy::StaticFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            }
        } else {
            st.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            dynamics.addCollisionObject(st.object.get(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
    }

    /// Pose of a static or trigger object from its transform (and its body).
    void updateObjectPose(ColliderState& st, bool force) {
        Collider& c = *st.collider;
        // For an owned trigger the version stops below the body, so relPos and relRot are computed
        // again only when the trigger moves relative to its body.
        const SceneObject* stop = st.owner ? &st.owner->rb->gameObject() : nullptr;
        uint64_t cv = chainVersion(c.gameObject(), stop);
        if (cv != st.chainVersion || force) {
            st.chainVersion = cv;
            Vec3 pos, scale;
            Quat rot;
            colliderWorldPose(c, pos, rot, scale);
            // Only marked here, since a shape cannot be swapped halfway through posing its object;
            // syncTransforms rebuilds it right after.
            if (!sameVec(scale, st.appliedScale)) st.shapeDirty = true;
            if (st.owner) {
                const Transform& bt = st.owner->rb->transform();
                Quat binv = bt.rotation().inverse();
                // World offset turned into the body's frame: with an unrotated body at (10, 0, 0)
                // and the collider at (12, 0, 0), relPos is (2, 0, 0).
                st.relPos = binv * (pos - bt.position());
                st.relRot = (binv * rot).normalized();
            } else {
                st.relPos = pos;
                st.relRot = rot;
                if (st.object) {
                    st.object->setWorldTransform(makeTransform(pos, rot));
                    if (st.object->getBroadphaseHandle()) dynamics.updateSingleAabb(st.object.get());
                }
                // Read by restingSide after the step and cleared in contactsAndTriggers.
                st.movedThisStep = true;
            }
        }
        if (st.owner && st.object && st.owner->body) {
            // Follows the body: its origin frame times the relative pose.
            const btTransform& tc = st.owner->body->getWorldTransform();
            // Bullet's body frame sits at the centre of mass, relPos counts from the object's
            // origin. With com (0, -0.5, 0) and an unrotated body whose centre is at y 1.5, the
            // origin comes out at y 2.
            btTransform origin(tc.getBasis(), tc.getOrigin() - tc.getBasis() * toBt(st.owner->com));
            st.object->setWorldTransform(origin * makeTransform(st.relPos, st.relRot));
            if (st.object->getBroadphaseHandle()) dynamics.updateSingleAabb(st.object.get());
        }
    }

    void computeChildPose(ColliderState& st) {
        const SceneObject& bodyObj = st.owner->rb->gameObject();
        // Storing the version marks the pose as current. A changed scale is only flagged; both
        // callers check shapeDirty afterwards and rebuild.
        st.chainVersion = chainVersion(st.collider->gameObject(), &bodyObj);
        Vec3 pos, scale;
        Quat rot;
        colliderWorldPose(*st.collider, pos, rot, scale);
        if (!sameVec(scale, st.appliedScale)) st.shapeDirty = true;
        const Transform& bt = bodyObj.transform();
        Quat binv = bt.rotation().inverse();
        st.relPos = binv * (pos - bt.position());
        st.relRot = (binv * rot).normalized();
    }

    btTransform bodyComTransform(const BodyState& bs) const {
        const Transform& t = bs.rb->transform();
        Quat r = t.rotation();
        // From the object's origin to its centre of mass, where Bullet places a body. writeBack
        // does the reverse.
        return makeTransform(t.position() + r * bs.rb->centerOfMass, r);
    }

    void createBody(BodyState& bs) {
        bs.com = bs.rb->centerOfMass;
        btTransform start = bodyComTransform(bs);
        bs.motion = std::make_unique<btDefaultMotionState>(start);
        bs.compound = std::make_unique<btCompoundShape>(true, 4);
        // The mass of 1 and the empty compound are provisional: shapeDirty is set below, so
        // applyProps later in the same flush builds the real compound and mass.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, bs.motion.get(), bs.compound.get(), btVector3(1, 1, 1));
        bs.body = std::make_unique<btRigidBody>(info);
        bs.body->setUserPointer(&bs);
        bs.body->setUserIndex(KindBody);
        bs.body->setSleepingThresholds(0.1f, 0.1f); // m/s, rad/s: about a resting box's contact noise on a height field
        dynamics.addRigidBody(bs.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        bs.inWorld = true;
        // These values differ from what applyProps computes for valid fields, so each property
        // counts as changed and is applied once.
        bs.mass = -1;
        bs.constraints = -1;
        bs.drag = bs.angularDrag = -1;
        bs.shapeDirty = true;
        bs.chainVersion = chainVersion(bs.rb->gameObject());
        bs.body->setLinearVelocity(toBt(bs.rb->velocity));
        bs.body->setAngularVelocity(toBt(bs.rb->angularVelocity));
        // Records what Bullet already has, so applyProps does not take the starting velocities for
        // an edit by game code.
        bs.writtenV = bs.rb->velocity;
        bs.writtenW = bs.rb->angularVelocity;
        for (auto& t : bs.triggers)
            if (t->object) t->object->setIgnoreCollisionCheck(bs.body.get(), true);
    }

    void updateMass(BodyState& bs) {
        RigidBody& rb = *bs.rb;
        btRigidBody& b = *bs.body;
        // The applied values are copied first; applyProps compares against them to decide whether
        // this must run again.
        bs.kinematic = rb.isKinematic;
        bs.mass = rb.mass;
        bs.useGravity = rb.useGravity;
        if (rb.isKinematic) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setMassProps(0.0f, btVector3(0, 0, 0));
            b.updateInertiaTensor(); // else contacts still turn it with the inertia it was built with
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.forceActivationState(DISABLE_DEACTIVATION);
            // Bullet reads a kinematic body's pose from its motion state and derives a velocity
            // from the distance to the interpolation pose. Setting both to the current pose makes
            // the switch to kinematic start at rest.
            bs.motion->setWorldTransform(b.getWorldTransform());
            b.setInterpolationWorldTransform(b.getWorldTransform());
        } else {
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            float m = std::max(rb.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            if (bs.compound->getNumChildShapes() > 0) bs.compound->calculateLocalInertia(m, inertia);
            else inertia = btVector3(0.1f, 0.1f, 0.1f) * m;
            b.setMassProps(m, inertia);
            b.updateInertiaTensor();
            // Comes after setMassProps because Bullet turns the acceleration into a force using
            // the mass set at that moment.
            b.setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
            // Forced, because a body that was kinematic is in DISABLE_DEACTIVATION, which the
            // ordinary state setter does not leave.
            b.forceActivationState(ACTIVE_TAG);
            b.activate(true);
        }
    }

    void rebuildCompound(BodyState& bs) {
        // Builds a whole new compound instead of editing the old one. It needs an existing Bullet
        // body, and it ends with mass, bounds and joints brought up to date, as all of them depend
        // on the shapes or the centre of mass.
        auto nc = std::make_unique<btCompoundShape>(true, static_cast<int>(bs.children.size()));
        bs.com = bs.rb->centerOfMass;
        float friction = 0, restitution = 0;
        int n = 0;
        for (size_t i = 0; i < bs.children.size(); ++i) {
            ColliderState& ch = *bs.children[i];
            computeChildPose(ch);
            if (!ch.shape || ch.shapeDirty) buildShape(ch);
            if (!ch.shape) {
                // A failed shape keeps its index with an empty placeholder, so contact indices hold.
                ch.shape = std::make_unique<btEmptyShape>();
                ch.shape->setUserPointer(&ch);
            }
            ch.childIndex = static_cast<int>(i);
            // Child poses count from the centre of mass: relPos (0, 1, 0) with com (0, 0.4, 0) is
            // placed at (0, 0.6, 0).
            nc->addChildShape(makeTransform(ch.relPos - bs.com, ch.relRot), ch.shape.get());
            friction += ch.collider->friction;
            restitution += ch.collider->bounciness;
            ++n;
        }
        if (n > 0) {
            // A Bullet body has a single friction and restitution, so the children's are averaged:
            // 0.6 and 0.2 give 0.4. Without children the previous values stay.
            bs.body->setFriction(friction / static_cast<float>(n));
            bs.body->setRestitution(restitution / static_cast<float>(n));
        }
        // The body must point at the new compound before the next line frees the old one.
        bs.body->setCollisionShape(nc.get());
        bs.compound = std::move(nc);
        if (bs.body->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(bs.body->getBroadphaseHandle(), &dispatcher);
        bs.shapeDirty = false;
        // The centre of mass may have moved: keep the object where it is.
        btTransform t = bodyComTransform(bs);
        if (!bs.rb->isKinematic) {
            bs.body->setWorldTransform(t);
            bs.body->setInterpolationWorldTransform(t);
        }
        bs.motion->setWorldTransform(t);
        bs.chainVersion = chainVersion(bs.rb->gameObject());
        updateMass(bs);
        if (bs.body->getBroadphaseHandle()) dynamics.updateSingleAabb(bs.body.get());
        // Joint frames are stored relative to the centre of mass, which may just have changed, so
        // updateJoint must make these constraints again.
        for (auto& j : joints)
            if (j->a == &bs || j->b == &bs) j->dirty = true;
    }

    void applyProps(BodyState& bs) {
        RigidBody& rb = *bs.rb;
        btRigidBody& b = *bs.body;
        // The order matters: a rebuild comes first because it already applies the mass, and
        // constraints come before velocities so that the new factors mask them.
        if (!sameVec(rb.centerOfMass, bs.com)) bs.shapeDirty = true;
        if (bs.shapeDirty) rebuildCompound(bs);
        if (rb.isKinematic != bs.kinematic || rb.mass != bs.mass || rb.useGravity != bs.useGravity) updateMass(bs);
        int cons = rb.constraints & FreezeAll;
        if (cons != bs.constraints) {
            bs.constraints = cons;
            // Factor 0 blocks an axis and 1 leaves it free.
            btVector3 lf((cons & FreezePositionX) ? 0.0f : 1.0f, (cons & FreezePositionY) ? 0.0f : 1.0f, (cons & FreezePositionZ) ? 0.0f : 1.0f);
            btVector3 af((cons & FreezeRotationX) ? 0.0f : 1.0f, (cons & FreezeRotationY) ? 0.0f : 1.0f, (cons & FreezeRotationZ) ? 0.0f : 1.0f);
            b.setLinearFactor(lf);
            b.setAngularFactor(af);
            // A body held still by its constraints may have fallen asleep mid-air: freed (or
            // held differently) it must feel gravity again.
            if (!bs.kinematic) b.activate(true);
            // Bullet's factors act on later changes and not on the velocity already there, so
            // motion along a newly frozen axis is removed: (3, 2, 0) with y frozen becomes (3, 0,
            // 0).
            b.setLinearVelocity(b.getLinearVelocity() * lf);
            b.setAngularVelocity(b.getAngularVelocity() * af);
            bs.writtenV = toSw(b.getLinearVelocity());
            bs.writtenW = toSw(b.getAngularVelocity());
            rb.velocity = bs.writtenV;
            rb.angularVelocity = bs.writtenW;
        }
        if (rb.drag != bs.drag || rb.angularDrag != bs.angularDrag || dampingDt != stepDt) {
            bs.drag = rb.drag;
            bs.angularDrag = rb.angularDrag;
            b.setDamping(dampingFor(rb.drag, stepDt), dampingFor(rb.angularDrag, stepDt));
        }
        // Velocities written by game code since the last step.
        if (!bs.kinematic) {
            // writtenV is the value the engine last stored in the field. A difference means that
            // game code wrote it, so it goes to Bullet and wakes the body; equal values leave a
            // sleeping body asleep.
            if (!sameVec(rb.velocity, bs.writtenV)) {
                b.setLinearVelocity(toBt(rb.velocity) * b.getLinearFactor());
                bs.writtenV = rb.velocity;
                b.activate(true);
            }
            if (!sameVec(rb.angularVelocity, bs.writtenW)) {
                b.setAngularVelocity(toBt(rb.angularVelocity) * b.getAngularFactor());
                bs.writtenW = rb.angularVelocity;
                b.activate(true);
            }
        }
    }

    // --- joints ---
    void removeConstraint(JointState& js) {
        if (js.constraint) dynamics.removeConstraint(js.constraint.get());
        js.constraint.reset();
        js.a = js.b = nullptr;
    }

    void updateJoint(JointState& js) {
        Joint& j = *js.joint;
        BodyState* a = nullptr;
        for (RigidBody* rb : j.gameObject().getComponents<RigidBody>())
            if (rb->state_ && rb->state_->body) a = rb->state_;
        RigidBody* cb = j.connectedBody.get();
        BodyState* b = cb && cb->state_ && cb->state_->body ? cb->state_ : nullptr;
        bool wantsB = cb != nullptr;
        // A constraint is remade when either body was replaced, when it was marked dirty, or when
        // the partner switched between kinematic and dynamic, as the two cases use different
        // frames.
        if (js.constraint && (a != js.a || b != js.b || js.dirty || (b && b->kinematic != js.followKinematic)))
            removeConstraint(js);
        js.dirty = false;
        // A connected body that is set but has no Bullet body yet makes the joint wait, rather
        // than tying it to the world. This runs on every flush, so the joint is made as soon as
        // both sides exist.
        if (js.constraint || !a || (wantsB && !b) || a == b) return;
        const Transform& t = j.transform();
        btVector3 anchorW = toBt(t.transformPoint(j.anchor));
        btVector3 axisW = toBt(t.transformDirection(j.axis).normalized());
        if (axisW.length2() < 1e-8f) axisW = btVector3(1, 0, 0);
        // The joint frame in the world: z along the axis (Bullet's hinge axis), at the anchor.
        btVector3 ex = btFabs(axisW.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        // Two cross products give axes at right angles to the hinge axis. The helper vector is x
        // unless the axis lies close to x, where the product would be near zero. An axis of (0, 0,
        // 1) gives ey (0, 1, 0) and ex (1, 0, 0).
        btVector3 ey = axisW.cross(ex).normalized();
        ex = ey.cross(axisW).normalized();
        // The constructor takes rows, so ex, ey and the axis end up as the columns.
        btMatrix3x3 basis(ex.x(), ey.x(), axisW.x(), ex.y(), ey.y(), axisW.y(), ex.z(), ey.z(), axisW.z());
        btTransform frameW(basis, anchorW);
        btTransform frameA = a->body->getWorldTransform().inverse() * frameW;
        // Bullet's solver does not hold a constraint against a kinematic body: such a partner is
        // followed through a world-anchored frame moved before every step instead.
        js.followKinematic = b && b->kinematic;
        btRigidBody& other = b && !js.followKinematic ? *b->body : btTypedConstraint::getFixedBody();
        // The frame as seen from the partner, kept so that flush can move the world anchor along
        // with a kinematic partner before each step.
        js.frameInB = b ? b->body->getWorldTransform().inverse() * frameW : frameW;
        btTransform frameB = b && !js.followKinematic ? js.frameInB : frameW;
        auto c = std::make_unique<btHingeConstraint>(*a->body, other, frameA, frameB);
        js.frameA = frameA;
        if (auto* hinge = dynamic_cast<HingeJoint*>(&j)) {
            if (hinge->useLimits) c->setLimit(hinge->minAngle * mathf::Deg2Rad, hinge->maxAngle * mathf::Deg2Rad);
        } else {
            c->setLimit(0.0f, 0.0f, 0.9f, 0.3f, 1.0f); // a fixed joint: a hinge locked where it was made
        }
        js.constraint = std::move(c);
        js.a = a;
        js.b = b;
        // Bullet's second argument switches collisions between the two linked bodies off, hence
        // the negation.
        dynamics.addConstraint(js.constraint.get(), !j.enableCollision);
        // A sleeping body would not react to the new constraint.
        a->body->activate(true);
        if (b) b->body->activate(true);
    }

    // --- wheels ---
    void updateWheelMount(WheelState& ws) {
        const SceneObject& bodyObj = ws.body->rb->gameObject();
        uint64_t cv = chainVersion(ws.wheel->gameObject(), &bodyObj);
        // The mount is stored in the body's frame, so driving around does not change it; only a
        // wheel moved relative to its body is computed again.
        if (cv == ws.chainVersion) return;
        ws.chainVersion = cv;
        const Transform& wt = ws.wheel->transform();
        const Transform& bt = bodyObj.transform();
        Quat binv = bt.rotation().inverse();
        ws.mountLocal = binv * (wt.transformPoint(ws.wheel->center) - bt.position());
        ws.rotLocal = (binv * wt.rotation()).normalized();
    }

    // --- structure ---
    void flush() {
        // Brings Bullet in line with the components. Bodies are made first because attaching a
        // trigger needs them, colliders and wheels then find their body, applyProps builds the
        // compounds from the attached children, and joints come last because a rebuilt compound
        // marks them dirty.
        for (auto& b : bodies)
            if (!b->body) createBody(*b);
        if (structureDirty) {
            structureDirty = false;
            for (auto& c : colliders) {
                ColliderState& st = *c;
                BodyState* want = st.collider->staticOnly() ? nullptr : findBodyFor(st.collider->gameObject());
                auto mode = st.collider->isTrigger ? ColliderState::Mode::Trigger
                                                   : (want ? ColliderState::Mode::Child : ColliderState::Mode::Static);
                // Colliders whose body and mode are unchanged are left alone, so adding one body
                // does not disturb the rest.
                if (want != st.owner || mode != st.mode) {
                    detach(st);
                    attach(st, want, mode);
                }
            }
            // The lists are emptied for all bodies before refilling, so a wheel that changed its
            // body is not listed twice.
            for (auto& b : bodies) b->wheels.clear();
            for (auto& w : wheels) {
                w->body = findBodyFor(w->wheel->gameObject());
                w->chainVersion = ~0ull;
                if (w->body) w->body->wheels.push_back(w.get());
            }
        }
        for (auto& c : colliders) {
            ColliderState& st = *c;
            // Catches a trigger flag changed at run time, which does not set structureDirty.
            if (st.collider->isTrigger != st.appliedTrigger) {
                BodyState* owner = st.collider->staticOnly() ? nullptr : findBodyFor(st.collider->gameObject());
                detach(st);
                attach(st, owner, st.collider->isTrigger ? ColliderState::Mode::Trigger : (owner ? ColliderState::Mode::Child : ColliderState::Mode::Static));
            }
            // This comparison is how edits to plain fields such as size or radius are noticed; the
            // setters of a collider do not have to report anything.
            if (!st.shapeDirty && st.collider->shapeSignature() != st.signature) st.shapeDirty = true;
            if (st.object) {
                st.object->setFriction(st.collider->friction);
                st.object->setRestitution(st.collider->bounciness);
            }
            if (st.shapeDirty) rebuildColliderShape(st);
        }
        for (auto& b : bodies) applyProps(*b);
        for (auto& j : joints) {
            updateJoint(*j);
            if (j->constraint && j->followKinematic && j->b && j->b->body) {
                auto* h = static_cast<btHingeConstraint*>(j->constraint.get());
                // Bullet sees a joint to the fixed world here, so the world-side frame is moved to
                // where the kinematic partner now holds its anchor.
                h->setFrames(j->frameA, j->b->body->getWorldTransform() * j->frameInB);
            }
        }
        // Set after the loop over the bodies: each of them has to see the old value to recompute
        // its damping.
        dampingDt = stepDt;
    }

    void rebuildColliderShape(ColliderState& st) {
        if (st.mode == ColliderState::Mode::Child) {
            // The new shape replaces the one the compound still refers to, so the compound is
            // marked and rebuilt by the caller's later pass, before the step.
            buildShape(st);
            st.owner->shapeDirty = true;
            return;
        }
        if (st.mode == ColliderState::Mode::None) return;
        // Static or trigger: a new object with the new shape (the old shape dies after it).
        BodyState* owner = st.owner;
        auto mode = st.mode;
        // detach clears owner and mode, hence the two copies above. It also removes the object
        // before its shape is replaced.
        detach(st);
        buildShape(st);
        attach(st, owner, mode);
    }

    void syncTransforms() {
        for (auto& bp : bodies) {
            BodyState& bs = *bp;
            if (!bs.body) continue;
            RigidBody& rb = *bs.rb;
            const SceneObject& o = rb.gameObject();
            uint64_t cv = chainVersion(o);
            // writeBack stores the version after its own writes, so a difference here means that
            // something other than the simulation moved the object or one of its ancestors.
            bool moved = cv != bs.chainVersion;
            if (moved || rb.hasMovePosition_ || rb.hasMoveRotation_) {
                const Transform& t = rb.transform();
                Vec3 pos = rb.hasMovePosition_ ? rb.movePosition_ : t.position();
                Quat rot = rb.hasMoveRotation_ ? rb.moveRotation_ : t.rotation();
                bool push = !moved; // MovePosition: pushes; a moved transform teleports
                rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
                // Either half of a move request may be missing, in which case the transform
                // supplies it. Bullet gets the centre of mass, not the origin.
                btTransform target = makeTransform(pos + rot * bs.com, rot);
                if (bs.kinematic) {
                    // A kinematic body follows its transform with a velocity (it pushes),
                    // unless the jump is too big to be motion.
                    btVector3 d = target.getOrigin() - bs.body->getWorldTransform().getOrigin();
                    float ang = bs.body->getWorldTransform().getRotation().angleShortestPath(target.getRotation());
                    // Only the motion state is set, so Bullet sees the distance still to go and
                    // derives a velocity: 0.1 m in a step of 0.02 s is 5 m/s, with which the body
                    // pushes others.
                    bs.motion->setWorldTransform(target);
                    // Beyond 2 m or 0.5 rad (about 29 degrees) a moved transform counts as a
                    // teleport. Both poses are then set, so no velocity is derived. A requested
                    // move is exempt and pushes at whatever distance.
                    if (!push && (d.length() > 2.0f || ang > 0.5f)) {
                        bs.body->setWorldTransform(target);
                        bs.body->setInterpolationWorldTransform(target);
                    }
                    // After a requested move the transform does not hold the new pose yet, so
                    // writeBack must copy it there.
                    bs.writeKinematic = push;
                } else {
                    // A dynamic body is simply placed. Its velocity is kept, and it is woken
                    // because it may have lost its support.
                    bs.body->setWorldTransform(target);
                    bs.body->setInterpolationWorldTransform(target);
                    bs.motion->setWorldTransform(target);
                    bs.body->activate(true);
                }
                dynamics.updateSingleAabb(bs.body.get());
                bs.chainVersion = cv;
            }
            bool childMoved = false;
            for (ColliderState* ch : bs.children) {
                if (chainVersion(ch->collider->gameObject(), &o) == ch->chainVersion) continue;
                computeChildPose(*ch);
                // A changed scale needs a new shape, which moving the child cannot provide; the
                // rebuild below handles it.
                if (ch->shapeDirty) {
                    bs.shapeDirty = true;
                    continue;
                }
                // `false` skips the bounds update per child; it is done once after the loop.
                bs.compound->updateChildTransform(ch->childIndex, makeTransform(ch->relPos - bs.com, ch->relRot), false);
                childMoved = true;
            }
            if (childMoved) {
                bs.compound->recalculateLocalAabb();
                dynamics.updateSingleAabb(bs.body.get());
            }
            if (bs.shapeDirty) {
                for (ColliderState* ch : bs.children)
                    if (ch->shapeDirty) buildShape(*ch);
                rebuildCompound(bs);
            }
            for (auto& w : bs.wheels) updateWheelMount(*w);
        }
        // Comes after the bodies because a trigger on a body takes its pose from the body's Bullet
        // transform, which may just have been set.
        for (auto& c : colliders) {
            ColliderState& st = *c;
            if (st.mode == ColliderState::Mode::Static || st.mode == ColliderState::Mode::Trigger) {
                updateObjectPose(st, false);
                if (st.shapeDirty) rebuildColliderShape(st);
            }
        }
    }

    void applyPending() {
        for (auto& bp : bodies) {
            BodyState& bs = *bp;
            if (!bs.body) continue;
            RigidBody& rb = *bs.rb;
            btRigidBody& b = *bs.body;
            bool any = false;
            auto nz = [](Vec3 v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; };
            // Requests to a kinematic body have no effect, but they are still cleared below, so
            // they do not pile up and burst out when it becomes dynamic.
            if (!bs.kinematic) {
                // A force acts over the step and an impulse at once: on 2 kg at dt 0.02, a force
                // of 10 adds 0.1 m/s and an impulse of 10 adds 5 m/s.
                if (nz(rb.pendingForce_)) {
                    b.applyCentralForce(toBt(rb.pendingForce_));
                    any = true;
                }
                if (nz(rb.pendingTorque_)) {
                    b.applyTorque(toBt(rb.pendingTorque_));
                    any = true;
                }
                if (nz(rb.pendingImpulse_)) {
                    b.applyCentralImpulse(toBt(rb.pendingImpulse_));
                    any = true;
                }
                if (nz(rb.pendingAngularImpulse_)) {
                    b.applyTorqueImpulse(toBt(rb.pendingAngularImpulse_));
                    any = true;
                }
                if (nz(rb.pendingDeltaV_)) {
                    // A velocity change ignores mass. Setting a velocity also bypasses Bullet's
                    // factors, so the frozen axes are masked by hand.
                    b.setLinearVelocity(b.getLinearVelocity() + toBt(rb.pendingDeltaV_) * b.getLinearFactor());
                    any = true;
                }
                if (nz(rb.pendingDeltaW_)) {
                    b.setAngularVelocity(b.getAngularVelocity() + toBt(rb.pendingDeltaW_) * b.getAngularFactor());
                    any = true;
                }
            }
            rb.pendingForce_ = rb.pendingTorque_ = rb.pendingImpulse_ = rb.pendingAngularImpulse_ = Vec3{};
            rb.pendingDeltaV_ = rb.pendingDeltaW_ = Vec3{};
            if (any || rb.wakeRequest_) b.activate(true);
            // A push in the same step wins over a request to sleep. Velocities are zeroed first so
            // that the body does not resume old motion when it wakes.
            if (rb.sleepRequest_ && !bs.kinematic && !any) {
                b.setLinearVelocity(btVector3(0, 0, 0));
                b.setAngularVelocity(btVector3(0, 0, 0));
                b.setActivationState(ISLAND_SLEEPING);
            }
            rb.wakeRequest_ = rb.sleepRequest_ = false;
            // Kept for collisionRecord, which needs the velocities as they were when the bodies
            // met. Being the last thing before the step, it includes the impulses just applied.
            bs.preV = toSw(b.getLinearVelocity());
            bs.preW = toSw(b.getAngularVelocity());
            bs.preCom = toSw(b.getCenterOfMassPosition());
        }
    }

    void writeBack() {
        for (auto& bp : bodies) {
            BodyState& bs = *bp;
            if (!bs.body) continue;
            RigidBody& rb = *bs.rb;
            btRigidBody& b = *bs.body;
            // Sleeping bodies are skipped, so their transform versions stand still and nothing
            // that depends on them is recomputed. Kinematic bodies are written only after a
            // requested move, as otherwise their transform is the source.
            if ((!bs.kinematic && b.isActive()) || bs.writeKinematic) {
                bs.writeKinematic = false;
                const btTransform& t = b.getWorldTransform();
                Quat rot = toSw(t.getRotation()).normalized();
                // Back from the centre of mass to the object's origin, the reverse of
                // bodyComTransform.
                Vec3 pos = toSw(t.getOrigin()) - rot * bs.com;
                Transform& tr = rb.transform();
                tr.setPosition(pos);
                tr.setRotation(rot);
                // Taken after both writes; an earlier value would make the next syncTransforms
                // treat the simulation's own motion as a teleport.
                bs.chainVersion = chainVersion(rb.gameObject());
            }
            // Field and stored copy get the same value, so a later difference between them comes
            // from game code.
            rb.velocity = bs.writtenV = toSw(b.getLinearVelocity());
            rb.angularVelocity = bs.writtenW = toSw(b.getAngularVelocity());
        }
    }

    // --- contacts and triggers ---
    bool restingSide(const ColliderState& s) const {
        // With a body, resting means asleep; without one, not moved since the last contact pass.
        if (s.owner) return s.owner->body && !s.owner->body->isActive();
        return !s.movedThisStep;
    }

    static void deliverTo(SceneObject& obj, const std::function<void(Component&)>& fn) {
        // The list is copied as Refs before the first call because a handler may add, remove or
        // destroy components. Each one is checked again just before its turn.
        std::vector<Ref<Component>> comps;
        for (auto& c : obj.components()) comps.emplace_back(c.get());
        for (auto& rc : comps)
            if (Component* c = rc.get(); c && c->isActiveAndEnabled()) fn(*c);
    }

    static void deliver(Collider& self, const std::function<void(Component&)>& fn) {
        // Both receivers are found before any handler runs, since a handler may destroy the
        // collider. The collider's object hears first, then the body's object if it is a different
        // one, so nobody is called twice.
        Ref<SceneObject> selfObj(&self.gameObject());
        RigidBody* rb = self.attachedRigidbody();
        Ref<SceneObject> bodyObj(rb ? &rb->gameObject() : nullptr);
        if (SceneObject* o = selfObj.get()) deliverTo(*o, fn);
        if (SceneObject* bo = bodyObj.get(); bo && bo != selfObj.get()) deliverTo(*bo, fn);
    }

    void contactsAndTriggers() {
        // Runs after the step in stages: collect the pairs Bullet reports, decide which count as
        // touching, compare them with the last step's pairs to list events, store the new set, and
        // only then call game code. Keeping the calls last means that handlers cannot disturb the
        // iteration.
        std::map<PairKey, PairInfo> cur;
        int nm = dispatcher.getNumManifolds();
        for (int i = 0; i < nm; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int n = m->getNumContacts();
            // A manifold may exist merely because two bounding boxes overlap; without points
            // nothing touches.
            if (n == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            for (int k = 0; k < n; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                // For a compound body the point's index names the child, which leads back to the
                // single collider that was hit.
                ColliderState* c0 = resolveCollider(o0, pt.m_index0);
                ColliderState* c1 = resolveCollider(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                // Two colliders of the same body do not report each other.
                if (c0->owner && c0->owner == c1->owner) continue;
                // The lower serial goes first whatever order Bullet used, so serials 5 and 3 make
                // the key {3, 5} in every step and the pair can be found again.
                bool swap = c0->serial > c1->serial;
                ColliderState* a = swap ? c1 : c0;
                ColliderState* b = swap ? c0 : c1;
                PairKey key{a->serial, b->serial};
                // Several points, and even several manifolds, may belong to one pair. They share
                // an entry, and the point with the smallest distance, the deepest when negative,
                // supplies position and normal.
                auto [it, fresh] = cur.try_emplace(key);
                PairInfo& p = it->second;
                if (fresh) {
                    p.a.reset(a->collider);
                    p.b.reset(b->collider);
                    p.sa = a;
                    p.sb = b;
                    p.trigger = a->mode == ColliderState::Mode::Trigger || b->mode == ColliderState::Mode::Trigger;
                }
                float d = pt.getDistance();
                if (d < p.minDist) {
                    p.minDist = d;
                    p.point = toSw(pt.getPositionWorldOnB());
                    Vec3 nB = toSw(pt.m_normalWorldOnB); // points from object 1 to object 0
                    p.normalOnB = swap ? -nB : nB;       // from b to a
                }
            }
        }
        std::map<PairKey, PairInfo> present;
        // A pair that changed kind (a collider became a trigger) starts afresh.
        auto wasSame = [&](const PairKey& key, const PairInfo& p) {
            auto it = pairs.find(key);
            return it != pairs.end() && it->second.trigger == p.trigger;
        };
        for (auto& [key, p] : cur) {
            bool was = wasSame(key, p);
            bool touching;
            if (p.trigger) {
                // At least one side must belong to a body, so a static trigger does not report
                // static geometry.
                bool anyBody = p.sa->owner || p.sb->owner;
                touching = anyBody && p.minDist <= (was ? kTriggerStay : kTriggerEnter);
            } else {
                bool dynamicSide = (p.sa->owner && !p.sa->owner->kinematic) || (p.sb->owner && !p.sb->owner->kinematic);
                // A contact needs a body that is not kinematic on one side; two kinematic bodies
                // passing through each other send no collision.
                touching = dynamicSide && (was || p.minDist <= kContactEnter);
            }
            if (touching) present.emplace(key, p);
        }
        // Resting pairs keep their overlap: a sleeping body inside a still trigger stays inside.
        for (auto& [key, p] : pairs)
            if (p.trigger && !present.count(key) && p.a && p.b && restingSide(*p.sa) && restingSide(*p.sb))
                present.emplace(key, p);

        struct Event {
            int kind; // 0 collision enter, 1 trigger enter, 2 stay, 3 exit
            Ref<Collider> a, b;
            Vec3 point, normalOnB;
        };
        std::vector<Event> events;
        // A trigger pair yields an event every step, enter or stay. A contact yields one only when
        // it begins; there is no stay or exit for collisions.
        for (auto& [key, p] : present) {
            bool was = wasSame(key, p);
            if (p.trigger) events.push_back({was ? 2 : 1, p.a, p.b, p.point, p.normalOnB});
            else if (!was) events.push_back({0, p.a, p.b, p.point, p.normalOnB});
        }
        for (auto& [key, p] : pairs) {
            // A trigger pair ends when it is gone or when it is now an ordinary contact, for which
            // the loop above has sent a collision enter.
            auto now = present.find(key);
            if (p.trigger && (now == present.end() || !now->second.trigger)) events.push_back({3, p.a, p.b, p.point, p.normalOnB});
        }
        // Stored before the handlers run: one that disables a collider calls dropPairsOf, which
        // must act on the new set. wasSame reads the old set, so the event list has to be finished
        // by now.
        pairs = std::move(present);
        for (auto& c : colliders) c->movedThisStep = false;

        for (const Event& e : events) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) continue;
            if (e.kind == 0) {
                // Both records are filled before any handler runs, so what A's handlers do cannot
                // change what B is told. The stored normal points from b to a; each side gets it
                // pointing toward itself.
                Collision forA = collisionRecord(*b, *a, e.point, e.normalOnB);
                Collision forB = collisionRecord(*a, *b, e.point, -e.normalOnB);
                deliver(*a, [&](Component& c) { c.onCollisionEnter(forA); });
                // B is looked up again because a handler of A may have destroyed it.
                if (Collider* b2 = e.b.get()) deliver(*b2, [&](Component& c) { c.onCollisionEnter(forB); });
                continue;
            }
            auto call = [&](Collider& self, Collider& other) {
                Ref<Collider> otherRef(&other);
                deliver(self, [&](Component& c) {
                    Collider* o = otherRef.get();
                    if (!o) return;
                    if (e.kind == 1) c.onTriggerEnter(*o);
                    else if (e.kind == 2) c.onTriggerStay(*o);
                    else c.onTriggerExit(*o);
                });
            };
            call(*a, *b);
            // The second direction needs both colliders alive after the first one's handlers,
            // since each call passes the other along.
            if (Collider* a2 = e.a.get(); a2 && e.b.get()) call(*e.b.get(), *a2);
        }
    }

    Collision collisionRecord(Collider& other, Collider& self, Vec3 point, Vec3 normal) {
        Collision c;
        RigidBody* orb = other.attachedRigidbody();
        // Handlers get the object that carries the body, if there is one, while c.collider still
        // names the exact part that was touched.
        c.gameObject = orb ? &orb->gameObject() : &other.gameObject();
        c.collider = &other;
        c.point = point;
        c.normal = normal;
        // Velocities from before the step: the solver has already stopped an impact.
        auto pointVel = [&](RigidBody* rb) {
            if (!rb || !rb->state_ || !rb->state_->body) return Vec3{};
            const BodyState& bs = *rb->state_;
            // Velocity of a point on a turning body: v + w x r. With w (0, 0, 2) and the point 1 m
            // along x from the centre, the spin adds (0, 2, 0).
            return bs.preV + Vec3::cross(bs.preW, point - bs.preCom);
        };
        // The receiver's velocity minus the other's: a body moving at (10, 0, 0) into a wall gets
        // (10, 0, 0). A side without a body counts as standing still.
        c.relativeVelocity = pointVel(self.attachedRigidbody()) - pointVel(orb);
        return c;
    }

    void dropPairsOf(uint64_t serial) {
        // Dropped pairs send no exit event, since exits are found by going through this map. erase
        // returns the next valid iterator, so the loop advances by hand only when nothing was
        // removed.
        for (auto it = pairs.begin(); it != pairs.end();)
            if (it->first.first == serial || it->first.second == serial) it = pairs.erase(it);
            else ++it;
    }
};

// --- set-up ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    impl_->dynamics.setGravity(toBt(gravity_));
    impl_->gravity = gravity_;
    impl_->stepDt = world_.time().fixedDeltaTime;
}

// Defined here, where Impl is a complete type, as unique_ptr needs for deletion.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    impl_->gravity = g;
    impl_->dynamics.setGravity(toBt(g));
    // -1 differs from the component's mass, so the next applyProps runs updateMass, which sets
    // each body's gravity and wakes it. Bodies that ignore gravity keep zero.
    for (auto& b : impl_->bodies)
        if (b->body && !b->kinematic) b->mass = -1; // re-applied (gravity per body) before the next step
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &impl_->dynamics; }

btRigidBody* PhysicsWorld::bulletBody(const RigidBody& rb) const { return rb.state_ ? rb.state_->body.get() : nullptr; }

btCollisionObject* PhysicsWorld::bulletObject(const Collider& c) const {
    if (!c.state_) return nullptr;
    // Static colliders and triggers have an object of their own, a child is represented by its
    // body. Before the first flush there is neither, and the result is nullptr.
    if (c.state_->object) return c.state_->object.get();
    if (c.state_->owner) return c.state_->owner->body.get();
    return nullptr;
}

// --- registration ----------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody& rb) {
    // Adding a body twice has no effect. Only the record is made here; the Bullet body follows at
    // the next flush, when the other components have had the chance to register.
    if (rb.state_) return;
    auto bs = std::make_unique<BodyState>();
    bs->rb = &rb;
    bs->serial = impl_->nextSerial++;
    rb.state_ = bs.get();
    impl_->bodies.push_back(std::move(bs));
    impl_->structureDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    BodyState* bs = rb.state_;
    if (!bs) return;
    // Constraints go before the body they refer to. The joints stay registered and dirty, so
    // updateJoint can make them again once a body is there.
    for (auto& j : impl_->joints)
        if (j->a == bs || j->b == bs) {
            impl_->removeConstraint(*j);
            j->dirty = true;
        }
    // Iterates over a copy because detach erases from the body's own list. Detaching now keeps the
    // records from pointing at a dead owner.
    for (ColliderState* ch : std::vector<ColliderState*>(bs->children)) {
        impl_->dropPairsOf(ch->serial);
        impl_->detach(*ch);
    }
    for (ColliderState* t : std::vector<ColliderState*>(bs->triggers)) {
        impl_->dropPairsOf(t->serial);
        impl_->detach(*t);
    }
    for (auto& w : impl_->wheels)
        if (w->body == bs) w->body = nullptr;
    if (bs->body && bs->inWorld) impl_->dynamics.removeRigidBody(bs->body.get());
    rb.state_ = nullptr;
    std::erase_if(impl_->bodies, [bs](const std::unique_ptr<BodyState>& p) { return p.get() == bs; });
    // The freed colliders look for another body further up at the next flush, or become static.
    impl_->structureDirty = true;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.state_) return;
    auto st = std::make_unique<ColliderState>();
    st->collider = &c;
    st->serial = impl_->nextSerial++;
    c.state_ = st.get();
    impl_->colliders.push_back(std::move(st));
    impl_->structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderState* st = c.state_;
    if (!st) return;
    // Read before detach, which clears it. Only a child is part of a compound, so for other modes
    // there is nothing to rebuild.
    BodyState* owner = st->mode == ColliderState::Mode::Child ? st->owner : nullptr;
    impl_->dropPairsOf(st->serial);
    impl_->detach(*st);
    // The compound must not keep pointing at the shape that dies with this record.
    if (owner && owner->body) impl_->rebuildCompound(*owner);
    c.state_ = nullptr;
    std::erase_if(impl_->colliders, [st](const std::unique_ptr<ColliderState>& p) { return p.get() == st; });
}

void PhysicsWorld::addWheel(WheelPhysics& w) {
    // Wheels are recognised by searching the list, and a second add of the same wheel is ignored.
    for (auto& ws : impl_->wheels)
        if (ws->wheel == &w) return;
    auto ws = std::make_unique<WheelState>();
    ws->wheel = &w;
    ws->serial = impl_->nextSerial++;
    impl_->wheels.push_back(std::move(ws));
    impl_->structureDirty = true;
}

void PhysicsWorld::removeWheel(WheelPhysics& w) {
    // The body's list holds raw pointers, so the entry must go before the record is erased.
    for (auto& ws : impl_->wheels)
        if (ws->wheel == &w && ws->body) std::erase(ws->body->wheels, ws.get());
    std::erase_if(impl_->wheels, [&w](const std::unique_ptr<WheelState>& p) { return p->wheel == &w; });
}

void PhysicsWorld::addJoint(Joint& j) {
    // structureDirty is not needed, as updateJoint visits every joint on each flush.
    if (j.state_) return;
    auto js = std::make_unique<JointState>();
    js->joint = &j;
    js->serial = impl_->nextSerial++;
    j.state_ = js.get();
    impl_->joints.push_back(std::move(js));
}

void PhysicsWorld::removeJoint(Joint& j) {
    JointState* js = j.state_;
    if (!js) return;
    // The constraint must leave the world while the record that owns it still exists.
    impl_->removeConstraint(*js);
    j.state_ = nullptr;
    std::erase_if(impl_->joints, [js](const std::unique_ptr<JointState>& p) { return p.get() == js; });
}

// --- body queries ------------------------------------------------------------------------------

void PhysicsWorld::bodyWake(RigidBody& rb) {
    if (rb.state_ && rb.state_->body) rb.state_->body->activate(true);
}

void PhysicsWorld::bodySleep(RigidBody& rb) {
    if (rb.state_ && rb.state_->body && !rb.state_->kinematic) {
        rb.state_->body->setLinearVelocity(btVector3(0, 0, 0));
        rb.state_->body->setAngularVelocity(btVector3(0, 0, 0));
        rb.state_->body->setActivationState(ISLAND_SLEEPING);
        // Field and stored copy are zeroed together; otherwise the next applyProps would see a
        // difference, set the old velocity again and wake the body.
        rb.velocity = rb.state_->writtenV = Vec3{};
        rb.angularVelocity = rb.state_->writtenW = Vec3{};
    }
}

bool PhysicsWorld::bodySleeping(const RigidBody& rb) const {
    return rb.state_ && rb.state_->body && rb.state_->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::bodySetVelocity(RigidBody& rb, const Vec3* v, const Vec3* w) {
    BodyState* bs = rb.state_;
    // The fields are written even without a Bullet body, because createBody starts from them.
    if (v) rb.velocity = *v;
    if (w) rb.angularVelocity = *w;
    if (!bs || !bs->body || bs->kinematic) return;
    if (v) {
        bs->body->setLinearVelocity(toBt(*v) * bs->body->getLinearFactor());
        // Matches the field, so the next applyProps does not apply the same velocity again.
        bs->writtenV = *v;
    }
    if (w) {
        bs->body->setAngularVelocity(toBt(*w) * bs->body->getAngularFactor());
        bs->writtenW = *w;
    }
    bs->body->activate(true);
}

void PhysicsWorld::bodyChanged(RigidBody& rb) {
    // Applies changed fields at once instead of at the next flush; without a Bullet body there is
    // nothing to do, as creation reads the fields anyway.
    if (rb.state_ && rb.state_->body) impl_->applyProps(*rb.state_);
}

Vec3 PhysicsWorld::bodyPointVelocity(const RigidBody& rb, Vec3 p) const {
    if (!rb.state_ || !rb.state_->body) return rb.velocity;
    const btRigidBody& b = *rb.state_->body;
    // Bullet expects the point as an offset from the centre of mass, in world axes.
    return toSw(b.getVelocityInLocalPoint(toBt(p) - b.getCenterOfMassPosition()));
}

// --- step ----------------------------------------------------------------------------------

void PhysicsWorld::syncTransforms() {
    // flush must come first: it creates the bodies and attachments whose poses are then compared.
    impl_->flush();
    impl_->syncTransforms();
}

void PhysicsWorld::fixedStep(float dt) {
    if (dt <= 0.0f) return;
    // Set before flush because the damping computed there depends on the step length.
    impl_->stepDt = dt;
    impl_->flush();
    impl_->syncTransforms();
    // Forces come after flush and syncTransforms, so they act on the current mass, constraints and
    // pose.
    impl_->applyPending();
    // One Bullet step of exactly dt (maxSubSteps 0: Bullet's own clock does not sub-step).
    impl_->dynamics.stepSimulation(dt, 0, dt);
    impl_->writeBack();
    ++steps_;
    // Last, so that handlers see transforms and velocities from after the step.
    impl_->contactsAndTriggers();
}

// --- ray casts -------------------------------------------------------------------------------

namespace {
// Collects the closest hit that passes the filter. Whole objects are rejected in needsCollision
// before any shape is tested; for bodies, the collider's layer is known only once a child is hit,
// so addSingleResult checks that.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    const btCollisionObject* ignore = nullptr;
    const BodyState* ignoreBody = nullptr;
    RaycastFilter filter;
    const PhysicsWorld::Impl* impl = nullptr;
    ColliderState* hitCollider = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == ignore) return false;
        if (!filter.hitTriggers && (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        if (obj->getUserIndex() == KindCollider) {
            auto* st = static_cast<const ColliderState*>(obj->getUserPointer());
            if (ignoreBody && st->owner == ignoreBody) return false;
            // Layer 3 is bit 8 of the mask.
            if (!(filter.layerMask & (1u << (st->collider->layer & 31)))) return false;
            if (under(st->collider->gameObject())) return false;
        } else if (obj->getUserIndex() == KindBody && filter.ignoreUnder) {
            auto* bs = static_cast<const BodyState*>(obj->getUserPointer());
            if (bs->rb && under(bs->rb->gameObject())) return false;
        }
        return true;
    }
    bool under(const SceneObject& o) const {
        for (const SceneObject* p = &o; p && filter.ignoreUnder; p = p->parent())
            if (p == filter.ignoreUnder) return true;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet puts the child's index into m_triangleIndex; -1 leaves the choice
        // to resolveColliderOf, which accepts it if the body has a single child.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* st = impl->resolveCollider(r.m_collisionObject, index);
        // Returning the unchanged fraction rejects this hit without shortening the ray, so
        // colliders behind it can still be found.
        if (st && !(filter.layerMask & (1u << (st->collider->layer & 31)))) return m_closestHitFraction;
        if (st && under(st->collider->gameObject())) return m_closestHitFraction;
        hitCollider = st;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};
} // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDist, RaycastHit& hit, const RaycastFilter& filter) {
    // A ray cast between steps must see objects where game code has just put them, so pending
    // structure and transform changes are applied first.
    syncTransforms();
    hit = RaycastHit{};
    Vec3 d = dir.normalized();
    // Written as a negation so that a NaN distance is refused as well as zero and negative ones.
    if (d.sqrLength() == 0.0f || !(maxDist > 0.0f)) return false;
    // An infinite distance would give an end point that cannot be used, so the ray is cut to
    // kMaxRay.
    float len = std::min(maxDist, kMaxRay);
    btVector3 from = toBt(origin), to = toBt(origin + d * len);
    RayCallback cb(from, to);
    cb.filter = filter;
    cb.impl = impl_.get();
    if (filter.ignoreBody && filter.ignoreBody->state_) {
        // Both are needed: `ignore` skips the body's own object, ignoreBody the separate trigger
        // objects it carries.
        cb.ignoreBody = filter.ignoreBody->state_;
        cb.ignore = filter.ignoreBody->state_->body.get();
    }
    impl_->dynamics.rayTest(from, to, cb);
    // A hit on an object that leads to no collider counts as a miss.
    if (!cb.hasHit() || !cb.hitCollider) return false;
    hit.point = toSw(cb.m_hitPointWorld);
    hit.normal = toSw(cb.m_hitNormalWorld).normalized();
    // The fraction refers to the cut length: 0.25 of a 40 m ray is 10 m.
    hit.distance = cb.m_closestHitFraction * len;
    hit.collider = cb.hitCollider->collider;
    hit.rigidbody = hit.collider->attachedRigidbody();
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDist, RaycastHit& hit, uint32_t layerMask) {
    RaycastFilter f;
    f.layerMask = layerMask;
    return raycast(origin, dir, maxDist, hit, f);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDist, RaycastHit& hit, const RigidBody* ignoreBody) {
    RaycastFilter f;
    f.ignoreBody = ignoreBody;
    return raycast(origin, dir, maxDist, hit, f);
}

// --- in-place shape edits --------------------------------------------------------------------

void PhysicsWorld::rebuildCollider(Collider& c) {
    // Marks only; the shape is rebuilt at the next flush, so several edits before a step cost one
    // rebuild.
    if (c.state_) c.state_->shapeDirty = true;
}

void PhysicsWorld::refreshRegion(Collider& ground, Vec3 boxMin, Vec3 boxMax) {
    btCollisionObject* gobj = bulletObject(ground);
    struct Waker : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> hit;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Static objects cannot fall or be woken, so they are left out. Returning true below
            // continues the search.
            if (!o->isStaticObject()) hit.push_back(o);
            return true;
        }
    } waker;
    impl_->broadphase.aabbTest(toBt(boxMin), toBt(boxMax), waker);
    // Woken after the query has finished, since bodies asleep on the ground would otherwise not
    // notice that it changed.
    for (btCollisionObject* o : waker.hit) o->activate(true);
    if (!gobj) return;
    // Cached contacts with the old surface would hold bodies at the old height.
    int nm = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < nm; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        // The ground may be either side of a manifold; manifolds without it give nullptr and are
        // skipped.
        const btCollisionObject* other = m->getBody0() == gobj ? m->getBody1() : (m->getBody1() == gobj ? m->getBody0() : nullptr);
        if (!other) continue;
        // Only contacts of objects inside the box are dropped, and Bullet finds them anew in the
        // next step. Bodies elsewhere on the same ground keep their cached contacts and stay at
        // rest.
        if (std::find(waker.hit.begin(), waker.hit.end(), other) != waker.hit.end()) m->clearManifold();
    }
}

} // namespace sw
