// A truck built in code with wheels whose speed and ground contact the test sets, so the driving
// formulas run without the physics simulating anything. Steps call the controller directly.
#pragma once
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelPhysics.h"
#include "engine/EngineTypes.h"
#include "engine/render/RenderAudioTypes.h"
#include "src/GameTypes.h"
#include "src/vehicle/CarController.h"
#include "src/vehicle/Constants.h"
#include "src/vehicle/VehicleTypes.h"
#include "src/GameState.h"

/// A wheel whose spin and ground contact are set by the test.
class TestWheel : public sw::WheelPhysics {
public:
    void set(float rpmValue, bool groundedValue = true) {
        rpm_ = rpmValue;
        grounded_ = groundedValue;
    }
};

inline void registerAllForTests() {
    registerGameTypes();
    sw::registerRenderAudioTypes();
    registerVehicleTypes();
}

/// Every vehicle test starts here: the types registered, the class-level state fresh, the
/// platform Android (the truck steers only by its buttons), the log quiet.
inline void freshVehicleState() {
    registerAllForTests();
    resetGameClassState();
    sw::Application::setPlatform(sw::RuntimePlatform::Android);
    sw::Log::setEcho(false);
}

/// Two axles (index 0 rear, powered; index 1 front, steering), wheels as children.
struct TestTruck {
    explicit TestTruck(sw::World& w, const std::string& name = "Truck") : world(w) {
        obj = w.createObject(name);
        obj->setTag("Vehicle");
        body = obj->addComponent<sw::RigidBody>();
        body->useGravity = false;
        body->isKinematic = true; // the formulas are under test, not the simulation
        car = obj->addComponent<CarController>();
        car->axleInfos.resize(2);
        car->axleInfos[0].motor = true;
        car->axleInfos[1].motor = false;
        car->axleInfos[1].steering = true;
        car->axleInfos[1].steerCoeff = 1.0f;
        for (int a = 0; a < 2; ++a) {
            wheel[a][0] = addWheel(car->axleInfos[a].leftWheel, "W" + std::to_string(a) + "L");
            wheel[a][1] = addWheel(car->axleInfos[a].rightWheel, "W" + std::to_string(a) + "R");
        }
    }

    TestWheel* addWheel(WheelInfo& info, const std::string& name) {
        sw::SceneObject* o = world.createObject(name);
        o->setParent(obj);
        auto* wp = o->addComponent<TestWheel>();
        wp->radius = 0.5f;
        wp->set(0.0f, true);
        sw::SceneObject* vis = world.createObject(name + "Visual");
        vis->setParent(o);
        info.collider = wp;
        info.visual = &vis->transform();
        return wp;
    }

    TestWheel& left(int axle) { return *wheel[axle][0]; }
    TestWheel& right(int axle) { return *wheel[axle][1]; }

    /// One physics step of the controller alone, with the step's delta time.
    void step(float dt = 0.02f) {
        sw::TimeState& t = world.time();
        t.deltaTime = dt;
        t.inFixedStep = true;
        car->fixedUpdate();
        t.inFixedStep = false;
    }

    /// Holds the gearbox in a forward gear with a known engine torque, so the step has drive.
    void forwardDrive(float throttle = 1.0f) {
        car->inputs.yAxis = throttle;
        car->inputs.direction = throttle > 0 ? 1.0f : (throttle < 0 ? -1.0f : 0.0f);
        car->transmission.gear = 2;
        car->transmission.fromEngineTorque = 100.0f;
    }

    sw::World& world;
    sw::SceneObject* obj = nullptr;
    sw::RigidBody* body = nullptr;
    CarController* car = nullptr;
    TestWheel* wheel[2][2] = {};
};
