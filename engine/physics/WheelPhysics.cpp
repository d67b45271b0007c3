// WheelPhysics: the component, and the per-step wheel forces of one body (stepVehicle), which
// the physics world runs in Bullet's pre-tick, after gravity and before the solver.
//
// Per body and step: cast each wheel's ray; apply spring + damper + preload (the wheel's sprung
// mass times gravity, so the body rests at the target point whatever the spring rate); predict
// the body's velocity at the end of the step from all forces so far; then per wheel integrate
// the spin and the tyre forces in sub-steps against that prediction. Each tyre impulse is capped
// by its slip curve and by the impulse that would cancel the slip (so it never overshoots: stable
// at any spring or slip stiffness). A held brake that can lock the wheel makes the wheel part of
// the body for that sub-step. Below a small speed the tyre forces of the held directions are
// replaced by a small projected Gauss-Seidel solve that keeps every contact patch on its anchor.
#include "engine/physics/WheelPhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TyreSubsteps.h"

namespace sw {

using namespace physics_detail;

float WheelFrictionCurve::evaluate(float slip) const { return FrictionCurve(*this).evaluate(slip); }

void WheelPhysics::onEnable() {
    world().service<PhysicsWorld>().addWheel(*this);
    registered_ = true;
}

void WheelPhysics::onDisable() {
    if (auto* pw = world().findService<PhysicsWorld>()) pw->removeWheel(*this);
    registered_ = false;
    grounded_ = false;
}

RigidBody* WheelPhysics::attachedRigidbody() const {
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        for (RigidBody* rb : o->getComponents<RigidBody>())
            if (rb->physicsState()) return rb;
    return nullptr;
}

bool WheelPhysics::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelPhysics::getWorldPose(Vec3& pos, Quat& rot) const {
    const Transform& t = transform();
    Vec3 up = t.up();
    Vec3 mount = t.transformPoint(center);
    pos = mount - up * (suspensionDistance - compression_);
    rot = (t.rotation() * Quat::angleAxis(steerAngle, Vec3::up()) * Quat::angleAxis(spinAngle_, Vec3::right())).normalized();
}

void WheelPhysics::configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove) {
    substepThreshold_ = speedThreshold;
    stepsBelow_ = std::clamp(stepsBelow, 1, 1000);
    stepsAbove_ = std::clamp(stepsAbove, 1, 1000);
}

// --- the wheel forces of one body ------------------------------------------------------------

