// Engine: turns the gearbox's engine speed into torque through the power table, reports the
// throttle load and shows a higher speed while the driver accelerates at low road speed.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/vehicle/Turbine.h"

class CarController;

struct Engine {
    SW_RECORD;
    float maxRpm = 4200.0f;  ///< highest engine speed
    float currentRpm = 0.0f; ///< speed of this step, as shown and heard
    float minRpm = 700.0f;   ///< idle
    float load = 0.0f;       ///< throttle load of this step, 0..1
    bool hasTurbine = false;
    sw::Ref<sw::AudioSource> sound; ///< engine note (scene data)
    Turbine turbine;
    /// kW at 0, 1000, 2000 ... rpm. Needs an entry at floor(maxRpm / 1000) + 1.
    std::vector<float> powerArray{0.0f, 30.0f, 60.0f, 80.0f, 95.0f, 105.0f, 100.0f};

    void Main(CarController& car);
    /// Entry floor(rpm / 1000) plus the next entry scaled by the fraction of `currentRpm`
    /// within its thousand (not a blend: the power falls back at every whole thousand).
    /// Indices outside the table are clamped to it.
    float getPowerAtRpm(const std::vector<float>& powerArray, float rpm) const;
    /// "" or why the power table does not cover `maxRpm`.
    std::string checkPowerTable() const;
};

// Reading an engine from scene data checks that its power table covers its maxRpm, so a table
// that is too short is a load error naming the field rather than a read past the end.
namespace sw {
template <>
struct FieldCodec<::Engine, void> {
    static void read(Engine& out, const json& v, LoadContext& ctx) {
        readRecord(recordInfoOrDie(typeid(::Engine)), &out, v, ctx);
        if (std::string e = out.checkPowerTable(); !e.empty())
            throw FieldError(v.contains("maxRpm") || !v.contains("powerArray") ? "/maxRpm" : "/powerArray", e);
    }
    static json write(const Engine& v) { return writeRecord(recordInfoOrDie(typeid(::Engine)), &v); }
};
} // namespace sw
