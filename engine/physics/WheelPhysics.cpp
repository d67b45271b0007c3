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

namespace sw {

using namespace physics_detail;

float WheelFrictionCurve::evaluate(float slip) const {
    float s = std::fabs(slip);
    float es = std::max(extremumSlip, 1e-6f);
    float as = std::max(asymptoteSlip, es + 1e-6f);
    float v;
    if (s <= es) {
        float t = s / es;
        v = extremumValue * t * (2.0f - t);
    } else if (s < as) {
        float u = (s - es) / (as - es);
        v = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    } else {
        v = asymptoteValue;
    }
    return v * stiffness;
}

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

constexpr float kSlipDenominator = 1e-3f; ///< m/s: slip is measured against at least this speed
constexpr float kHoldEnterSpeed = 0.1f;   ///< m/s and rad/s: below this the hold may start
constexpr float kHoldExitSpeed = 0.2f;    ///< above this it ends
constexpr float kHoldDelay = 0.1f;        ///< s slow before holding
constexpr float kHoldBias = 0.2f;         ///< fraction of the anchor error removed per step
constexpr float kAnchorSlip = 0.05f;      ///< m: a patch this far from its anchor has slid
constexpr int kHoldIterations = 8;

float sgn(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

/// atan in degrees for x >= 0 (within 0.1 degree; per sub-step, so cheap matters).
float atanDeg(float x) {
    auto core = [](float t) { return 0.7853982f * t - t * (t - 1.0f) * (0.2447f + 0.0663f * t); };
    float r = x <= 1.0f ? core(x) : 1.5707963f - core(1.0f / x);
    return r * mathf::Rad2Deg;
}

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
        g[0][0] += 1; g[0][1] += x; g[0][2] += z;
        g[1][1] += x * x; g[1][2] += x * z; g[2][2] += z * z;
        res[1] -= m0 * x;
        res[2] -= m0 * z;
    }
    g[1][0] = g[0][1]; g[2][0] = g[0][2]; g[2][1] = g[1][2];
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

} // namespace

