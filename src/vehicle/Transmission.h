// Transmission: the automatic gearbox. Turns the powered axles' speed into an engine speed, cuts
// the torque while it shifts or over-revs, and picks reverse, neutral or a forward gear from the
// driver's input direction, the motion and the road speed.
// Gear index: 0 reverse, 1 neutral, 2 and up the forward gears (a new record starts in reverse).
#pragma once
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

class CarController;

struct Transmission {
    SW_RECORD;
    float toEngineRpm = 0.0f; ///< engine speed the axles impose (negative in reverse)
    int shiftUpRpm = 2700;
    int shiftDownRpm = 1400;
    std::vector<float> gearRatios{-6.0f, 0.0f, 7.0f, 5.0f, 3.7f, 3.0f, 2.6f};
    float finalGearRatio = 3.7f;
    int gear = 0;
    float shiftDuration = 0.4f; ///< s of torque cut per shift
    float shiftTimer = 0.0f;
    bool isShifting = false;
    float shiftDisableDuration = 0.7f; ///< s from a shift's start with no new shift granted
    float disableTimer = 0.0f;
    bool isDisabled = false;
    float fromEngineTorque = 0.0f; ///< N m of the engine (last engine step)
    float toWheelTorque = 0.0f;    ///< N m at all wheels for full throttle, signed by the gear

    void Main(CarController& car);
    bool ShiftUp();
    bool ShiftDown();
    int topGear() const { return static_cast<int>(gearRatios.size()) - 1; }
    /// Ratio of the current gear (0 when the gear has no entry).
    float ratio() const;
    /// "" or why the ratios and gear cannot work (fewer than reverse, neutral and one forward).
    std::string check() const;
};

namespace sw {
template <>
struct FieldCodec<::Transmission, void> {
    static void read(Transmission& out, const json& v, LoadContext& ctx) {
        readRecord(recordInfoOrDie(typeid(::Transmission)), &out, v, ctx);
        if (std::string e = out.check(); !e.empty())
            throw FieldError(v.contains("gear") && !v.contains("gearRatios") ? "/gear" : "/gearRatios", e);
    }
    static json write(const Transmission& v) { return writeRecord(recordInfoOrDie(typeid(::Transmission)), &v); }
};
} // namespace sw
