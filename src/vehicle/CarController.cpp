/*
 * Carries the driver's inputs through to the wheel physics, once per physics step. fixedUpdate
 * first steps the helper records, then measures the speed, works out the available torque, splits
 * it over axles and wheels, cuts it at spinning wheels, and only then writes steering, drive and
 * brakes to the wheel components. The torque passes from stage to stage in the AxleInfo and
 * WheelInfo fields, so each stage relies on the ones before it. An object without the "Vehicle"
 * tag takes no step at all.
 */
#include "src/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

using namespace sw;

void CarController::warnOnce(const std::string& what) {
    // Messages are told apart by their whole text, so a problem met again at each physics step is
    // logged once per component.
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::warning("CarController on '" + gameObject().name() + "': " + what);
}

RigidBody* CarController::body() {
    if (!body_) body_ = getComponent<RigidBody>();
    return body_.get();
}

float CarController::firstWheelRadius() const {
    if (!axleInfos.empty())
        if (WheelPhysics* w = axleInfos[0].leftWheel.collider.get()) return w->radius;
    return 0.5f; // the wheel physics' default radius
}

void CarController::start() {
    whiteText.normalTextColor = Color::white();
    blackText.normalTextColor = Color::black();
    greyText.normalTextColor = Color::grey();
    motorAxleCount = countPoweredAxles();
}

void CarController::update() {
    // A key press lasts one frame, which can hold several physics steps or none.
    if (compareTag("Vehicle")) inputs.latchKeys();
}

// Also sets the substeps of each wheel present. fixedUpdate recounts at every step, because an
// axle's motor flag can be switched while driving.
int CarController::countPoweredAxles() {
    int n = 0;
    for (AxleInfo& a : axleInfos) {
        if (WheelPhysics* w = a.leftWheel.collider.get()) w->configureVehicleSubsteps(5.0f, 20, 20);
        if (WheelPhysics* w = a.rightWheel.collider.get()) w->configureVehicleSubsteps(5.0f, 20, 20);
        if (a.motor) ++n;
    }
    return n;
}

std::vector<float> CarController::TorqueSplit(const std::vector<bool>& enabled, std::vector<float>& rpms,
                                              float availableTorque) {
    std::vector<float> result(rpms.size(), 0.0f);
    // std::vector<bool> packs its bits and has no bool array to pass on, hence the copy; flags
    // missing from enabled count as off. rpms comes back as absolute values.
    std::unique_ptr<bool[]> on(new bool[rpms.size()]);
    for (size_t i = 0; i < rpms.size(); ++i) on[i] = i < enabled.size() && enabled[i];
    splitTorque(rpms.size(), on.get(), rpms.data(), availableTorque, result.data());
    return result;
}

// Gives slower entries more torque. With 100 and 300 rpm and 1000 N m, the weights are 1 - 100/400
// = 0.75 and 1 - 300/400 = 0.25, so the shares are 750 and 250. A single enabled entry takes all;
// with none, the shares stay 0. rpms is overwritten with absolute values.
void CarController::splitTorque(size_t count, const bool* enabled, float* rpms, float availableTorque, float* out) {
    int n = 0;
    bool anySlow = false;
    for (size_t i = 0; i < count; ++i) {
        out[i] = 0.0f;
        rpms[i] = std::fabs(rpms[i]);
        if (enabled[i]) {
            ++n;
            // One enabled entry under 1 rpm makes the shares equal. This also keeps the sum used
            // below from being zero, since entries all at rest would give 0 / 0.
            if (rpms[i] < 1.0f) anySlow = true;
        }
    }
    if (n == 1) {
        for (size_t i = 0; i < count; ++i)
            if (enabled[i]) out[i] = availableTorque;
    } else if (n > 1 && anySlow) {
        for (size_t i = 0; i < count; ++i)
            if (enabled[i]) out[i] = availableTorque / static_cast<float>(n);
    } else if (n > 1) {
        float sum = 0.0f;
        for (size_t i = 0; i < count; ++i)
            if (enabled[i]) sum += rpms[i];
        // The weights first, then each one's share of their sum.
        float weightSum = 0.0f;
        for (size_t i = 0; i < count; ++i)
            if (enabled[i]) {
                out[i] = 1.0f - rpms[i] / sum;
                weightSum += out[i];
            }
        for (size_t i = 0; i < count; ++i)
            if (enabled[i]) out[i] = out[i] / weightSum * availableTorque;
    }
}