void physics_detail::stepVehicle(BodyState& bs, btDiscreteDynamicsWorld& world, float dt, Vec3 gravityV) {
    btRigidBody& b = *bs.body;
    auto& wheels = bs.wheels;
    const size_t n = wheels.size();
    if (bs.kinematic || n == 0 || dt <= 0.0f) return;
    if (!b.isActive()) {
        // Wake for drive that beats the brake, and for a brake let off since it went to sleep:
        // a truck parked on a slope rolls once the driver releases it.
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
            return;
        }
        b.activate(true);
    }
    for (WheelState* ws : wheels) ws->lastBrake = ws->wheel->brakeTorque;

    const btTransform& T = b.getWorldTransform();
    const btMatrix3x3& R = T.getBasis();
    const btVector3 comW = T.getOrigin();
    const btVector3 comL = toBt(bs.com);
    const btVector3 gravity = toBt(gravityV);
    const btVector3 v = b.getLinearVelocity();
    const btVector3 w = b.getAngularVelocity();
    const float invMass = b.getInvMass();
    const float bodyMass = invMass > 0.0f ? 1.0f / invMass : 0.0f;

    thread_local std::vector<WheelTmp> tmp;
    thread_local std::vector<btVector3> mountsRel;
    thread_local std::vector<float> sprung;
    tmp.assign(n, WheelTmp{});
    mountsRel.resize(n);
    for (size_t i = 0; i < n; ++i) mountsRel[i] = toBt(wheels[i]->mountLocal) - comL;
    sprungMasses(bodyMass, mountsRel, sprung);

    // Rays and suspension.
    int grounded = 0;
    for (size_t i = 0; i < n; ++i) {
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
            continue;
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

    // The body's velocity at the end of the step from the forces so far (gravity included).
    btVector3 vP = v + b.getTotalForce() * (invMass * dt);
    btVector3 wP = w + (b.getInvInertiaTensorWorld() * b.getTotalTorque()) * dt;

    // Low-speed hold.
    float speed = v.length(), spin = w.length();
    if (speed < kHoldEnterSpeed && spin < kHoldEnterSpeed) bs.slowTime += dt;
    else if (speed > kHoldExitSpeed || spin > kHoldExitSpeed) bs.slowTime = 0.0f;
    bs.holding = bs.slowTime >= kHoldDelay && grounded > 0;

    const float nShare = static_cast<float>(std::max(grounded, 1));
    bool anyLock = false;
    for (size_t i = 0; i < n; ++i) {
        WheelPhysics& wp = *wheels[i]->wheel;
        WheelTmp& t = tmp[i];
        float r = std::max(wp.radius, 1e-3f);
        float Iw = std::max(0.5f * wp.mass * r * r, 0.05f);
        int N = speed < wp.substepThreshold_ ? wp.stepsBelow_ : wp.stepsAbove_;
        N = std::max(N, 1);
        wp.lastSubsteps_ = N;
        float h = dt / static_cast<float>(N);
        float& omega = wp.omega_;
        if (!t.hit) {
            // In the air: motor, spin damping and brake act on the wheel alone.
            omega += wp.motorTorque * dt / Iw;
            omega -= omega * std::min(1.0f, wp.wheelDampingRate * dt / Iw);
            if (std::fabs(Iw * omega) <= wp.brakeTorque * dt) omega = 0.0f;
            else omega -= sgn(omega) * wp.brakeTorque * dt / Iw;
            wheels[i]->anchorValid = false;
            wheels[i]->lockedLong = wheels[i]->lockedLat = false;
            continue;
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

        btVector3 vp = vP + wP.cross(t.rp) - t.groundVel;
        float uf = vp.dot(t.f), us = vp.dot(t.s);
        float kfE = t.kf * nShare, ksE = t.ks * nShare;
        const WheelFrictionCurve& fc = wp.forwardFriction;
        const WheelFrictionCurve& sc = wp.sidewaysFriction;
        float muMax = std::max({fc.extremumValue * fc.stiffness, fc.asymptoteValue * fc.stiffness,
                                sc.extremumValue * sc.stiffness, sc.asymptoteValue * sc.stiffness, 0.0f});
        float Fz = t.Fz;
        float brakeJ = wp.brakeTorque * h;
        for (int k = 0; k < N; ++k) {
            float jx = 0.0f, jy = 0.0f;
            bool locked = false;
            float den = std::max(std::fabs(uf), kSlipDenominator);
            if (!t.lockLong) {
                omega += wp.motorTorque * h / Iw;
                omega -= omega * std::min(1.0f, wp.wheelDampingRate * h / Iw);
                if (brakeJ > 0.0f) {
                    // Could the brake hold the wheel still while the tyre takes the road speed?
                    float capL = Fz * fc.evaluate(uf / den) * h;
                    float jl = std::clamp(-uf / kfE, -capL, capL);
                    float jb = Iw * omega - r * jl;
                    if (std::fabs(jb) <= brakeJ) {
                        locked = true;
                        jx = jl;
                    } else {
                        omega -= sgn(jb) * brakeJ / Iw;
                    }
                }
                if (!locked) {
                    float vs = omega * r - uf;
                    float cap = Fz * fc.evaluate(vs / den) * h;
                    jx = sgn(vs) * std::min(cap, std::fabs(vs) / (kfE + r * r / Iw));
                    t.fwdSlip = vs / den;
                } else {
                    t.fwdSlip = -uf / den;
                }
            }
            if (!t.lockLat) {
                float alpha = atanDeg(std::fabs(us) / den);
                float cap = Fz * sc.evaluate(alpha) * h;
                jy = -sgn(us) * std::min(cap, std::fabs(us) / ksE);
                t.sideSlip = alpha * sgn(us);
            }
            float m2 = jx * jx + jy * jy, cmax = Fz * muMax * h;
            if (m2 > cmax * cmax) {
                float sc2 = cmax / std::sqrt(m2);
                jx *= sc2;
                jy *= sc2;
            }
            if (!t.lockLong) {
                if (locked) omega = 0.0f;
                else omega -= r * jx / Iw;
                uf += kfE * jx;
                t.Jf += jx;
            }
            if (!t.lockLat) {
                us += ksE * jy;
                t.Js += jy;
            }
        }
        if (t.lockLong) omega = 0.0f;
    }

    if (anyLock) {
        // Hold: keep each held patch on its anchor, all wheels solved together.
        btVector3 vL = vP, wL = wP;
        for (size_t i = 0; i < n; ++i)
            if (tmp[i].hit) applyLocal(b, vL, wL, tmp[i].f * tmp[i].Jf + tmp[i].s * tmp[i].Js, tmp[i].ra);
        for (size_t i = 0; i < n; ++i) {
            WheelState& ws = *wheels[i];
            WheelTmp& t = tmp[i];
            if (!t.hit || !(t.lockLong || t.lockLat)) {
                ws.anchorValid = false;
                continue;
            }
            bool fresh = !ws.anchorValid || (t.lockLong && !ws.lockedLong) || (t.lockLat && !ws.lockedLat);
            btVector3 e = t.point - toBt(ws.anchor);
            if (!fresh && ((t.lockLong && std::fabs(e.dot(t.f)) > kAnchorSlip) || (t.lockLat && std::fabs(e.dot(t.s)) > kAnchorSlip)))
                fresh = true;
            if (fresh) {
                ws.anchor = toSw(t.point);
            } else {
                // The anchor follows the patch along the free directions and the ground.
                btVector3 held(0, 0, 0);
                if (t.lockLong) held += t.f * e.dot(t.f);
                if (t.lockLat) held += t.s * e.dot(t.s);
                ws.anchor = toSw(toBt(ws.anchor) + (e - held));
            }
            ws.anchorValid = t.ground == nullptr;
        }
        for (int it = 0; it < kHoldIterations; ++it) {
            for (size_t i = 0; i < n; ++i) {
                WheelTmp& t = tmp[i];
                if (!t.hit || !(t.lockLong || t.lockLat)) continue;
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
        }
    }

    // Apply the tyre forces and publish the wheels' state.
    for (size_t i = 0; i < n; ++i) {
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
}

} // namespace sw
