/*
 * Describes the driving model to the type registry: for each record and component, the text names
 * of its members, where each one lives, and for some numbers the range allowed. A range belongs to
 * the field named just before it, so the two must move together. Ranges look at one field alone;
 * the link between gear and gearRatios is tested by Transmission::check() when a record is read.
 */
#include "src/vehicle/VehicleTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/vehicle/CarController.h"
#include "src/vehicle/CentreOfMass.h"
#include "src/vehicle/Constants.h"
#include "src/vehicle/GameController.h"
#include "src/vehicle/SteeringWheelScript.h"
#include "src/vehicle/TrailerController.h"

using namespace sw;

// Must run before any Transmission is read or written, because its FieldCodec looks the record up
// by type with recordInfoOrDie.
void registerVehicleTypes() {
    // Records first: the components' fields are read through them.
    registerRecord<WheelInfo>("WheelInfo")
        .field("collider", &WheelInfo::collider)
        .field("visual", &WheelInfo::visual)
        .field("torque", &WheelInfo::torque)
        .field("brakeTorque", &WheelInfo::brakeTorque)
        .field("slip", &WheelInfo::slip);
    // Holds two WheelInfo records, registered above. The range of steerCoeff admits negative
    // values. Transmission::Main() averages axleRpm over the axles marked motor.
    registerRecord<AxleInfo>("AxleInfo")
        .field("leftWheel", &AxleInfo::leftWheel)
        .field("rightWheel", &AxleInfo::rightWheel)
        .field("motor", &AxleInfo::motor)
        .field("steering", &AxleInfo::steering)
        .field("steerCoeff", &AxleInfo::steerCoeff)
        .range(-10.0, 10.0)
        .field("torque", &AxleInfo::torque)
        .field("axleRpm", &AxleInfo::axleRpm)
        .field("axleSlip", &AxleInfo::axleSlip);
    // maxRpm starts at 1, not 0, because Sound::Main() divides the turbine speed by it. startRpm
    // is compared with the engine's rpm, not the turbine's.
    registerRecord<Turbine>("Turbine")
        .field("rpm", &Turbine::rpm)
        .field("spinupSpeedMod", &Turbine::spinupSpeedMod)
        .range(0.0, 1e3)
        .field("maxRpm", &Turbine::maxRpm)
        .range(1.0, 1e7)
        .field("startRpm", &Turbine::startRpm)
        .range(0.0, 1e6)
        .field("powerModifier", &Turbine::powerModifier)
        .range(0.0, 100.0)
        .field("sound", &Turbine::sound);
    // maxRpm is at least 1 since the sound, smoke and turbine code divide by it.
    registerRecord<Engine>("Engine")
        .field("maxRpm", &Engine::maxRpm)
        .range(1.0, 1e6)
        .field("currentRpm", &Engine::currentRpm)
        .field("minRpm", &Engine::minRpm)
        .range(0.0, 1e6)
        .field("load", &Engine::load)
        .field("hasTurbine", &Engine::hasTurbine)
        .field("sound", &Engine::sound)
        .field("turbine", &Engine::turbine)
        .field("powerArray", &Engine::powerArray);
    // The keys gear and gearRatios are also written out in Transmission's FieldCodec, which uses
    // them to name the field at fault, so rename them in both places. finalGearRatio stays above
    // zero because the shift speeds are divided by it. Timers and flags are registered beside the
    // settings, so a record can hold a shift in progress.
    registerRecord<Transmission>("Transmission")
        .field("toEngineRpm", &Transmission::toEngineRpm)
        .field("shiftUpRpm", &Transmission::shiftUpRpm)
        .range(0, 1e6)
        .field("shiftDownRpm", &Transmission::shiftDownRpm)
        .range(0, 1e6)
        .field("gearRatios", &Transmission::gearRatios)
        .field("finalGearRatio", &Transmission::finalGearRatio)
        .range(1e-3, 1e3)
        .field("gear", &Transmission::gear)
        .field("shiftDuration", &Transmission::shiftDuration)
        .range(0.0, 60.0)
        .field("shiftTimer", &Transmission::shiftTimer)
        .field("isShifting", &Transmission::isShifting)
        .field("shiftDisableDuration", &Transmission::shiftDisableDuration)
        .range(0.0, 60.0)
        .field("disableTimer", &Transmission::disableTimer)
        .field("isDisabled", &Transmission::isDisabled)
        .field("fromEngineTorque", &Transmission::fromEngineTorque)
        .field("toWheelTorque", &Transmission::toWheelTorque);
    // These values are private and worked out by Sound::Main(), so they are exposed through
    // getters and cannot be set.
    registerRecord<Sound>("Sound")
        .readOnly("oldPitch", [](const Sound& s) { return s.getOldPitch(); })
        .readOnly("targetPitch", [](const Sound& s) { return s.getTargetPitch(); })
        .readOnly("targetVolume", [](const Sound& s) { return s.getTargetVolume(); });
    registerRecord<Smoke>("Smoke").field("exhaust", &Smoke::exhaust);
    registerRecord<Lighting>("Lighting")
        .field("rearLeft", &Lighting::rearLeft)
        .field("rearRight", &Lighting::rearRight);
    registerRecord<Inputs>("Inputs")
        .field("xAxis", &Inputs::xAxis)
        .field("yAxis", &Inputs::yAxis)
        .field("direction", &Inputs::direction)
        .field("BreakPress", &Inputs::BreakPress);
    // Shares WheelInfo with the car's axles, so torque, brakeTorque and slip exist here too,
    // though TrailerController does not touch them.
    registerRecord<TrailerAxleInfo>("TrailerAxleInfo")
        .field("leftWheel", &TrailerAxleInfo::leftWheel)
        .field("rightWheel", &TrailerAxleInfo::rightWheel);
    registerRecord<TrailerWheelInfo>("TrailerWheelInfo")
        .field("collider", &TrailerWheelInfo::collider)
        .field("visual", &TrailerWheelInfo::visual)
        .field("brakeTorque", &TrailerWheelInfo::brakeTorque);

    // Settings and running state are registered side by side. motorAxleCount must equal the number
    // of axles marked motor, or the average in Transmission::Main() comes out wrong: two axles at
    // 100 rpm with a count of 1 would give 200. TrailerController brakes the trailer by the brake
    // flag.
    registerComponent<CarController>("CarController")
        .field("vehicleIsActive", &CarController::vehicleIsActive)
        .field("axleInfos", &CarController::axleInfos)
        .field("engine", &CarController::engine)
        .field("transmission", &CarController::transmission)
        .field("sound", &CarController::sound)
        .field("lights", &CarController::lights)
        .field("smoke", &CarController::smoke)
        .field("inputs", &CarController::inputs)
        .field("debTorque", &CarController::debTorque)
        .field("velocity", &CarController::velocity)
        .field("speed", &CarController::speed)
        .field("previousSpeed", &CarController::previousSpeed)
        .field("direction", &CarController::direction)
        .field("speedSensitiveSteering", &CarController::speedSensitiveSteering)
        .range(0.0, 1e4)
        .field("maxSteeringAngle", &CarController::maxSteeringAngle)
        .range(0.0, 90.0)
        .field("minSteeringAngle", &CarController::minSteeringAngle)
        .range(0.0, 90.0)
        .field("awd", &CarController::awd)
        .field("brake", &CarController::brake)
        .field("maxAvailableTorque", &CarController::maxAvailableTorque)
        .field("wheelSlip", &CarController::wheelSlip)
        .field("motorAxleCount", &CarController::motorAxleCount)
        .field("maxBrakeTorque", &CarController::maxBrakeTorque)
        .range(0.0, 1e8)
        .field("brakeTorque", &CarController::brakeTorque)
        .field("abs", &CarController::abs)
        .method("Active", &CarController::Active);

    // Static fields are bound by address to one class-level value, so they need no instance and a
    // change reaches every reader.
    registerComponent<Constants>("Constants")
        .staticField("PlayerDefaultTiltPosition", &Constants::PlayerDefaultTiltPosition)
        .staticField("isSteeringWheel", &Constants::isSteeringWheel)
        .staticField("isSteerButton", &Constants::isSteerButton)
        .staticField("isSteertilt", &Constants::isSteertilt);

    // Methods only, known by their text names. The spellings vary, as in RaceRelease and
    // BreakReleased, and whatever refers to them by name must match exactly.
    registerComponent<GameController>("GameController")
        .method("RacePressed", &GameController::RacePressed)
        .method("RaceRelease", &GameController::RaceRelease)
        .method("ReversePressed", &GameController::ReversePressed)
        .method("ReverseRelease", &GameController::ReverseRelease)
        .method("BreakPressed", &GameController::BreakPressed)
        .method("BreakReleased", &GameController::BreakReleased)
        .method("LeftTurn", &GameController::LeftTurn)
        .method("RightTurn", &GameController::RightTurn)
        .method("Turnreleased", &GameController::Turnreleased)
        .method("Restart", &GameController::Restart);

    // wheelAngle is private and static, so it is bound through the reference SteeringWheelAccess
    // returns. A negative wheelReleasedSpeed would drive a released wheel away from centre, hence
    // the lower bound of 0.
    registerComponent<SteeringWheelScript>("SteeringWheelScript")
        .staticField("wheelAngle", &SteeringWheelAccess::wheelAngle())
        .field("wheelReleasedSpeed", &SteeringWheelScript::wheelReleasedSpeed)
        .range(0.0, 1e5)
        .staticField("maximumSteeringAngle", &SteeringWheelScript::maximumSteeringAngle)
        .staticField("wheelAngle", &SteeringWheelAccess::wheelAngle());

    // axleNo is recounted in start(), so a loaded value lasts only until then. joint and tractor
    // are not registered; start() finds them.
    registerComponent<TrailerController>("TrailerController")
        .field("trailerAxleInfos", &TrailerController::trailerAxleInfos)
        .field("trailerBrakeTorque", &TrailerController::trailerBrakeTorque)
        .range(0.0, 1e9)
        .field("axleNo", &TrailerController::axleNo);

    registerComponent<CentreOfMass>("CentreOfMass").field("com", &CentreOfMass::com);
}