void CarController::AxleSplit::fit(size_t n) {
    // The arrays only grow and are reused between steps; growing discards the old values, so the
    // caller must fill enabled and rpms after fit.
    if (n <= capacity) return;
    enabled.reset(new bool[n]);
    rpms.reset(new float[n]);
    shares.reset(new float[n]);
    capacity = n;
}

bool CarController::DetectWheelSlip(WheelInfo& wheel, float speed_) {
    WheelPhysics* w = wheel.collider.get();
    if (!w) {
        wheel.slip = false;
        return false;
    }
    // 0.10472 is 2 * pi / 60, turning rpm into radians per second; times the radius it gives the
    // tread's speed. With the vehicle at rest, slip starts above 3 m/s; at 10 m/s, above 18.
    float surfaceSpeed = std::fabs(w->radius * w->rpm() * 0.10472f);
    wheel.slip = surfaceSpeed > speed_ * 1.5f + 3.0f;
    return wheel.slip;
}

void CarController::UpdateWheelVisuals(std::vector<AxleInfo>& axles) {
    for (AxleInfo& a : axles) {
        UpdateWheel(a.leftWheel);
        UpdateWheel(a.rightWheel);
    }
}

void CarController::UpdateWheel(WheelInfo& wheel) {
    WheelPhysics* w = wheel.collider.get();
    Transform* v = wheel.visual.get();
    if (!w || !v) return;
    Vec3 pos;
    Quat rot;
    w->getWorldPose(pos, rot);
    v->setPosition(pos);
    v->setRotation(rot);
}

void CarController::fixedUpdate() {
    if (!compareTag("Vehicle")) return;
    stepRecords();
    // Recounted before the torque is worked out: availableTorque and splitTorqueEvenly use the
    // number, and the latter divides by it.
    motorAxleCount = countPoweredAxles();
    measureSpeed();
    maxAvailableTorque = availableTorque();
    float steer = steeringAngle();
    measureAxleRpms();
    if (awd) splitTorqueBySpeed();
    else splitTorqueEvenly();
    cutSpinningWheels();
    for (AxleInfo& a : axleInfos) driveAxle(a, steer);
    UpdateWheelVisuals(axleInfos);
}

// The records go first: they see the measurements of the previous step.
void CarController::stepRecords() {
    transmission.Main(*this);
    engine.Main(*this);
    sound.Main(*this);
    lights.Main(*this);
    smoke.Main(*this);
    inputs.Main(*this);
}

// The forward speed in the vehicle's own frame.
void CarController::measureSpeed() {
    previousSpeed = speed;
    Vec3 worldVelocity{};
    if (RigidBody* rb = body()) worldVelocity = rb->velocity;
    else warnOnce("no RigidBody on the vehicle; it reads as standing still");
    velocity = transform().inverseTransformDirection(worldVelocity).z;
    direction = velocity < 0.0f ? -1 : 1;
    speed = std::fabs(velocity);
}

// Drive torque for this step; reverse gear's ratio is itself negative.
float CarController::availableTorque() const {
    float t = transmission.toWheelTorque * inputs.yAxis;
    // With toWheelTorque at -800 and yAxis at -1 the product is +800; the sign change makes it
    // -800, and the vehicle backs up.
    if (transmission.gear == 0) t = -t;
    if (motorAxleCount == 0) t = 0.0f; // nothing to drive
    return t;
}

float CarController::steeringAngle() const {
    // Steering narrows with speed: with speedSensitiveSteering at 4, a speed of 25 gives a divisor
    // of 2 and so half the angle.
    return maxSteeringAngle / ((speed / 100.0f) * speedSensitiveSteering + 1.0f) * inputs.xAxis;
}

void CarController::measureAxleRpms() {
    for (AxleInfo& a : axleInfos) {
        WheelPhysics* l = a.leftWheel.collider.get();
        WheelPhysics* r = a.rightWheel.collider.get();
        if (!l || !r) warnOnce("an axle lacks a wheel physics component; that wheel gets nothing");
        float lr = l ? std::fabs(l->rpm()) : 0.0f;
        float rr = r ? std::fabs(r->rpm()) : 0.0f;
        a.axleRpm = (lr + rr) * 0.5f;
    }
}

