/*
 * start() finds the joint and tractor and counts the wheels; after that each physics step poses
 * the wheel models and sets the wheel torques from the tractor's brake flag. The CarController is
 * looked up anew for each wheel, so one added to the tractor later is picked up.
 */
#include "src/vehicle/TrailerController.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "src/vehicle/CarController.h"

using namespace sw;

void TrailerController::start() {
    joint = getComponent<Joint>();
    RigidBody* connected = joint ? joint->connectedBody.get() : nullptr;
    tractor = connected ? &connected->gameObject() : nullptr;
    // Two wheels per axle: 3 axles give 6, and each wheel then brakes with 100000 / 6, about 16667
    // N m.
    axleNo = 2.0f * static_cast<float>(trailerAxleInfos.size());
}

CarController* TrailerController::tractorController() {
    const char* missing = nullptr;
    CarController* car = nullptr;
    if (!joint) missing = "no joint on the trailer";
    else if (!tractor) missing = "its joint is connected to no tractor";
    else if (!(car = tractor->getComponent<CarController>())) missing = "the tractor has no CarController";
    // UpdateWheel() comes here for wheel after wheel in each physics step, so warned_ keeps the
    // log to one line.
    if (missing && !warned_) {
        warned_ = true;
        Log::warning("TrailerController on '" + gameObject().name() + "': " + missing + "; the trailer will not brake");
    }
    return car;
}

void TrailerController::fixedUpdate() { UpdateWheelVisuals(trailerAxleInfos); }

void TrailerController::UpdateWheelVisuals(std::vector<TrailerAxleInfo>& axles) {
    for (TrailerAxleInfo& a : axles) {
        UpdateWheel(a.leftWheel);
        UpdateWheel(a.rightWheel);
    }
}

void TrailerController::UpdateWheel(WheelInfo& wheel) {
    WheelPhysics* w = wheel.collider.get();
    if (!w) return;
    // A wheel without a visible model still gets its torques below.
    if (Transform* v = wheel.visual.get()) {
        Vec3 pos;
        Quat rot;
        w->getWorldPose(pos, rot);
        v->setPosition(pos);
        v->setRotation(rot);
    }
    CarController* car = tractorController();
    if (car && car->brake && axleNo > 0.0f) {
        w->brakeTorque = trailerBrakeTorque / axleNo;
    } else {
        w->brakeTorque = 0.0f;
        w->motorTorque = 5.0f;
    }
}