namespace {

constexpr float kHoldEnterSpeed = 0.1f; ///< m/s and rad/s: below this the hold may start
constexpr float kHoldExitSpeed = 0.2f;  ///< above this it ends
constexpr float kHoldDelay = 0.1f;      ///< s slow before holding
constexpr float kHoldBias = 0.2f;       ///< fraction of the anchor error removed per step
constexpr float kAnchorSlip = 0.05f;    ///< m: a patch this far from its anchor has slid
constexpr int kHoldIterations = 8;

struct RayHit : btCollisionWorld::ClosestRayResultCallback {
    RayHit(const btVector3& a, const btVector3& b, const btCollisionObject* self) : ClosestRayResultCallback(a, b), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    const btCollisionObject* self_;
    int index = -1;
};

struct WheelTmp {
    bool hit = false;
    btVector3 mount, down, fwd, point, normal, f, s, rp, ra, groundVel;
    btRigidBody* ground = nullptr;
    float Fz = 0, kf = 0, ks = 0;
    float Jf = 0, Js = 0;
    float Lf = 0, Ls = 0; // hold impulses
    bool lockLong = false, lockLat = false;
    float fwdSlip = 0, sideSlip = 0;
    ColliderState* groundCollider = nullptr;
};

/// Effective inverse mass of the body at the patch for an impulse along d applied at ra.
float effectiveInvMass(const btRigidBody& b, const btVector3& d, const btVector3& ra, const btVector3& rp) {
    btVector3 ld = d * b.getLinearFactor();
    btVector3 dw = (b.getInvInertiaTensorWorld() * ra.cross(ld)) * b.getAngularFactor();
    return b.getInvMass() * d.dot(ld) + d.dot(dw.cross(rp));
}

void applyLocal(const btRigidBody& b, btVector3& v, btVector3& w, const btVector3& J, const btVector3& ra) {
    btVector3 lj = J * b.getLinearFactor();
    v += lj * b.getInvMass();
    w += (b.getInvInertiaTensorWorld() * ra.cross(lj)) * b.getAngularFactor();
}

/// Each wheel's share of the body's weight: the least change from an even split that puts the
/// shares' centre on the centre of mass (in the body's horizontal plane).
void sprungMasses(float M, const std::vector<btVector3>& p, std::vector<float>& out) {
    size_t n = p.size();
    out.assign(n, n ? M / static_cast<float>(n) : 0.0f);
    if (n < 2) return;
    double g[3][3] = {}, res[3] = {0, 0, 0};
    double m0 = M / static_cast<double>(n);
    for (const btVector3& q : p) {
        double x = q.x(), z = q.z();
        g[0][0] += 1;
        g[0][1] += x;
        g[0][2] += z;
        g[1][1] += x * x;
        g[1][2] += x * z;
        g[2][2] += z * z;
        res[1] -= m0 * x;
        res[2] -= m0 * z;
    }
    g[1][0] = g[0][1];
    g[2][0] = g[0][2];
    g[2][1] = g[1][2];
    for (int k = 0; k < 3; ++k) g[k][k] += 1e-3 * g[k][k] + 1e-6;
    // Gaussian elimination on the 3x3 system.
    double a[3][4];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) a[r][c] = g[r][c];
        a[r][3] = res[r];
    }
    for (int c = 0; c < 3; ++c) {
        int piv = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        for (int k = 0; k < 4; ++k) std::swap(a[c][k], a[piv][k]);
        if (std::fabs(a[c][c]) < 1e-12) return;
        for (int r = 0; r < 3; ++r) {
            if (r == c) continue;
            double f = a[r][c] / a[c][c];
            for (int k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
        }
    }
    double l0 = a[0][3] / a[0][0], l1 = a[1][3] / a[1][1], l2 = a[2][3] / a[2][2];
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        double m = m0 + l0 + l1 * p[i].x() + l2 * p[i].z();
        out[i] = static_cast<float>(std::max(0.0, m));
        sum += out[i];
    }
    if (sum > 0)
        for (float& m : out) m = static_cast<float>(m * (M / sum));
}

/// Wheel `t`'s sub-step loop. Everything the loop does not change is worked out once here, as
/// the loop's own expressions would, so the values are the same.
TyreLane tyreLane(const WheelPhysics& wp, const WheelTmp& t, float r, float Iw, float omega, int N, int grounded, float dt,
                  const btVector3& vP, const btVector3& wP) {
    TyreLane l;
    const float nShare = static_cast<float>(std::max(grounded, 1));
    l.r = r;
    l.Iw = Iw;
    l.N = N;
    l.h = dt / static_cast<float>(N);
    l.kfE = t.kf * nShare;
    l.ksE = t.ks * nShare;
    l.fc = FrictionCurve(wp.forwardFriction);
    l.sc = FrictionCurve(wp.sidewaysFriction);
    const float muMax = std::max({wp.forwardFriction.extremumValue * wp.forwardFriction.stiffness,
                                  wp.forwardFriction.asymptoteValue * wp.forwardFriction.stiffness,
                                  wp.sidewaysFriction.extremumValue * wp.sidewaysFriction.stiffness,
                                  wp.sidewaysFriction.asymptoteValue * wp.sidewaysFriction.stiffness, 0.0f});
    l.Fz = t.Fz;
    l.brakeJ = wp.brakeTorque * l.h;
    l.driveStep = wp.motorTorque * l.h / Iw;
    l.damping = std::min(1.0f, wp.wheelDampingRate * l.h / Iw);
    l.spinMass = l.kfE + r * r / Iw;
    l.cmax = l.Fz * muMax * l.h;
    l.lockLong = t.lockLong;
    l.lockLat = t.lockLat;
    btVector3 vp = vP + wP.cross(t.rp) - t.groundVel;
    l.uf = vp.dot(t.f);
    l.us = vp.dot(t.s);
    l.omega = omega;
    l.Jf = t.Jf;
    l.Js = t.Js;
    l.fwdSlip = t.fwdSlip;
    l.sideSlip = t.sideSlip;
    return l;
}

} // namespace