// All-wheel drive: the powered axles share by their speeds, then each axle's two wheels share
// its torque by theirs.
void CarController::splitTorqueBySpeed() {
    const size_t n = axleInfos.size();
    axleSplit_.fit(n);
    for (size_t i = 0; i < n; ++i) {
        axleSplit_.rpms[i] = axleInfos[i].axleRpm;
        axleSplit_.enabled[i] = axleInfos[i].motor;
    }
    splitTorque(n, axleSplit_.enabled.get(), axleSplit_.rpms.get(), maxAvailableTorque, axleSplit_.shares.get());
    for (size_t i = 0; i < n; ++i)
        if (axleInfos[i].motor) axleInfos[i].torque = axleSplit_.shares[i];
    debTorque = 0.0f;
    static constexpr bool kBothWheels[2] = {true, true};
    for (AxleInfo& a : axleInfos) {
        WheelPhysics* l = a.leftWheel.collider.get();
        WheelPhysics* r = a.rightWheel.collider.get();
        // Right comes first here, so w[0] belongs to the right wheel. A missing wheel reads 0 rpm,
        // which makes the split even, and its own half is then dropped.
        float wheelRpms[2] = {r ? r->rpm() : 0.0f, l ? l->rpm() : 0.0f};
        float w[2];
        splitTorque(2, kBothWheels, wheelRpms, a.torque, w);
        // A wheel in the air drops its share; the other wheel does not get it.
        a.rightWheel.torque = (r && r->isGrounded()) ? w[0] : 0.0f;
        a.leftWheel.torque = (l && l->isGrounded()) ? w[1] : 0.0f;
        debTorque += a.torque;
    }
}

void CarController::splitTorqueEvenly() {
    for (AxleInfo& a : axleInfos) {
        if (!a.motor) continue;
        // The divisor is at least 1 here, because an axle with motor set was counted earlier in
        // this same step.
        a.torque = maxAvailableTorque / static_cast<float>(motorAxleCount);
        a.leftWheel.torque = a.torque * 0.5f;
        a.rightWheel.torque = a.torque * 0.5f;
    }
}

// Spinning wheels get no drive; wheelSlip tells whether any spins.
void CarController::cutSpinningWheels() {
    for (AxleInfo& a : axleInfos) {
        if (DetectWheelSlip(a.leftWheel, speed)) a.leftWheel.torque = 0.0f;
        if (DetectWheelSlip(a.rightWheel, speed)) a.rightWheel.torque = 0.0f;
    }
    wheelSlip = false;
    for (const AxleInfo& a : axleInfos)
        if (a.leftWheel.slip || a.rightWheel.slip) {
            wheelSlip = true;
            break;
        }
}

// Steering, drive and brakes of one axle.
void CarController::driveAxle(AxleInfo& a, float steer) {
    WheelPhysics* l = a.leftWheel.collider.get();
    WheelPhysics* r = a.rightWheel.collider.get();
    if (a.steering) {
        if (l) l->steerAngle = steer * a.steerCoeff;
        if (r) r->steerAngle = steer * a.steerCoeff;
    }
    if (a.motor) {
        if (l) l->motorTorque = a.leftWheel.torque;
        if (r) r->motorTorque = a.rightWheel.torque;
    } else {
        // An axle switched off while driving would keep its last motorTorque without these zeros.
        a.torque = 0.0f;
        if (l) l->motorTorque = 0.0f;
        if (r) r->motorTorque = 0.0f;
    }
    brakeAxle(a, l, r);
}

void CarController::brakeAxle(AxleInfo& a, WheelPhysics* l, WheelPhysics* r) {
    // Pushing against the motion brakes first.
    if (std::fabs(inputs.yAxis) > 0.2f && inputs.direction != static_cast<float>(direction) && speed > 0.2f) {
        // Rolling forward at 5 with yAxis at -0.5 and inputs.direction at -1 leads here and brakes
        // with the full maxBrakeTorque; slight stick movement, or a speed of 0.2 or less, does
        // not.
        brake = true;
        brakeTorque = maxBrakeTorque;
    }
    if (brake) {
        // At a speed of 0.5 or less both wheels get their brake torque; the antilock branch would
        // give a wheel at rest none, and it could not hold the vehicle.
        if (abs && speed > 0.5f) {
            float lr = l ? std::fabs(l->rpm()) : 0.0f;
            float rr = r ? std::fabs(r->rpm()) : 0.0f;
            a.leftWheel.brakeTorque = lr >= 2.0f * speed ? brakeTorque * 0.25f : 0.0f;
            a.rightWheel.brakeTorque = rr >= 5.0f * speed ? brakeTorque * 0.25f : 0.0f;
        } else {
            a.leftWheel.brakeTorque = brakeTorque * 0.25f;
            a.rightWheel.brakeTorque = brakeTorque * 0.25f;
        }
        if (l) l->brakeTorque = a.leftWheel.brakeTorque;
        if (r) r->brakeTorque = a.rightWheel.brakeTorque;
    } else {
        if (l) l->brakeTorque = 0.0f;
        if (r) r->brakeTorque = 0.0f;
    }
}
