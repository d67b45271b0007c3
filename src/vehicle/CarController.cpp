#include "src/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Log.h"

using namespace sw;

void CarController::warnOnce(const std::string& what) {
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
    int n = 0;
    bool anySlow = false;
    for (size_t i = 0; i < rpms.size(); ++i) {
        rpms[i] = std::fabs(rpms[i]);
        if (i < enabled.size() && enabled[i]) {
            ++n;
            if (rpms[i] < 1.0f) anySlow = true;
        }
    }
    auto on = [&](size_t i) { return i < enabled.size() && enabled[i]; };
    if (n == 1) {
        for (size_t i = 0; i < rpms.size(); ++i)
            if (on(i)) result[i] = availableTorque;
    } else if (n > 1 && anySlow) {
        for (size_t i = 0; i < rpms.size(); ++i)
            if (on(i)) result[i] = availableTorque / static_cast<float>(n);
    } else if (n > 1) {
        float sum = 0.0f;
        for (size_t i = 0; i < rpms.size(); ++i)
            if (on(i)) sum += rpms[i];
        std::vector<float> weight(rpms.size(), 0.0f);
        float weightSum = 0.0f;
        for (size_t i = 0; i < rpms.size(); ++i)
            if (on(i)) {
                weight[i] = 1.0f - rpms[i] / sum;
                weightSum += weight[i];
            }
        for (size_t i = 0; i < rpms.size(); ++i)
            if (on(i)) result[i] = weight[i] / weightSum * availableTorque;
    }
    return result;
}

bool CarController::DetectWheelSlip(WheelInfo& wheel, float speed_) {
    WheelPhysics* w = wheel.collider.get();
    if (!w) {
        wheel.slip = false;
        return false;
    }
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

    // 1. Records first: they see the measurements of the previous step.
    transmission.Main(*this);
    engine.Main(*this);
    sound.Main(*this);
    lights.Main(*this);
    smoke.Main(*this);
    inputs.Main(*this);

    // 2-4. Powered axles and the measured forward speed.
    motorAxleCount = countPoweredAxles();
    previousSpeed = speed;
    Vec3 worldVelocity{};
    if (RigidBody* rb = body()) worldVelocity = rb->velocity;
    else warnOnce("no RigidBody on the vehicle; it reads as standing still");
    velocity = transform().inverseTransformDirection(worldVelocity).z;
    direction = velocity < 0.0f ? -1 : 1;
    speed = std::fabs(velocity);

    // 5. Drive torque for this step; reverse gear's ratio is itself negative.
    maxAvailableTorque = transmission.toWheelTorque * inputs.yAxis;
    if (transmission.gear == 0) maxAvailableTorque = -maxAvailableTorque;
    if (motorAxleCount == 0) maxAvailableTorque = 0.0f; // nothing to drive

    // 6. Speed-sensitive steering.
    float steer = maxSteeringAngle / ((speed / 100.0f) * speedSensitiveSteering + 1.0f) * inputs.xAxis;

    // 7. Axle speeds.
    for (AxleInfo& a : axleInfos) {
        WheelPhysics* l = a.leftWheel.collider.get();
        WheelPhysics* r = a.rightWheel.collider.get();
        if (!l || !r) warnOnce("an axle lacks a wheel physics component; that wheel gets nothing");
        float lr = l ? std::fabs(l->rpm()) : 0.0f;
        float rr = r ? std::fabs(r->rpm()) : 0.0f;
        a.axleRpm = (lr + rr) * 0.5f;
    }

    // 8. Torque distribution.
    if (awd) {
        std::vector<float> rpms;
        std::vector<bool> enabled;
        for (const AxleInfo& a : axleInfos) {
            rpms.push_back(a.axleRpm);
            enabled.push_back(a.motor);
        }
        std::vector<float> shares = TorqueSplit(enabled, rpms, maxAvailableTorque);
        for (size_t i = 0; i < axleInfos.size(); ++i)
            if (axleInfos[i].motor) axleInfos[i].torque = shares[i];
        debTorque = 0.0f;
        for (AxleInfo& a : axleInfos) {
            WheelPhysics* l = a.leftWheel.collider.get();
            WheelPhysics* r = a.rightWheel.collider.get();
            std::vector<float> wheelRpms{r ? r->rpm() : 0.0f, l ? l->rpm() : 0.0f};
            std::vector<float> w = TorqueSplit({true, true}, wheelRpms, a.torque);
            // A wheel in the air drops its share; the other wheel does not get it.
            a.rightWheel.torque = (r && r->isGrounded()) ? w[0] : 0.0f;
            a.leftWheel.torque = (l && l->isGrounded()) ? w[1] : 0.0f;
            debTorque += a.torque;
        }
    } else {
        for (AxleInfo& a : axleInfos) {
            if (!a.motor) continue;
            a.torque = maxAvailableTorque / static_cast<float>(motorAxleCount);
            a.leftWheel.torque = a.torque * 0.5f;
            a.rightWheel.torque = a.torque * 0.5f;
        }
    }

    // 9-10. Spinning wheels get no drive.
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

    // 11. Steering, drive and brakes, axle by axle.
    for (AxleInfo& a : axleInfos) {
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
            a.torque = 0.0f;
            if (l) l->motorTorque = 0.0f;
            if (r) r->motorTorque = 0.0f;
        }
        // Pushing against the motion brakes first.
        if (std::fabs(inputs.yAxis) > 0.2f && inputs.direction != static_cast<float>(direction) && speed > 0.2f) {
            brake = true;
            brakeTorque = maxBrakeTorque;
        }
        if (brake) {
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

    // 12. Wheel models follow the physics.
    UpdateWheelVisuals(axleInfos);
}