/// The sub-steps of one body's wheel forces. Each reads and writes the step's scratch state, so
/// the body's step reads as the list in run().
struct physics_detail::VehicleStep {
    BodyState& bs;
    btDiscreteDynamicsWorld& world;
    btRigidBody& b;
    std::vector<WheelState*>& wheels;
    const size_t n;
    const float dt;
    // The body at the step's start.
    const btTransform& T;
    const btMatrix3x3& R;
    btVector3 comW, comL, gravity, v, w;
    float invMass = 0, bodyMass = 0;
    // Scratch of this step, one entry per wheel.
    std::vector<WheelTmp>& tmp;
    std::vector<btVector3>& mountsRel;
    std::vector<float>& sprung;
    std::vector<TyreLane>& lanes;   ///< the grounded wheels' sub-step loops
    std::vector<size_t>& laneWheel; ///< the wheel of each lane
    // Filled in as the step goes.
    int grounded = 0;
    btVector3 vP, wP; ///< the body's predicted velocity at the step's end
    float speed = 0;
    bool anyLock = false;

    /// This thread's scratch of one kind, kept across steps: no allocation once sized.
    template <class T>
    static std::vector<T>& scratch() {
        thread_local std::vector<T> v;
        return v;
    }

    VehicleStep(BodyState& body, btDiscreteDynamicsWorld& dynamics, float step, Vec3 gravityV)
        : bs(body), world(dynamics), b(*body.body), wheels(body.wheels), n(body.wheels.size()), dt(step),
          T(b.getWorldTransform()), R(T.getBasis()), comW(T.getOrigin()), comL(toBt(body.com)), gravity(toBt(gravityV)),
          v(b.getLinearVelocity()), w(b.getAngularVelocity()), invMass(b.getInvMass()),
          bodyMass(invMass > 0.0f ? 1.0f / invMass : 0.0f), tmp(scratch<WheelTmp>()), mountsRel(scratch<btVector3>()),
          sprung(scratch<float>()), lanes(scratch<TyreLane>()), laneWheel(scratch<size_t>()) {}

    static bool stays(const BodyState& body, float step) {
        return body.kinematic || body.wheels.empty() || step <= 0.0f;
    }

    void run() {
        if (!wakeOrStop()) return;
        shareWeight();
        for (size_t i = 0; i < n; ++i) castAndSpring(i);
        predictBodyVelocity();
        updateHold();
        lanes.clear();
        laneWheel.clear();
        for (size_t i = 0; i < n; ++i) integrateWheel(i);
        runTyreLoops();
        if (anyLock) holdPatches();
        for (size_t i = 0; i < n; ++i) applyAndPublish(i);
    }

    /// A sleeping body wakes for drive that beats the brake, and for a brake let off since it went
    /// to sleep (a truck parked on a slope rolls once the driver releases it); otherwise its
    /// wheels stand still and the step ends. Returns whether the step goes on.
    bool wakeOrStop() {
        if (!b.isActive()) {
            bool drive = false;
            for (WheelState* ws : wheels)
                if (std::fabs(ws->wheel->motorTorque) > ws->wheel->brakeTorque + 20.0f ||
                    ws->wheel->brakeTorque < ws->lastBrake)
                    drive = true;
            if (!drive) {
                for (WheelState* ws : wheels) {
                    ws->wheel->omega_ = 0.0f;
                    ws->wheel->rpm_ = 0.0f;
                }
                return false;
            }
            b.activate(true);
        }
        for (WheelState* ws : wheels) ws->lastBrake = ws->wheel->brakeTorque;
        return true;
    }

    /// Each wheel's share of the body's weight, from the mounts around the centre of mass.
    void shareWeight() {
        tmp.assign(n, WheelTmp{});
        mountsRel.resize(n);
        for (size_t i = 0; i < n; ++i) mountsRel[i] = toBt(wheels[i]->mountLocal) - comL;
        sprungMasses(bodyMass, mountsRel, sprung);
    }

