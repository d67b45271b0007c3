// CarController: the driving model of a wheeled vehicle. Every physics step while its object is
// tagged "Vehicle" it steps its records (gearbox, engine, sound, lights, smoke, input, in that
// order), measures the forward speed, shares the drive torque over axles and wheels, cuts the
// torque of spinning wheels, steers with a speed-sensitive angle, brakes (anti-lock rule and an
// automatic brake when the throttle opposes the motion) and moves the wheel models.
//
// Known quirks kept on purpose: the anti-lock rule tests the left wheel against 2 x speed and the
// right wheel against 5 x speed; a wheel in the air loses its share of the axle torque.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"
#include "src/vehicle/AxleInfo.h"
#include "src/vehicle/Engine.h"
#include "src/vehicle/Inputs.h"
#include "src/vehicle/Lighting.h"
#include "src/vehicle/Smoke.h"
#include "src/vehicle/Sound.h"
#include "src/vehicle/Transmission.h"

/// An immediate-mode text style (only its colour matters here).
struct TextStyle {
    sw::Color normalTextColor = sw::Color::black();
};

class CarController : public sw::Component {
public:
    bool vehicleIsActive = false;
    std::vector<AxleInfo> axleInfos;
    Engine engine;
    Transmission transmission;
    Sound sound;
    Lighting lights;
    Smoke smoke;
    Inputs inputs;
    float debTorque = 0.0f; ///< sum of the axle torques of the last all-wheel-drive step
    float velocity = 0.0f;  ///< m/s forward in the vehicle's frame, negative backwards
    float speed = 0.0f;     ///< |velocity|
    float previousSpeed = 0.0f;
    int direction = 0; ///< -1 rolling backwards, else 1
    float speedSensitiveSteering = 7.0f;
    float maxSteeringAngle = 42.0f; ///< degrees at standstill, full input
    float minSteeringAngle = 20.0f; ///< kept for the scene data; nothing reads it
    bool awd = true;                ///< speed-weighted split (true) or equal split
    bool brake = false;
    float maxAvailableTorque = 0.0f; ///< N m for all wheels this step (signed)
    bool wheelSlip = false;
    int motorAxleCount = 0;
    float maxBrakeTorque = 30000.0f; ///< N m, a full brake
    float brakeTorque = 0.0f;
    bool abs = true;
    TextStyle whiteText, blackText, greyText;
    static inline std::string _staticRectTexture; ///< unused, kept with the class
    static inline TextStyle* _staticRectStyle = nullptr;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    int countPoweredAxles();
    /// Shares `availableTorque` between the enabled entries, the slower entry getting more.
    /// `rpms` is replaced by its absolute values.
    std::vector<float> TorqueSplit(const std::vector<bool>& enabled, std::vector<float>& rpms, float availableTorque);
    /// The same split on arrays of n entries the caller owns (the physics step's, so it
    /// allocates nothing): `out` gets the shares.
    static void splitTorque(size_t n, const bool* enabled, float* rpms, float availableTorque, float* out);
    bool DetectWheelSlip(WheelInfo& wheel, float speed);
    void UpdateWheelVisuals(std::vector<AxleInfo>& axleInfos);
    void UpdateWheel(WheelInfo& wheel);
    void Active(bool state) { vehicleIsActive = state; }

    /// Radius of the first axle's left wheel (the gearbox's shift speeds use it).
    float firstWheelRadius() const;

private:
    sw::RigidBody* body();
    void warnOnce(const std::string& what);

    // The physics step's parts, in the order it runs them.
    void stepRecords();
    void measureSpeed();
    float availableTorque() const;
    float steeringAngle() const;
    void measureAxleRpms();
    void splitTorqueBySpeed();
    void splitTorqueEvenly();
    void cutSpinningWheels();
    void driveAxle(AxleInfo& a, float steer);
    void brakeAxle(AxleInfo& a, sw::WheelPhysics* l, sw::WheelPhysics* r);

    /// Per-axle arrays of the torque split, sized to the axle list once (not per step).
    struct AxleSplit {
        size_t capacity = 0;
        std::unique_ptr<bool[]> enabled;
        std::unique_ptr<float[]> rpms, shares;
        void fit(size_t n);
    };

    sw::Ref<sw::RigidBody> body_;
    std::vector<std::string> warned_;
    AxleSplit axleSplit_;
};