    /// Wheel i's ray, and its suspension force (spring, damper, preload, bump stop) on the body
    /// and on a moving ground.
    void castAndSpring(size_t i) {
        WheelPhysics& wp = *wheels[i]->wheel;
        WheelTmp& t = tmp[i];
        wp.sprungMass_ = sprung[i];
        Quat steer = Quat::angleAxis(wp.steerAngle, Vec3::up());
        btQuaternion local = toBt(wheels[i]->rotLocal);
        t.mount = comW + R * mountsRel[i];
        t.down = R * quatRotate(local, btVector3(0, -1, 0));
        t.fwd = R * quatRotate(local * toBt(steer), btVector3(0, 0, 1));
        float r = std::max(wp.radius, 1e-3f);
        float travel = std::max(wp.suspensionDistance, 0.0f);
        btVector3 to = t.mount + t.down * (travel + r);
        RayHit ray(t.mount, to, &b);
        world.rayTest(t.mount, to, ray);
        if (!ray.hasHit()) {
            wp.compression_ = 0.0f;
            return;
        }
        t.hit = true;
        ++grounded;
        t.point = ray.m_hitPointWorld;
        t.normal = ray.m_hitNormalWorld.normalized();
        t.groundCollider = resolveColliderOf(ray.m_collisionObject, ray.index);
        t.groundVel = btVector3(0, 0, 0);
        if (auto* gb = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject)); gb && !gb->isStaticObject()) {
            t.ground = gb;
            t.groundVel = gb->getVelocityInLocalPoint(t.point - gb->getCenterOfMassPosition());
        }
        float d = ray.m_closestHitFraction * (travel + r);
        float ext = d - r;
        float compression = std::clamp(travel - ext, 0.0f, travel);
        float beyond = std::max(0.0f, -ext); // past full compression
        btVector3 vMount = v + w.cross(t.mount - comW);
        float cdot = (vMount - t.groundVel).dot(t.down);
        float rest = (1.0f - std::clamp(wp.suspensionSpring.targetPosition, 0.0f, 1.0f)) * travel;
        float preload = sprung[i] * std::max(0.0f, gravity.dot(t.down));
        float Fz = preload + wp.suspensionSpring.spring * (compression - rest) + wp.suspensionSpring.damper * cdot;
        if (beyond > 0.0f || compression >= travel) {
            // Bump stop: the body may not sink past the wheel.
            Fz += sprung[i] * (std::max(0.0f, cdot) / dt + beyond * 0.25f / (dt * dt));
        }
        Fz = std::clamp(Fz, 0.0f, sprung[i] * gravity.length() * 50.0f + 1e5f);
        t.Fz = Fz;
        wp.compression_ = compression;
        btVector3 F = -t.down * Fz;
        b.applyForce(F, t.mount - comW);
        if (t.ground) {
            t.ground->applyForce(-F, t.point - t.ground->getCenterOfMassPosition());
            t.ground->activate(true);
        }
    }

    /// The body's velocity at the end of the step from the forces so far (gravity included).
    void predictBodyVelocity() {
        vP = v + b.getTotalForce() * (invMass * dt);
        wP = w + (b.getInvInertiaTensorWorld() * b.getTotalTorque()) * dt;
    }

    /// The low-speed hold starts after the body has been slow for a while, on the ground.
    void updateHold() {
        speed = v.length();
        float spin = w.length();
        if (speed < kHoldEnterSpeed && spin < kHoldEnterSpeed) bs.slowTime += dt;
        else if (speed > kHoldExitSpeed || spin > kHoldExitSpeed) bs.slowTime = 0.0f;
        bs.holding = bs.slowTime >= kHoldDelay && grounded > 0;
    }

    /// Wheel i's tyre directions and its sub-step loop against the predicted velocity (run with
    /// the other wheels' in runTyreLoops); a wheel in the air only spins.
    void integrateWheel(size_t i) {
        WheelPhysics& wp = *wheels[i]->wheel;
        WheelTmp& t = tmp[i];
        float r = std::max(wp.radius, 1e-3f);
        float Iw = std::max(0.5f * wp.mass * r * r, 0.05f);
        int N = speed < wp.substepThreshold_ ? wp.stepsBelow_ : wp.stepsAbove_;
        N = std::max(N, 1);
        wp.lastSubsteps_ = N;
        if (!t.hit) {
            spinInTheAir(wp, Iw);
            wheels[i]->anchorValid = false;
            wheels[i]->lockedLong = wheels[i]->lockedLat = false;
            return;
        }
        t.f = t.fwd - t.normal * t.fwd.dot(t.normal);
        if (t.f.length2() < 1e-8f) t.f = R * btVector3(0, 0, 1);
        t.f.normalize();
        t.s = t.normal.cross(t.f);
        btVector3 pa = t.point - t.down * wp.forceAppPointDistance;
        t.rp = t.point - comW;
        t.ra = pa - comW;
        t.kf = std::max(effectiveInvMass(b, t.f, t.ra, t.rp), 1e-9f);
        t.ks = std::max(effectiveInvMass(b, t.s, t.ra, t.rp), 1e-9f);
        t.lockLong = bs.holding && wp.brakeTorque > std::fabs(wp.motorTorque);
        t.lockLat = bs.holding;
        anyLock = anyLock || t.lockLong || t.lockLat;
        lanes.push_back(tyreLane(wp, t, r, Iw, wp.omega_, N, grounded, dt, vP, wP));
        laneWheel.push_back(i);
    }

    /// The grounded wheels' sub-steps, all wheels at once; then the impulses and slips back into
    /// each wheel's scratch and the spin into the wheel.
    void runTyreLoops() {
        runTyreSubsteps(lanes.data(), lanes.size());
        for (size_t k = 0; k < lanes.size(); ++k) {
            const TyreLane& l = lanes[k];
            WheelTmp& t = tmp[laneWheel[k]];
            wheels[laneWheel[k]]->wheel->omega_ = l.lockLong ? 0.0f : l.omega;
            t.Jf = l.Jf;
            t.Js = l.Js;
            t.fwdSlip = l.fwdSlip;
            t.sideSlip = l.sideSlip;
        }
    }

    /// In the air: motor, spin damping and brake act on the wheel alone.
    void spinInTheAir(WheelPhysics& wp, float Iw) const {
        float& omega = wp.omega_;
        omega += wp.motorTorque * dt / Iw;
        omega -= omega * std::min(1.0f, wp.wheelDampingRate * dt / Iw);
        if (std::fabs(Iw * omega) <= wp.brakeTorque * dt) omega = 0.0f;
        else omega -= sgn(omega) * wp.brakeTorque * dt / Iw;
    }

    /// The low-speed hold: keeps each held patch on its anchor, all wheels solved together.
    void holdPatches() {
        btVector3 vL = vP, wL = wP;
        for (size_t i = 0; i < n; ++i)
            if (tmp[i].hit) applyLocal(b, vL, wL, tmp[i].f * tmp[i].Jf + tmp[i].s * tmp[i].Js, tmp[i].ra);
        for (size_t i = 0; i < n; ++i) placeAnchor(i);
        for (int it = 0; it < kHoldIterations; ++it)
            for (size_t i = 0; i < n; ++i) holdIteration(i, vL, wL);
    }

    /// A held patch's anchor: set afresh when the hold starts or the patch slid; else it follows
    /// the patch along the free directions and the ground.
    void placeAnchor(size_t i) {
        WheelState& ws = *wheels[i];
        WheelTmp& t = tmp[i];
        if (!t.hit || !(t.lockLong || t.lockLat)) {
            ws.anchorValid = false;
            return;
        }
        bool fresh = !ws.anchorValid || (t.lockLong && !ws.lockedLong) || (t.lockLat && !ws.lockedLat);
        btVector3 e = t.point - toBt(ws.anchor);
        if (!fresh && ((t.lockLong && std::fabs(e.dot(t.f)) > kAnchorSlip) || (t.lockLat && std::fabs(e.dot(t.s)) > kAnchorSlip)))
            fresh = true;
        if (fresh) {
            ws.anchor = toSw(t.point);
        } else {
            btVector3 held(0, 0, 0);
            if (t.lockLong) held += t.f * e.dot(t.f);
            if (t.lockLat) held += t.s * e.dot(t.s);
            ws.anchor = toSw(toBt(ws.anchor) + (e - held));
        }
        ws.anchorValid = t.ground == nullptr;
    }

    /// One Gauss-Seidel pass over wheel i's held directions, within its friction cone.
    void holdIteration(size_t i, btVector3& vL, btVector3& wL) {
        WheelTmp& t = tmp[i];
        if (!t.hit || !(t.lockLong || t.lockLat)) return;
        WheelPhysics& wp = *wheels[i]->wheel;
        float mu = std::max(wp.forwardFriction.extremumValue * wp.forwardFriction.stiffness,
                            wp.sidewaysFriction.extremumValue * wp.sidewaysFriction.stiffness);
        float cap = t.Fz * mu * dt;
        btVector3 e = wheels[i]->anchorValid ? t.point - toBt(wheels[i]->anchor) : btVector3(0, 0, 0);
        auto solve = [&](const btVector3& d, float k, float& acc, float limit) {
            float vel = (vL + wL.cross(t.rp) - t.groundVel).dot(d);
            float target = -kHoldBias * e.dot(d) / dt;
            float nacc = std::clamp(acc + (target - vel) / k, -limit, limit);
            float dj = nacc - acc;
            acc = nacc;
            applyLocal(b, vL, wL, d * dj, t.ra);
        };
        if (t.lockLong) {
            float r = std::max(wp.radius, 1e-3f);
            solve(t.f, t.kf, t.Lf, std::min(cap, wp.brakeTorque * dt / r));
        }
        if (t.lockLat) solve(t.s, t.ks, t.Ls, cap);
        float m2 = t.Lf * t.Lf + t.Ls * t.Ls;
        if (m2 > cap * cap) {
            float s = cap / std::sqrt(m2);
            applyLocal(b, vL, wL, t.f * (t.Lf * (s - 1.0f)) + t.s * (t.Ls * (s - 1.0f)), t.ra);
            t.Lf *= s;
            t.Ls *= s;
        }
    }

    /// Wheel i's tyre force on the body (and a moving ground), and what the wheel reports.
    void applyAndPublish(size_t i) {
        WheelState& ws = *wheels[i];
        WheelPhysics& wp = *ws.wheel;
        WheelTmp& t = tmp[i];
        ws.lockedLong = t.hit && t.lockLong;
        ws.lockedLat = t.hit && t.lockLat;
        wp.holding_ = ws.lockedLong || ws.lockedLat;
        wp.grounded_ = t.hit;
        if (t.hit) {
            btVector3 J = t.f * (t.Jf + t.Lf) + t.s * (t.Js + t.Ls);
            btVector3 F = J / dt;
            b.applyForce(F, t.ra);
            if (t.ground) t.ground->applyForce(-F, t.point - t.ground->getCenterOfMassPosition());
            wp.hit_.point = toSw(t.point);
            wp.hit_.normal = toSw(t.normal);
            wp.hit_.forwardDir = toSw(t.f);
            wp.hit_.sidewaysDir = toSw(t.s);
            wp.hit_.force = t.Fz;
            wp.hit_.forwardSlip = t.fwdSlip;
            wp.hit_.sidewaysSlip = t.sideSlip;
            wp.hit_.collider = t.groundCollider ? t.groundCollider->collider : nullptr;
        } else {
            wp.hit_ = WheelHit{};
        }
        wp.rpm_ = wp.omega_ * 60.0f / (2.0f * mathf::PI);
        wp.spinAngle_ = std::fmod(wp.spinAngle_ + wp.omega_ * dt * mathf::Rad2Deg, 360.0f);
    }
};

void physics_detail::stepVehicle(BodyState& bs, btDiscreteDynamicsWorld& world, float dt, Vec3 gravity) {
    if (VehicleStep::stays(bs, dt)) return;
    VehicleStep(bs, world, dt, gravity).run();
}

} // namespace sw
